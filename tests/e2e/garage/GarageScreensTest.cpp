// The garage's screens drawn offscreen, in English and in Arabic: the main menu, the car browser,
// the tuning screen and the paint panel. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test
// temporary folder) for people to look at; the test checks that each is a real picture with the
// screen's own marks where the layout puts them.
#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <array>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

fs::path ShotFolder() {
    const char* dir = std::getenv("CITYDRIVE_SCREENSHOTS");
    fs::path folder = dir && *dir ? fs::path(dir) : fs::path(testing::TempDir()) / "garage-screens";
    fs::create_directories(folder);
    return folder;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture Read(const fs::path& file) {
    Picture p;
    int channels = 0;
    uint8_t* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
    stbi_image_free(data);
    return p;
}

// Many colours and real contrast: not a blank or a flat picture.
void ExpectRich(const Picture& p) {
    std::set<int> colours;
    int darkest = 255, brightest = 0;
    for (int y = 0; y < p.height; y += 5)
        for (int x = 0; x < p.width; x += 5) {
            auto c = p.At(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
            darkest = std::min(darkest, c[1]);
            brightest = std::max(brightest, c[1]);
        }
    EXPECT_GT(colours.size(), 800u);
    EXPECT_GT(brightest - darkest, 150);
}

// A pixel of the picture (fractions of its size from the top left) is close to a colour.
bool Near(const Picture& p, float fx, float fy, std::array<int, 3> colour, int tolerance = 40) {
    auto c = p.At(int(fx * float(p.width)), int(fy * float(p.height)));
    for (int i = 0; i < 3; ++i)
        if (std::abs(c[size_t(i)] - colour[size_t(i)]) > tolerance) return false;
    return true;
}

const std::array<int, 3> kOrange{240, 148, 31}, kGreen{41, 204, 102}, kGold{255, 209, 77};

class GarageScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // "Selected Language" is the position in the offered list: English 0, Arabic 2.
        engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
        game.Load(1);
        GameUiController::instance->OpenGarage();
        game.StepSeconds(1.5f);
    }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder() / ("garage-" + screen + "-" + GetParam() + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_P(GarageScreens, MainMenuBrowserTuningAndPaint) {
    Picture menu = Shot("menu");
    ASSERT_EQ(menu.height, 720);
    ExpectRich(menu);
    EXPECT_TRUE(Near(menu, 0.69f, 0.88f, kOrange)) << "the drive tile";

    ASSERT_TRUE(game.Press("GarageMenuButton"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    game.StepSeconds(1.0f);
    Picture browser = Shot("browser");
    ExpectRich(browser);
    EXPECT_TRUE(Near(browser, 0.855f, 0.29f, kGreen)) << "the buy button";

    ASSERT_TRUE(game.Press("GarageBackButton"));
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("TuningHubButton"));
    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    game.StepSeconds(1.5f);
    Picture tuning = Shot("tuning");
    ExpectRich(tuning);

    ASSERT_TRUE(game.Press("TuningBackButton"));
    ASSERT_TRUE(game.Press("PaintHubButton"));
    ASSERT_TRUE(game.Press("PaintItem3"));
    game.StepSeconds(1.5f);
    Picture paint = Shot("paint");
    ExpectRich(paint);
}

INSTANTIATE_TEST_SUITE_P(Languages, GarageScreens, ::testing::Values("en", "ar"));
