/*
 * Checks the arithmetic of colour grading without drawing anything. Curves are evaluated on their
 * own first, then white balance, and finally several gradings are combined into one saturation,
 * one white balance and a byte table of curves.
 */
#include "engine/core/Engine.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Curve.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Curve, JoinsKeysWithStraightLinesAndIsFlatBeyondThem) {
    Curve c{{0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.5f}}; // keys may come in any order
    struct Case {
        float t, value;
    };
    // Between the keys at 0 and 0.5, t 0.25 is halfway from 0 to 1, so 0.5; -1 and 3 take the
    // nearest key's value.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.75f}, {1, 0.5f}, {3, 0.5f}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.value) << "at " << k.t;
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0.3f); // no keys: identity
}

TEST(ColorGrading, NegativeTemperatureWarmsPositiveCools) {
    Vec3 warm = ColorGrading::WhiteBalance(-1.2f), cool = ColorGrading::WhiteBalance(1.0f);
    EXPECT_GT(warm.r, 1.0f);
    EXPECT_LT(warm.b, 1.0f);
    EXPECT_LT(cool.r, 1.0f);
    EXPECT_GT(cool.b, 1.0f);
    EXPECT_EQ(ColorGrading::WhiteBalance(0.0f), Vec3(1.0f));
}

TEST(ColorGrading, SeveralGradingsCombineInOrder) {
    Engine engine;
    GameObject* o = GameObject::Create("Camera");
    auto* brighten = o->AddComponent<ColorGrading>();
    auto* police = o->AddComponent<ColorGrading>();
    brighten->rgbCurve = Curve{{0, 0.2f}, {1, 1}};
    brighten->temperature = -0.2f;
    police->saturation = 0.5f;
    police->temperature = -1.0f;
    police->redCurve = Curve{{0, 0}, {1, 0.5f}};

    // An array cannot have length zero, so the span takes none of this one's elements.
    const ColorGrading* none[] = {nullptr};
    auto identity = ColorGrading::Combine(std::span<const ColorGrading* const>(none, 0));
    // The table holds four bytes per input, red first.
    for (int i : {0, 100, 255}) EXPECT_EQ(identity.curves[size_t(i * 4)], i);

    const ColorGrading* both[] = {brighten, police};
    auto combined = ColorGrading::Combine(both);
    EXPECT_FLOAT_EQ(combined.saturation, 0.5f);
    // Temperatures add up: -0.2 and -1.0 make -1.2.
    EXPECT_EQ(combined.whiteBalance, ColorGrading::WhiteBalance(-1.2f));
    // Input 0: brightened to 0.2, then red halved to 0.1; green and blue stay 0.2.
    EXPECT_EQ(combined.curves[0], 26);
    EXPECT_EQ(combined.curves[1], 51);
    EXPECT_EQ(combined.curves[2], 51);
    EXPECT_EQ(combined.curves[3], 255);
}
