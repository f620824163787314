#include "game/scene/CityMaterials.h"

#include <cstdint>

using namespace engine;

namespace {

// Repeatable value noise in 0..1: a hash of the lattice point.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise with the given period in pixels, tiling over `size`.
float Smooth(int x, int y, int period, int size, int seed) {
    const int cells = size / period;
    const float fx = static_cast<float>(x) / static_cast<float>(period), fy = static_cast<float>(y) / static_cast<float>(period);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int cx, int cy) { return Hash(cx % cells, cy % cells, seed); };
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

template <class F> std::shared_ptr<Bitmap> Paint(int size, F&& shade) {
    auto b = std::make_shared<Bitmap>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) b->SetPixel(x, y, shade(x, y));
    return b;
}

std::shared_ptr<Material> Lit(std::shared_ptr<Bitmap> texture, float glossiness) {
    auto m = std::make_shared<Material>("Lit");
    if (texture) m->SetTexture("_MainTex", std::move(texture));
    m->SetFloat("_Glossiness", glossiness);
    return m;
}

// Light grey grain with darker patches; the vertices darken it to asphalt and leave markings light.
std::shared_ptr<Bitmap> Asphalt() {
    return Paint(128, [](int x, int y) {
        float v = 0.78f + 0.1f * Smooth(x, y, 32, 128, 1) + 0.08f * Hash(x, y, 2) + 0.04f * Smooth(x, y, 8, 128, 3);
        return Vec4(v, v, v * 1.02f, 1.0f);
    });
}

// Square slabs half a metre across with dark joints (the texture covers 2 m).
std::shared_ptr<Bitmap> Slabs() {
    return Paint(64, [](int x, int y) {
        const bool joint = x % 16 == 0 || y % 16 == 0;
        const float slab = 0.9f + 0.08f * Hash(x / 16, y / 16, 4) + 0.03f * Hash(x, y, 5);
        const float v = joint ? 0.62f : slab;
        return Vec4(v, v, v * 0.98f, 1.0f);
    });
}

std::shared_ptr<Bitmap> Grass() {
    return Paint(128, [](int x, int y) {
        const float patches = Smooth(x, y, 32, 128, 6), blades = Hash(x, y, 7);
        return Vec4(0.78f + 0.2f * patches, 0.9f + 0.1f * blades, 0.7f + 0.15f * patches, 1.0f);
    });
}

// One window bay: a pane with a sky-lit gradient inside a frame; the frame stays white so the
// band's vertex colour (the wall's) shows there. Lit bands use the pane alone (CityBuildings.cpp).
std::shared_ptr<Bitmap> WindowBay() {
    return Paint(64, [](int x, int y) {
        const bool frame = x < 10 || x >= 54 || y < 6 || y >= 58;
        if (frame) return Vec4(1.0f);
        const bool mullion = x == 31 || x == 32;
        if (mullion) return Vec4(0.55f, 0.55f, 0.56f, 1.0f);
        const float sky = 1.0f - static_cast<float>(y) / 64.0f; // rows from the top
        return Vec4(0.16f + 0.16f * sky, 0.22f + 0.18f * sky, 0.3f + 0.22f * sky, 1.0f);
    });
}

// Ripples: soft bands of lighter and darker water.
std::shared_ptr<Bitmap> Ripples() {
    return Paint(128, [](int x, int y) {
        const float v = 0.86f + 0.1f * Smooth(x, y, 16, 128, 10) + 0.06f * Smooth(x * 2 % 128, y, 8, 128, 11);
        return Vec4(v, v, v, 1.0f);
    });
}

} // namespace

CityMaterials CityMaterials::Create() {
    CityMaterials m;
    m.road = Lit(Asphalt(), 0.15f);
    m.paving = Lit(Slabs(), 0.1f);
    auto bay = WindowBay();
    m.facade = Lit(bay, 0.3f);
    m.litWindows = Lit(bay, 0.3f);
    m.ground = Lit(Grass(), 0.05f);
    m.water = Lit(Ripples(), 0.85f);
    m.water->SetColor({0.16f, 0.36f, 0.48f, 1.0f});
    m.painted = Lit(nullptr, 0.25f);
    m.lamps = Lit(nullptr, 0.0f);
    m.lamps->SetColor({1.0f, 0.95f, 0.8f, 1.0f});
    m.lamps->SetColor("_EmissionColor", {0.35f, 0.3f, 0.2f, 1.0f});
    auto surface = [](const char* name, float friction) {
        auto p = std::make_shared<PhysicsMaterial>();
        p->name = name;
        p->friction = friction;
        return std::shared_ptr<const PhysicsMaterial>(std::move(p));
    };
    m.asphalt = surface("Asphalt", 0.8f);
    m.pavement = surface("Pavement", 0.7f);
    m.grass = surface("Grass", 0.5f);
    m.hard = surface("Wall", 0.4f); // buildings, bridges, fences, posts
    m.seaBed = surface("SeaBed", 0.3f);
    return m;
}
