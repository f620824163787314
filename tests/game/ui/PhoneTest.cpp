// The phone on the real main scene: its screens, the map and travel, the profile, the prompts and
// the links.
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PhoneLinks.h"
#include "support/MainSceneTest.h"
#include "support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using Phone = MainSceneTest;

struct Screen {
    const char* app;                   // the main menu's button
    engine::Ref<engine::GameObject> GameUiController::*panel;
    void (GameUiController::*back)();
};

} // namespace

TEST_F(Phone, EachScreenOpensFromTheMainMenuAndGoesBackToIt) {
    const Screen screens[] = {
        {"SettingsButton", &GameUiController::PhoneSettingsPanel, &GameUiController::PhoneSettingsBack},
        {"MapButton", &GameUiController::PhoneMapPanel, &GameUiController::PhoneMapBack},
        {"MissionsButton", &GameUiController::PhoneMissionPanel, &GameUiController::PhoneMissionBack},
        {"MessagesButton", &GameUiController::PhoneMessagesPanel, &GameUiController::PhoneMessagesBack},
        {"ProfileButton", &GameUiController::PhoneProfilePanel, &GameUiController::PhoneProfileBack},
    };
    ASSERT_FALSE(Ui().PhonePanel->ActiveSelf());
    ASSERT_TRUE(game.Press("PhoneOpenHudButton"));
    EXPECT_TRUE(game.IsShown("PhoneMainMenuPanel"));
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.app);
        ASSERT_TRUE(game.Press(s.app));
        EXPECT_TRUE((Ui().*s.panel)->ActiveInHierarchy());
        EXPECT_FALSE(Ui().PhoneMainMenuPanel->ActiveSelf());
        (Ui().*s.back)();
        EXPECT_FALSE((Ui().*s.panel)->ActiveSelf());
        EXPECT_TRUE(Ui().PhoneMainMenuPanel->ActiveInHierarchy());
    }
    ASSERT_TRUE(game.Press("PhoneCloseButton"));
    EXPECT_FALSE(Ui().PhonePanel->ActiveSelf());

    // On desktop Tab opens and closes it.
    game.KeyStroke(engine::Key::Tab);
    EXPECT_TRUE(Ui().PhonePanel->ActiveSelf());
    game.KeyStroke(engine::Key::Tab);
    EXPECT_FALSE(Ui().PhonePanel->ActiveSelf());
}

TEST_F(Phone, TheMapOpensCentredOnTheCar) {
    struct Case {
        engine::Vec3 car;
        engine::Vec2 content;
    };
    const Case cases[] = {{{0, 3, 0}, {-1000, 1000}}, {{250, 3, -400}, {-1250, 1400}}};
    for (const Case& c : cases) {
        Car().transform().SetPosition(c.car);
        Ui().PhoneMapButton();
        EXPECT_EQ(Ui().PhoneMapContent->AnchoredPosition(), c.content);
        Ui().PhoneMapBack();
        Car().transform().SetPosition(c.car + engine::Vec3(10, 0, 10));
        Ui().MapBigPanelOpenClose(true);
        EXPECT_EQ(Ui().PhoneMapContent->AnchoredPosition(), c.content - engine::Vec2(10, 10));
        Ui().MapBigPanelOpenClose(false);
    }
}

TEST_F(Phone, TravelFromTheMapIsRefusedDuringAMissionAndConfirmedOtherwise) {
    engine::GameObject *downtown = nullptr, *garage = nullptr;
    for (engine::Transform* marker : game.Find("Map Destinations")->transform().Children()) {
        if (marker->gameObject().Name() == "Downtown") downtown = &marker->gameObject();
        if (marker->gameObject().Name() == "Garage") garage = &marker->gameObject();
    }
    ASSERT_TRUE(downtown && garage) << "the city's map destinations";
    Car().transform().SetPosition(engine::Vec3(0, 3, 0)); // both in the map's view
    Ui().PhoneOpenButton();
    Ui().PhoneMapButton();
    auto moved = [&, start = Car().transform().Position()] {
        const engine::Vec3 at = Car().transform().Position();
        return glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(start.x, start.z));
    };

    Control().OnRace = true;
    ASSERT_TRUE(game.Press("Destination Garage"));
    EXPECT_TRUE(Ui().MapNavigationFailedPanel->ActiveSelf());
    EXPECT_FALSE(Ui().MapNavigatorOkPanel->ActiveSelf());
    EXPECT_EQ(Ui().TempNavigationTarget.get(), garage) << "the target is replaced all the same";
    game.StepSeconds(2.9f);
    EXPECT_TRUE(Ui().MapNavigationFailedPanel->ActiveSelf());
    game.StepSeconds(0.2f);
    EXPECT_FALSE(Ui().MapNavigationFailedPanel->ActiveSelf());
    EXPECT_LT(moved(), 1.0f) << "the car never moves";
    Control().OnRace = false;

    // Declining closes only the question.
    ASSERT_TRUE(game.Press("Destination Downtown"));
    ASSERT_TRUE(game.Press("NoButton"));
    EXPECT_FALSE(Ui().MapNavigatorOkPanel->ActiveSelf());
    EXPECT_TRUE(Ui().PhoneMapPanel->ActiveInHierarchy());
    EXPECT_LT(moved(), 1.0f);

    ASSERT_TRUE(game.Press("Destination Downtown"));
    EXPECT_EQ(Ui().TempNavigationTarget.get(), downtown);
    ASSERT_TRUE(game.Press("YesButton"));
    const engine::Vec3 at = Car().transform().Position(), there = downtown->transform().Position();
    EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(there.x, there.z)), 0.5f) << "the car is there";
    EXPECT_FALSE(Ui().PhonePanel->ActiveSelf());
    EXPECT_FALSE(Ui().PhoneMapPanel->ActiveSelf());
    EXPECT_TRUE(Ui().PhoneMainMenuPanel->ActiveSelf()) << "the phone opens on its menu next time";
}

TEST_F(Phone, TheProfileShowsTheRecordAndStoresTheName) {
    engine::PlayerPrefs::SetInt("TOTAL WIN", 12);
    engine::PlayerPrefs::SetInt("TOTAL LOSE", 3);
    engine::PlayerPrefs::SetInt("LEVEL", 7);
    Ui().PhoneOpenButton();
    ASSERT_TRUE(game.Press("ProfileButton"));
    EXPECT_EQ(Ui().ProfileWinText->text, "12");
    EXPECT_EQ(Ui().ProfileLoseText->text, "3");
    EXPECT_EQ(Ui().ProfileLevelText->text, "7");
    EXPECT_EQ(Ui().ProfileName->Text(), "") << "no name stored yet";

    game.Type("ProfileName", "Zoë");
    Ui().ProfileNameSave();
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYER NAME"), "Zoë");
    Ui().PhoneProfileBack();
    Ui().PhoneProfileButton();
    EXPECT_EQ(Ui().ProfileName->Text(), "Zoë");

    // Leaving through the back button saves too; an emptied name is stored empty.
    game.Type("ProfileName", "");
    engine::Button* back = nullptr;
    for (engine::Transform* child : Ui().PhoneProfilePanel->transform().Children())
        if (child->gameObject().Name() == "BackButton") back = child->gameObject().GetComponent<engine::Button>();
    ASSERT_TRUE(back && back->Click());
    EXPECT_FALSE(Ui().PhoneProfilePanel->ActiveSelf());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("PLAYER NAME"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYER NAME"), "");
}

TEST_F(Phone, ThePromotionPromptShowsOnEverySecondCheckUntilFollowed) {
    std::vector<int> stored;
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) {
        Ui().PromotionAdsPanel->SetActive(false);
        Ui().PromotionAdsCheck();
        stored.push_back(Int("CLICKED PROMOTION ADS"));
        shown.push_back(Ui().PromotionAdsPanel->ActiveSelf());
        EXPECT_EQ(Ui().PromotionAdsClick, stored.back());
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));

    Ui().CrossPromotionAdsButton();
    for (int i = 0; i < 3; ++i) {
        Ui().PromotionAdsPanel->SetActive(false);
        Ui().PromotionAdsCheck();
        EXPECT_FALSE(Ui().PromotionAdsPanel->ActiveSelf());
        EXPECT_EQ(Int("CLICKED PROMOTION ADS"), 100);
    }

    Ui().RateUs();
    EXPECT_EQ(Int("RATE COUNT"), 100);
    EXPECT_EQ(Ui().rateUsCount, 100);
}

// No address is built in: with none configured every link button is hidden; one configured
// shows its button alone.
TEST(PhoneLinksTest, OnlyLinksWithAnAddressShowTheirButtons) {
    TestProfile profile;
    const char* buttons[] = {"RateUsButton", "CrossPromotionAdsButton", "SecondGameLinkButton", "PrivacyPolicyButton",
                             "YoutubeLinkButton", "InstaLinkButton", "DiscordLinkButton"};
    {
        SceneHarness game;
        game.Load(1);
        for (const char* name : buttons) EXPECT_FALSE(game.Find(name)->ActiveSelf()) << name;
    }
    TempFolder folder;
    std::ofstream(folder.Path() / "links.json") << R"({"privacyPolicy": "https://example.org/privacy"})";
    PhoneLinks::Configured() = PhoneLinks::Read(folder.Path() / "links.json");
    {
        SceneHarness game;
        game.Load(1);
        for (const char* name : buttons)
            EXPECT_EQ(game.Find(name)->ActiveSelf(), std::string(name) == "PrivacyPolicyButton") << name;
    }
    PhoneLinks::Configured() = {};

    // A damaged file gives no address at all.
    std::ofstream(folder.Path() / "bad.json") << R"({"privacyPolicy": 3, "store": "https://example.org"})";
    EXPECT_EQ(PhoneLinks::Read(folder.Path() / "bad.json").store, "");
}
