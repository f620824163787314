/*
 * Builds the named material descriptions that the models refer to by string. Each one pairs a name
 * with the JSON properties of its shader: Lit fills in the common set, Paint goes through Lit with
 * fixed gloss and reflection, and Additive writes an unlit, blended variant. AllMaterials then
 * lists the whole palette, from the shared colours to the fixed looks and the people. The link to
 * the models is by name alone, so a name changed here must also change in the builders that use
 * it.
 */
#include "Materials.h"

namespace carparts {

// Optional properties are written just when they differ from the default: black emission and zero
// reflection leave no key behind. With glossiness 0.3 and the defaults, the JSON holds shader,
// _Color and _Glossiness.
MaterialSpec Lit(const std::string& name, const Vec4& color, float glossiness, const Vec4& emission, float reflection) {
    Json j = {{"shader", "Lit"}, {"_Color", Numbers(color)}, {"_Glossiness", Round(glossiness)}};
    // The test drops the alpha, so (0, 0, 0, 1) counts as no emission.
    if (Vec3(emission) != Vec3(0.0f)) j["_EmissionColor"] = Numbers(emission);
    if (reflection > 0) j["_Reflection"] = Round(reflection);
    return {name, j};
}

// Liveries pass white as the colour and name their picture in texture; an empty texture leaves
// _MainTex out.
MaterialSpec Paint(const std::string& name, const Vec4& color, const std::string& texture) {
    MaterialSpec m = Lit(name, color, 0.86f, Vec4(0, 0, 0, 1), 0.4f);
    if (!texture.empty()) m.json["_MainTex"] = texture;
    return m;
}

// Takes no glossiness, emission or reflection, because the entry uses the Unlit shader.
MaterialSpec Additive(const std::string& name, const Vec4& color, const std::string& texture) {
    Json j = {{"shader", "Unlit"}, {"blend", "Additive"}, {"_Color", Numbers(color)}};
    if (!texture.empty()) j["_MainTex"] = texture;
    return {name, j};
}

std::vector<MaterialSpec> AllMaterials() {
    // Rows that spell out {0, 0, 0, 1} do so to reach the reflection argument behind it. The smoke
    // is written by hand because it needs Lit together with Transparent blending, which none of
    // the helpers gives. The two tail light entries are a pair: the brake one emits red at 2.4
    // against 0.45, so swapping one for the other lights the lamp. Texture names such as
    // "Liveries/22" must match those BuildLiveries returns.
    std::vector<MaterialSpec> m = {
        Paint(Mat::Body, {1, 1, 1, 1}),
        Lit(Mat::Window, {0.08f, 0.1f, 0.12f, 0}, 0.95f, {0, 0, 0, 1}, 0.75f),
        Lit(Mat::WheelPaint, {0.75f, 0.76f, 0.78f, 1}, 0.8f, {0, 0, 0, 1}, 0.3f),
        Paint(Mat::SpoilerPaint, {1, 1, 1, 1}),
        {Mat::Smoke, {{"shader", "Lit"}, {"blend", "Transparent"}, {"_Color", Numbers(Vec4(0.85f, 0.85f, 0.85f, 0.6f))},
                      {"_Glossiness", 0.0}, {"_EmissionColor", Numbers(Vec4(0.85f, 0.85f, 0.87f, 1))}}}, // the smoke's colour
        Lit(Mat::LightNormal, {0.35f, 0.02f, 0.03f, 1}, 0.95f, {0.45f, 0.02f, 0.02f, 1}, 0.5f),
        Lit(Mat::LightBrake, {1.0f, 0.1f, 0.08f, 1}, 0.9f, {2.4f, 0.12f, 0.08f, 1}),
        Lit(Mat::HeadLight, {0.85f, 0.88f, 0.92f, 1}, 0.95f, {0.95f, 0.95f, 0.9f, 1}, 0.4f),
        Lit(Mat::Indicator, {0.9f, 0.5f, 0.05f, 1}, 0.9f, {0.35f, 0.18f, 0.0f, 1}, 0.4f),
        Lit(Mat::Trim, {0.06f, 0.06f, 0.065f, 1}, 0.3f),
        Lit(Mat::Grille, {0.02f, 0.02f, 0.025f, 1}, 0.2f),
        Lit(Mat::Chrome, {0.55f, 0.56f, 0.58f, 1}, 1.0f, {0, 0, 0, 1}, 0.9f),
        Lit(Mat::Rubber, {0.09f, 0.09f, 0.095f, 1}, 0.15f),
        Lit(Mat::RimShadow, {0.12f, 0.12f, 0.13f, 1}, 0.3f),
        Lit(Mat::BrakeDisc, {0.45f, 0.45f, 0.47f, 1}, 0.6f),
        Lit(Mat::Plate, {0.95f, 0.95f, 0.92f, 1}, 0.4f),
        Additive(Mat::Flame, {1.0f, 0.55f, 0.15f, 1}),
        Additive(Mat::NitroFlame, {0.3f, 0.55f, 1.0f, 1}),
        Lit(Mat::Glass, {0.07f, 0.09f, 0.11f, 1}, 0.95f, {0, 0, 0, 1}, 0.75f),
        // The fixed looks.
        Paint("Special22", {1, 1, 1, 1}, "Liveries/22"),
        Paint("Special23", {1, 1, 1, 1}, "Liveries/23"),
        Lit("Special23Flap", {0.1f, 0.25f, 0.7f, 1}, 0.3f),
        Paint("Special24", {1, 1, 1, 1}, "Liveries/24"),
        Paint("Special24Wing", {0.55f, 1.0f, 0.1f, 1}),
        Paint("Special25", {1, 1, 1, 1}, "Liveries/25"),
        Paint("Special26", {0.93f, 0.88f, 0.74f, 1}),
        Paint("Special26Lower", {0.55f, 0.08f, 0.1f, 1}),
        Paint("Special27", {1, 1, 1, 1}, "Liveries/27"),
        Lit("Special28", {0.09f, 0.095f, 0.1f, 1}, 0.35f, {0, 0, 0, 1}, 0.12f),
        Paint("Special29", {1, 1, 1, 1}, "Liveries/29"),
        Paint("Special29Wing", {0.08f, 0.08f, 0.09f, 1}),
        Paint("Special30", {1, 1, 1, 1}, "Liveries/30"),
        Paint("Special31", {0.96f, 0.97f, 0.98f, 1}),
        Lit("Special32", {0.86f, 0.66f, 0.26f, 1}, 0.95f, {0, 0, 0, 1}, 0.65f),
        Lit("GlowCyan", {0.2f, 0.9f, 1.0f, 1}, 0.5f, {0.3f, 1.4f, 1.8f, 1}),
        Lit("TaxiSign", {1.0f, 0.85f, 0.2f, 1}, 0.6f, {0.5f, 0.4f, 0.05f, 1}),
        Paint("PoliceBlack", {0.05f, 0.055f, 0.065f, 1}),
        Paint("PoliceWhite", {0.95f, 0.95f, 0.96f, 1}),
        Lit("PoliceRed", {1.0f, 0.1f, 0.1f, 1}, 0.8f, {1.6f, 0.1f, 0.1f, 1}),
        Lit("PoliceBlue", {0.1f, 0.3f, 1.0f, 1}, 0.8f, {0.1f, 0.35f, 1.8f, 1}),
        Lit("PoliceGold", {0.85f, 0.65f, 0.2f, 1}, 0.9f, {0, 0, 0, 1}, 0.5f),
        Paint("LimoBlack", {0.03f, 0.03f, 0.035f, 1}),
        Paint("TruckCab", {0.08f, 0.28f, 0.62f, 1}),
        Lit("TrailerWhite", {0.9f, 0.9f, 0.88f, 1}, 0.5f, {0, 0, 0, 1}, 0.15f),
        Lit("TrailerDoors", {0.78f, 0.78f, 0.76f, 1}, 0.5f),
        Paint("MotoPaint", {0.85f, 0.08f, 0.06f, 1}),
        Lit("Leather", {0.08f, 0.07f, 0.07f, 1}, 0.4f),
        // People.
        Lit("Skin", {0.85f, 0.64f, 0.5f, 1}, 0.2f),
        Lit("Hair", {0.15f, 0.1f, 0.07f, 1}, 0.3f),
        Lit("Suit", {0.12f, 0.12f, 0.16f, 1}, 0.3f),
        Lit("Shirt", {0.95f, 0.95f, 0.95f, 1}, 0.2f),
        Lit("Trousers", {0.1f, 0.1f, 0.13f, 1}, 0.25f),
        Lit("Shoes", {0.05f, 0.05f, 0.05f, 1}, 0.5f),
        Lit("Helmet", {0.9f, 0.9f, 0.92f, 1}, 0.9f, {0, 0, 0, 1}, 0.4f),
        Lit("RiderSuit", {0.1f, 0.1f, 0.12f, 1}, 0.5f),
        Lit("PillionJacket", {0.7f, 0.15f, 0.1f, 1}, 0.4f),
    };
    return m;
}

} // namespace carparts
