/*
 * Folds several gradings into one white balance, one saturation and a 256-entry curve table.
 */
#include "engine/render/ColorGrading.h"

namespace engine {

Vec3 ColorGrading::WhiteBalance(float temperature) {
    return {std::max(0.0f, 1.0f - 0.12f * temperature), 1.0f, std::max(0.0f, 1.0f + 0.12f * temperature)};
}

ColorGrading::Combined ColorGrading::Combine(std::span<const ColorGrading* const> gradings) {
    Combined out;
    float temperature = 0;
    for (const ColorGrading* g : gradings) {
        // Temperatures add up before WhiteBalance clamps at 0, so 1 and -1 cancel out.
        temperature += g->temperature;
        out.saturation *= g->saturation;
    }
    out.whiteBalance = WhiteBalance(temperature);
    for (int i = 0; i < 256; ++i) {
        Vec3 c(float(i) / 255.0f);
        // Order matters: each grading's curves take the previous one's output, which is neither
        // clamped nor rounded until the table is written.
        for (const ColorGrading* g : gradings) {
            c = {g->rgbCurve.Evaluate(c.r), g->rgbCurve.Evaluate(c.g), g->rgbCurve.Evaluate(c.b)};
            c = {g->redCurve.Evaluate(c.r), g->greenCurve.Evaluate(c.g), g->blueCurve.Evaluate(c.b)};
        }
        for (int k = 0; k < 3; ++k) out.curves[size_t(i * 4 + k)] = uint8_t(Mathf::Clamp01(c[k]) * 255.0f + 0.5f);
        out.curves[size_t(i * 4 + 3)] = 255;
    }
    return out;
}

} // namespace engine
