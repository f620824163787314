// The driving view's layout files as the hub reads them: every picture they name exists, and
// each settings list holds one button per stored value, in the order the values index them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(CITYDRIVE_SOURCE_DIR) / "assets";
const char* const kCanvasFiles[] = {"GameCanvas", "GameHud", "TouchDrive", "GameBigMap", "GameRacePanels", "GamePause", "GameOverlays"};

// A missing or malformed file makes the parse throw, which fails the test that asked for it.
nlohmann::json Layout(const std::string& name) {
    std::ifstream in(kAssets / "ui" / (name + ".json"));
    return nlohmann::json::parse(in);
}

// Parents are visited before their children, down through all levels.
void Walk(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& visit) {
    visit(node);
    if (node.contains("children"))
        for (const auto& child : node["children"]) Walk(child, visit);
}

// Searches depth first and returns the first match, or null when there is none. The pointer leads
// into the tree passed in, so the caller must keep that document alive while using it.
const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name) {
    // A node without a name reads as an empty string here instead of throwing.
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const nlohmann::json* found = FindNode(child, name)) return found;
    return nullptr;
}

TEST(GameCanvasLayouts, EveryPictureTheyNameExists) {
    for (const char* file : kCanvasFiles)
        Walk(Layout(file), [&](const nlohmann::json& node) {
            // An Image without a sprite names no picture, so there is nothing to look up.
            if (!node.contains("Image") || !node["Image"].contains("sprite")) return;
            std::string sprite = node["Image"]["sprite"];
            if (sprite == "City/Map") return; // the city's map picture, named when the city loads
            // Sprite names are paths below resources without the extension: A/B stands for
            // resources/A/B.png. An expectation rather than an assertion lets the walk go on and
            // report all the missing pictures at once.
            EXPECT_TRUE(fs::exists(kAssets / "resources" / (sprite + ".png"))) << file << ": " << node["name"] << " shows " << sprite;
        });
}

TEST(GameCanvasLayouts, EachSettingsListHasOneButtonPerStoredValueInOrder) {
    struct Case {
        const char* list;
        std::vector<std::string> operations; // by button index
    };
    // A button's place in the list is its stored value, so in QualityButtons value 2 has to be
    // HighQuality. Reordering the layout alone would make stored settings select the wrong entry.
    const Case cases[] = {
        {"QualityButtons", {"LowQuality", "MediumQuality", "HighQuality"}},
        {"ControlButtons", {"ButtonsControl", "WheelControl", "GyroControl"}},
        {"MusicButtons", {"MusicOn", "MusicOff"}},
        {"SoundsButtons", {"SoundsOn", "SoundsOff"}},
        {"DosedGasButtons", {"DosedGasOn", "DosedGasOff"}},
        {"SensitivityButtons", {"SensitivityLow", "SensitivityMedium", "SensitivityHigh"}},
        {"BrightnessButtons", {"BrightnessLight", "BrightnessNormal", "BrightnessDark"}},
    };
    const nlohmann::json pause = Layout("GamePause");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const nlohmann::json* list = FindNode(pause, c.list);
        // The pointer is dereferenced next, so a missing list has to end the test here.
        ASSERT_NE(list, nullptr);
        // Equal sizes keep the index below within the children.
        ASSERT_EQ((*list)["children"].size(), c.operations.size());
        for (size_t i = 0; i < c.operations.size(); ++i) {
            const nlohmann::json& button = (*list)["children"][i];
            EXPECT_TRUE(button.contains("Image")) << "the hub tints the entry's image";
            // Only the first click action is checked; it must call the operation on the hub
            // object.
            const nlohmann::json& click = button["Button"]["onClick"][0];
            EXPECT_EQ(click["object"], "GameUiController");
            EXPECT_EQ(click["operation"], c.operations[i]);
        }
    }
}

TEST(GameCanvasLayouts, TheGlitchOverlayHasImagesAndPicturesToShow) {
    const nlohmann::json overlays = Layout("GameOverlays");
    const nlohmann::json* images = FindNode(overlays, "ScreenErrorImage");
    ASSERT_NE(images, nullptr);
    EXPECT_GE((*images)["children"].size(), 2u);
    // The pictures are found by number, 0.png to 3.png, so a gap in the numbering fails here.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fs::exists(kAssets / "resources" / "UI" / "Glitch" / (std::to_string(i) + ".png"))) << i;
}

} // namespace
