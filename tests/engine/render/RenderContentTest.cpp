// Materials, renderers and lights described by content files.
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponentTypes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

using namespace engine;

namespace {

// Gives each test a content folder of its own, with two materials and one picture, and points the
// registry at it. The registry and the library are shared by the whole process, so both are reset
// on the way in and out, or content read by another test could turn up here.
class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRegistry::Default().SetRoot(folder.Path());
        MaterialLibrary::Clear();
        RegisterRenderComponentTypes();
        Write("resources/Materials/Paint.json",
              R"({"shader": "Lit", "_Color": [1, 0, 0, 1], "_Glossiness": 0.8, "_MainTex": "Skins/0"})");
        Write("resources/Materials/Glass.json", R"({"blend": "Transparent", "_Color": [0, 0, 0, 0.5]})");
        uint8_t pixels[4 * 4 * 4] = {};
        std::filesystem::create_directories(folder.Path() / "resources/Skins");
        // The last argument is the bytes in a row: 4 pixels of 4 channels make 16.
        stbi_write_png((folder.Path() / "resources/Skins/0.png").c_str(), 4, 4, 4, pixels, 16);
    }
    void TearDown() override {
        AssetRegistry::Default().SetRoot(AssetRegistry::DefaultRoot());
        MaterialLibrary::Clear();
    }
    void Write(const std::string& relative, const std::string& text) {
        auto file = folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Declared before the engine and so destroyed after it: the folder outlasts whatever the
    // engine still holds.
    TempFolder folder;
    Engine engine;
};

TEST_F(RenderContent, MaterialsAreReadOnceAndShared) {
    auto paint = MaterialLibrary::Get("Paint");
    ASSERT_TRUE(paint);
    // Comparing the pointers shows that the second call gives back the same object, not an equal
    // one.
    EXPECT_EQ(paint, MaterialLibrary::Get("Paint"));
    EXPECT_EQ(paint->Shader(), "Lit");
    EXPECT_EQ(paint->Color(), Vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), 0.8f);
    ASSERT_TRUE(paint->GetTexture("_MainTex"));
    EXPECT_EQ(paint->GetTexture("_MainTex"), MaterialLibrary::GetTexture("Skins/0"));
    EXPECT_EQ(MaterialLibrary::Get("Glass")->Blend(), BlendMode::Transparent);

    ScopedLogCapture log;
    // A name with no file gives null and a log line; a file that is there but wrong throws, as the
    // next test shows.
    EXPECT_FALSE(MaterialLibrary::Get("Chrome"));
    EXPECT_TRUE(log.Contains("no material 'Chrome'"));
}

TEST_F(RenderContent, DamagedMaterialsNameTheFileAndTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"blend": "Glowing"})", "/blend: expected one of Opaque, Transparent, Additive"},
        {R"({"_Color": [1, 0]})", "/_Color: expected 4 numbers"},
        {R"({"_MainTex": "Skins/9"})", "/_MainTex: no texture 'Skins/9'"},
        {R"({"colour": [1, 1, 1, 1]})", "unknown field 'colour'"},
    };
    ScopedLogCapture log;
    for (auto [json, problem] : cases) {
        SCOPED_TRACE(json);
        // Each case reuses the name Bad, so both the library's material and the registry's copy of
        // the file must go before the new text is read, or a case could see the last one's
        // content.
        MaterialLibrary::Clear();
        AssetRegistry::Default().SetRoot(folder.Path()); // forget the file read before
        Write("resources/Materials/Bad.json", json);
        try {
            MaterialLibrary::Get("Bad");
            // Reached only when Get returns; ADD_FAILURE records the miss and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Materials/Bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(RenderContent, RenderersFromOneDescriptionShareMeshAndMaterials) {
    Write("resources/Thing.json", R"({"name": "Thing", "children": [
        {"name": "Body", "MeshRenderer": {"mesh": {"shape": "box", "size": [1, 2, 3]},
                                          "materials": ["Paint", "Glass"], "castShadows": false}},
        {"name": "Sun", "Light": {"color": [1, 0.5, 0.25, 1], "intensity": 2, "shadows": true}},
        {"name": "Lamp", "Light": {"type": "Spot", "range": 30, "spotAngle": 50, "nightOnly": true}}]})");
    GameObject* a = AssetRegistry::Default().Instantiate("Thing");
    GameObject* b = AssetRegistry::Default().Instantiate("Thing");
    ASSERT_TRUE(a && b);
    auto* ra = a->GetComponentInChildren<MeshRenderer>();
    auto* rb = b->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(ra && rb && ra->mesh);
    EXPECT_EQ(ra->mesh, rb->mesh);
    // Six faces of two triangles, three indices each: 6 * 2 * 3 = 36.
    EXPECT_EQ(ra->mesh->indices.size(), 36u);
    ASSERT_EQ(ra->materials.size(), 2u);
    EXPECT_EQ(ra->materials[0], MaterialLibrary::Get("Paint"));
    EXPECT_EQ(ra->materials, rb->materials);
    EXPECT_FALSE(ra->castShadows);
    // This expects the Sun, listed before the Lamp; it names no type in the file, so the
    // Directional checked below is the default.
    auto* light = a->GetComponentInChildren<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->color, Vec4(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    EXPECT_TRUE(light->shadows);
    EXPECT_EQ(light->type, LightType::Directional);
    auto* lamp = a->transform().Find("Lamp")->gameObject().GetComponent<Light>();
    EXPECT_EQ(lamp->type, LightType::Spot);
    EXPECT_FLOAT_EQ(lamp->range, 30.0f);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 50.0f);
    EXPECT_TRUE(lamp->nightOnly);

    Write("resources/Broken.json",
          R"({"name": "Broken", "MeshRenderer": {"mesh": {"shape": "box"}, "materials": ["Velvet"]}})");
    ScopedLogCapture log;
    // No file describes Velvet. Asked for directly it would give null, but inside a description a
    // missing material is an error.
    EXPECT_THROW(AssetRegistry::Default().Instantiate("Broken"), AssetError);
}

} // namespace
