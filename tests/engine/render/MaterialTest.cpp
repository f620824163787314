/*
 * Checks a material as a set of colours, numbers and textures looked up by name: what a shader
 * name fills it with, what comes back after a set, and what a name never set gives. The material
 * tests work in memory; the library test instead damages a picture file and follows the failed
 * load into the log. The library keeps what it loads between calls, so that test clears it before
 * and after.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "support/DamagedAssets.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Material, NewMaterialHoldsItsShadersDefaults) {
    Material lit("Lit");
    EXPECT_EQ(lit.GetColor("_Color"), Vec4(1.0f));
    EXPECT_EQ(lit.GetColor("_EmissionColor"), Vec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(lit.GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(lit.HasProperty("_MainTex"));
    // HasProperty tells that the shader has the slot, not that a texture has been put in it.
    EXPECT_EQ(lit.GetTexture("_MainTex"), nullptr);

    Material sky("Sky");
    EXPECT_TRUE(sky.HasProperty("_TopColor"));
    EXPECT_TRUE(sky.HasProperty("_SunSize"));
    EXPECT_FALSE(sky.HasProperty("_Color"));
}

TEST(Material, PropertiesAreReadBackByName) {
    Material m;
    auto tex = std::make_shared<Bitmap>(2, 2);
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    m.SetColor("_EmissionColor", {2, 1, 0, 1});
    m.SetFloat("_Glossiness", 0.24f);
    m.SetFloat("_SpecularAmount", 3.5f); // a name no shader knows is kept too
    m.SetTexture("_MainTex", tex);

    EXPECT_EQ(m.Color(), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Vec4(2, 1, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.24f);
    EXPECT_FLOAT_EQ(m.GetFloat("_SpecularAmount"), 3.5f);
    EXPECT_TRUE(m.HasProperty("_SpecularAmount"));
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);

    // A name that was never set reads as all zeros, alpha included, or as a null texture, and
    // reading it does not create it.
    EXPECT_EQ(m.GetColor("_Missing"), Vec4(0.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
    EXPECT_FALSE(m.HasProperty("_Missing"));
}

TEST(Material, TexturePlacementIsPerTextureName) {
    Material m;
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    m.SetTextureScale("_DetailTex", {4, 2});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1.0f));   // offset alone leaves the scale
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vec2(0.0f)); // and the other texture alone
    EXPECT_EQ(m.GetTextureScale("_DetailTex"), Vec2(4, 2));
}

TEST(Material, ACopyIsIndependentOfTheShared) {
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_Glossiness", 1.0f);
    Material own = *shared;
    own.SetFloat("_Glossiness", 0.0f);
    own.SetBlend(BlendMode::Transparent);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glossiness"), 1.0f);
    EXPECT_EQ(shared->Blend(), BlendMode::Opaque);
}

// A picture that cannot be decoded is reported with its file and a reason, and drawing goes on
// without it as without a missing one.
TEST(MaterialLibrary, ADamagedPictureIsNamedAndGivesNoTexture) {
    DamagedAssets assets;
    MaterialLibrary::Clear();
    const std::string png = assets.Read("resources/Skins/0.png");
    // The third damage keeps the first 33 bytes, the 8 of the PNG signature and the 25 of the
    // header chunk, so the file starts well and fails only at what follows.
    const std::string damages[] = {"not a picture", png.substr(0, png.size() / 2), png.substr(0, 33) + std::string(64, 'x')};
    for (const std::string& damaged : damages) {
        assets.Write("resources/Skins/0.png", damaged);
        ScopedLogCapture log;
        EXPECT_EQ(MaterialLibrary::GetTexture("Skins/0"), nullptr);
        EXPECT_TRUE(log.Contains("resources/Skins/0.png: not a readable PNG image ("));
        // The prefix above would also match empty brackets, so an empty reason needs its own
        // check.
        EXPECT_FALSE(log.Contains("()")) << "a reason is always given";
    }
    MaterialLibrary::Clear();
}
