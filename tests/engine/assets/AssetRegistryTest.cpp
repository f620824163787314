/*
 * Runs an asset registry against a temporary folder and checks what it hands back: null for an
 * absent asset, an AssetError for a broken one, and objects, bytes or textures for a good one. The
 * fixture points the registry at the folder and registers a small component, so that JSON
 * templates can name it and fill its fields. Tests write their files below that folder first and
 * load them afterwards. Where a message matters, a log capture is opened before the call that
 * should produce it.
 */
#include "engine/assets/AssetRegistry.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A game-side component as content would describe it.
struct Wheel : Component {
    // Differs from the 0.42 in the template test, so a field that was never read shows up there.
    float radius = 0.3f;
    std::string side = "left";
    Ref<GameObject> hub;
    Ref<Wheel> partner;
    // Stays at -1 until Awake runs, so the value tells both whether Awake ran and which radius it
    // saw.
    float radiusAtAwake = -1;
    void Awake() override { radiusAtAwake = radius; }
};

// GoogleTest builds a new fixture object for each test, so engine, registry and folder start fresh
// each time.
class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name are part of the folder name, so test processes running
        // side by side do not delete each other's files.
        root = fs::temp_directory_path() / ("citydrive-assets-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; a path that does
        // not exist is no error here.
        fs::remove_all(root);
        fs::create_directories(root / "resources");
        registry.SetRoot(root);
        // The strings are the field names content may use; any other key under "Wheel" is an
        // error, as the 'colour' case below shows. Read takes the hub as an object, while ReadRef
        // takes the Wheel found on the object that the path names.
        ComponentTypes::Register<Wheel>("Wheel", [](Wheel& w, FieldReader& r) {
            r.Read("radius", w.radius);
            r.Read("side", w.side);
            r.Read("hub", w.hub);
            r.ReadRef("partner", w.partner);
        });
    }
    void TearDown() override { fs::remove_all(root); }

    // The path is relative to the root, not to resources. The stream is a temporary that closes at
    // the end of its statement, so the text is on disk before the registry looks for it.
    void Write(const std::string& relative, const std::string& text) {
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    Engine engine;
    fs::path root;
    // The path only fills the constructor argument; SetUp replaces it once the test's own folder
    // exists.
    AssetRegistry registry{"/nonexistent"};
};

// Most loaders take a name below resources without its extension, while LoadJson takes a path from
// the root with the extension.
TEST_F(Assets, MissingAssetsAreNull) {
    ScopedLogCapture log;
    EXPECT_EQ(registry.Instantiate("Cars/3"), nullptr);
    EXPECT_EQ(registry.LoadTexture("Skins/2"), nullptr);
    EXPECT_EQ(registry.LoadResource("AILocalize"), nullptr);
    EXPECT_EQ(registry.LoadResourceJson("SupportedLanguage"), nullptr);
    EXPECT_EQ(registry.LoadJson("ui/Nothing.json"), nullptr);
    EXPECT_TRUE(log.Sink().Entries().empty()) << "a missing asset is not an error";
}

// The file really exists one level above resources, where both "../secret" and "Cars/../../secret"
// lead. Null alone would look like a missing asset, so the log line is what proves the refusal.
TEST_F(Assets, NamesThatLeaveTheFolderAreRefused) {
    Write("secret.json", "{}");
    for (std::string name : {"../secret", "/etc/passwd", "Cars/../../secret", "Cars\\3", ""}) {
        ScopedLogCapture log;
        EXPECT_EQ(registry.LoadResourceJson(name), nullptr) << name;
        EXPECT_EQ(registry.LoadResource(name), nullptr) << name;
        EXPECT_TRUE(log.Contains("refused asset name")) << name;
    }
}

// Each case writes one broken file, loads it and looks for the expected text in both the exception
// and the log. For template contents the text is the file, then the path inside the JSON, then the
// problem, so "/children/0/Wheel/radius" means the first child's Wheel.
TEST_F(Assets, MalformedAssetsNameTheFileAndThePlace) {
    struct Case {
        const char* file;
        std::string text;
        // Each case brings its own call, because templates, textures and plain JSON are loaded
        // through different methods.
        std::function<void(AssetRegistry&)> load;
        std::string expected;
    };
    // Builds 30001 nested objects as text: the first loop opens a child inside the previous
    // object, the second closes each child and its list, and the last brace closes the root.
    std::string deep = R"({"name": "N")";
    for (int i = 0; i < 30000; ++i) deep += R"(, "children": [{"name": "N")";
    for (int i = 0; i < 30000; ++i) deep += "}]";
    deep += "}";
    // The number cases fail at two stages. 1e999 exceeds even a double, so the parser rejects it
    // with line and column. 1e39 and -1e300 fit a double but not a float, whose limit is about
    // 3.4e38, so they parse and fail only when the field is read. 4294967296 is 2 to the power 32,
    // one more than 32 bits can hold.
    const Case cases[] = {
        {"resources/Cars/1.json", "{\"name\": \"Car\",", [](AssetRegistry& r) { r.Instantiate("Cars/1"); },
         "resources/Cars/1.json: parse error at line 1"},
        {"resources/Cars/2.json", R"({"name": "Car", "Wheell": {}})", [](AssetRegistry& r) { r.Instantiate("Cars/2"); },
         "resources/Cars/2.json: /Wheell: unknown component type 'Wheell'"},
        {"resources/Cars/3.json", R"({"name": "Car", "children": [{"name": "W", "Wheel": {"radius": "big"}}]})",
         [](AssetRegistry& r) { r.Instantiate("Cars/3"); }, "resources/Cars/3.json: /children/0/Wheel/radius: expected a number"},
        {"resources/Cars/4.json", R"({"name": "Car", "Wheel": {"radius": 1, "colour": 2}})",
         [](AssetRegistry& r) { r.Instantiate("Cars/4"); }, "resources/Cars/4.json: /Wheel: unknown field 'colour'"},
        {"resources/Cars/5.json", R"({"name": "Car", "Wheel": {"hub": "Nowhere"}})",
         [](AssetRegistry& r) { r.Instantiate("Cars/5"); }, "resources/Cars/5.json: /Wheel/hub: no object 'Nowhere'"},
        {"resources/Cars/6.json", R"({"children": []})", [](AssetRegistry& r) { r.Instantiate("Cars/6"); },
         "resources/Cars/6.json: /name: every object needs a name"},
        {"resources/Skins/1.png", "not a png", [](AssetRegistry& r) { r.LoadTexture("Skins/1"); },
         "resources/Skins/1.png: not a readable PNG image"},
        {"resources/AILocalize.json", "[1, 2", [](AssetRegistry& r) { r.LoadResourceJson("AILocalize"); },
         "resources/AILocalize.json: parse error"},
        // Numbers beyond what their type holds.
        {"resources/Cars/7.json", "{\"name\": \"Car\",\n \"Wheel\": {\"radius\": 1e999}}",
         [](AssetRegistry& r) { r.Instantiate("Cars/7"); },
         "resources/Cars/7.json: parse error at line 2, column 27: number overflow parsing '1e999'"},
        {"ui/Big.json", R"({"name": "Screen", "children": [{"name": "B", "layer": -1e999}]})",
         [](AssetRegistry& r) { r.LoadJson("ui/Big.json"); }, "ui/Big.json: parse error at line 1, column"},
        {"resources/Cars/8.json", R"({"name": "Car", "layer": 4294967296})", [](AssetRegistry& r) { r.Instantiate("Cars/8"); },
         "resources/Cars/8.json: /layer: the number 4294967296 is too large"},
        {"resources/Cars/9.json", R"({"name": "Car", "Wheel": {"radius": -1e300}})",
         [](AssetRegistry& r) { r.Instantiate("Cars/9"); }, "resources/Cars/9.json: /Wheel/radius: the number -1e+300 is too large"},
        {"resources/Cars/10.json", R"({"name": "Car", "position": [0, 1e39, 0]})",
         [](AssetRegistry& r) { r.Instantiate("Cars/10"); }, "resources/Cars/10.json: /position: the number 1e+39 is too large"},
        // A tree too deep to build on the stack.
        {"resources/Deep.json", deep, [](AssetRegistry& r) { r.Instantiate("Deep"); }, "objects are nested more than 64 deep"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        ScopedLogCapture log;
        try {
            c.load(registry);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.file << " loaded without an error";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_TRUE(log.Contains(c.expected)) << "the error is also logged";
        }
    }
    // After one frame no object may be left at the top level, so a load that fails halfway must
    // also get rid of what it had already built.
    engine.Frame(0.02f);
    for (GameObject* o : engine.RootObjects()) ADD_FAILURE() << "a broken template left '" << o->Name() << "' behind";
}

TEST_F(Assets, TemplateInstantiatesAsIndependentCopies) {
    // The root's Wheel names children that come later in the text, so its references cannot be
    // resolved before those exist. "Hub" on the root and "/Hub" on the spare mean the same object,
    // and "/" alone is the root itself.
    Write("resources/Wheels/7.json", R"({
        "name": "Wheel7", "tag": "Wheel", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
        "Wheel": {"radius": 0.42, "side": "right", "hub": "Hub", "partner": "Spare"},
        "children": [
            {"name": "Hub", "scale": [2, 2, 2]},
            {"name": "Spare", "active": false, "Wheel": {"radius": 0.2, "hub": "/Hub", "partner": "/"}}
        ]})");
    GameObject* parent = GameObject::Create("Car");
    // One copy goes below a parent and the other to the top level, so both forms of the call are
    // covered.
    GameObject* a = registry.Instantiate("Wheels/7", &parent->transform());
    GameObject* b = registry.Instantiate("Wheels/7");
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->transform().Parent(), &parent->transform());
    EXPECT_EQ(a->Tag(), "Wheel");
    EXPECT_EQ(a->Layer(), 3);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(a->transform().LocalPosition(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(a->transform().LocalEulerAngles().y, 90.0f, 1e-3f);

    Wheel* w = a->GetComponent<Wheel>();
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->radius, 0.42f);
    EXPECT_FLOAT_EQ(w->radiusAtAwake, 0.42f) << "Awake runs after the fields are read";
    EXPECT_EQ(w->side, "right");
    EXPECT_EQ(w->hub.get(), &a->transform().Find("Hub")->gameObject()) << "references point into the same copy";
    GameObject* spare = &a->transform().Find("Spare")->gameObject();
    EXPECT_EQ(w->partner.get(), spare->GetComponent<Wheel>());
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_FLOAT_EQ(w->partner->radiusAtAwake, -1.0f) << "an inactive part is not awake yet";
    EXPECT_EQ(w->partner->hub, w->hub) << "paths starting with / are taken from the root";
    // The two wheels refer to each other, so resolving references has to cope with a cycle.
    EXPECT_EQ(w->partner->partner.get(), w);
    EXPECT_EQ(a->transform().Find("Hub")->LocalScale(), Vec3(2.0f));

    w->radius = 9;
    EXPECT_FLOAT_EQ(b->GetComponent<Wheel>()->radius, 0.42f) << "each instance is a copy";
}

// LoadResource returns the file's raw bytes and LoadResourceJson the parsed document, both found
// without giving an extension.
TEST_F(Assets, ResourcesAreFoundByNameWhateverTheExtension) {
    Write("resources/DefaultLanguage.txt", "21");
    Write("resources/SupportedLanguage.json", R"([{"supportedLanguage": 0, "selected": true}])");
    const std::string* bytes = registry.LoadResource("DefaultLanguage");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "21");
    const Json* json = registry.LoadResourceJson("SupportedLanguage");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)[0]["selected"], true);

    // Two files now answer to one name. Neither is preferred: the lookup throws, even though each
    // file would be fine alone.
    Write("resources/Twice.txt", "a");
    Write("resources/Twice.json", "{}");
    ScopedLogCapture log;
    EXPECT_THROW(registry.LoadResource("Twice"), AssetError);
    EXPECT_TRUE(log.Contains("ambiguous"));
}

TEST_F(Assets, TexturesDecodeFromPng) {
    // Six pixels of four bytes, 3 wide and 2 high. The rows differ and the alpha values vary, so a
    // flipped image or a lost alpha channel would fail the comparison.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8};
    fs::create_directories(root / "resources/Skins");
    // The last argument is the length of a row in bytes, 3 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png((root / "resources/Skins/2.png").c_str(), 3, 2, 4, pixels, 3 * 4));
    const Texture* t = registry.LoadTexture("Skins/2");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "Skins/2");
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->pixels, std::vector<uint8_t>(std::begin(pixels), std::end(pixels))) << "RGBA rows from the top";
    // Compares addresses: the second call has to return the very same texture object.
    EXPECT_EQ(registry.LoadTexture("Skins/2"), t) << "loaded once";
}

// NameTexture ties a texture name to a path taken from the root, which lets the file lie beside
// resources but not outside the root.
TEST_F(Assets, ATextureCanBeNamedAfterAFileOutsideTheResources) {
    const unsigned char pixels[] = {1, 2, 3, 255, 4, 5, 6, 255};
    fs::create_directories(root / "city");
    ASSERT_TRUE(stbi_write_png((root / "city/map.png").c_str(), 2, 1, 4, pixels, 2 * 4));
    ASSERT_TRUE(registry.NameTexture("City/Map", "city/map.png"));
    const Texture* t = registry.LoadTexture("City/Map");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 2);
    // Byte 4 is the red value of the second pixel, since the first takes bytes 0 to 3.
    EXPECT_EQ(t->pixels[4], 4);

    ScopedLogCapture log;
    EXPECT_FALSE(registry.NameTexture("Escape", "../outside.png"));
    EXPECT_FALSE(registry.NameTexture("Absolute", "/etc/passwd"));
    EXPECT_TRUE(log.Contains("refused"));
    // A refused name is not kept, so loading it behaves as for any unknown texture.
    EXPECT_EQ(registry.LoadTexture("Escape"), nullptr);
}

TEST_F(Assets, TheDefaultRootIsTheBuildsAssetFolder) {
    // The environment variable and the macro compiled into the test share a name. When the
    // variable is set the default root may differ from the macro, so there is nothing to compare.
    if (std::getenv("CITYDRIVE_ASSETS_DIR")) GTEST_SKIP() << "overridden by the environment";
    EXPECT_EQ(AssetRegistry::DefaultRoot(), fs::path(CITYDRIVE_ASSETS_DIR));
    EXPECT_EQ(AssetRegistry::Default().Root(), fs::path(CITYDRIVE_ASSETS_DIR));
}

} // namespace
