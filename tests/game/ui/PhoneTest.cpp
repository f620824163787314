// The phone on the real main scene: its screens, the map and travel, the mission list, the
// profile, the prompts and the links.
#include "engine/assets/ObjectTree.h"
#include "engine/core/Time.h"
#include "engine/core/WorldOrigin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionButton.h"
#include "game/missions/RacePoint.h"
#include "game/scene/PhoneMissions.h"
#include "game/ui/PhoneLinks.h"
#include "game/world/PoliceCarControl.h"
#include "support/MainSceneTest.h"
#include "support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using Phone = MainSceneTest;

// One row of the table below. The pointers to members belong to no object until they are applied
// to Ui() with .*, so a single loop body can open, check and close five different panels.
struct Screen {
    const char* app;                   // the main menu's button
    engine::Ref<engine::GameObject> GameUiController::*panel;
    void (GameUiController::*back)();
};

} // namespace

// Each round has to end on the main menu, because the next round presses an app button there. A
// screen whose back handler fails would therefore also upset the rounds after it.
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
        // Opening is checked with ActiveInHierarchy, which also needs every parent to be active.
        // Closing is checked with ActiveSelf, so a panel merely hidden by its parent would not
        // pass as closed.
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
    // The same key has to act on the current state: the first stroke finds the phone closed and
    // opens it, the second finds it open and closes it.
    game.KeyStroke(engine::Key::Tab);
    EXPECT_FALSE(Ui().PhonePanel->ActiveSelf());
}

TEST_F(Phone, TheMapOpensCentredOnTheCar) {
    struct Case {
        engine::Vec3 car;
        engine::Vec2 content;
    };
    // The content moves against the car, offset by (-1000, 1000). For a car at x 250, z -400 that
    // gives -1000 - 250 = -1250 and 1000 + 400 = 1400.
    const Case cases[] = {{{0, 3, 0}, {-1000, 1000}}, {{250, 3, -400}, {-1250, 1400}}};
    for (const Case& c : cases) {
        // The cases are in city units, while a transform holds scene units that change when the
        // world is re-centred, hence the conversion.
        Car().transform().SetPosition(engine::WorldOrigin::FromCity(c.car));
        Ui().PhoneMapButton();
        EXPECT_EQ(Ui().PhoneMapContent->AnchoredPosition(), c.content);
        Ui().PhoneMapBack();
        // The car moves 10 units on both axes between the two ways of opening the map. A position
        // left over from the first opening would then fail: the first case must now give (-1010,
        // 990).
        Car().transform().SetPosition(engine::WorldOrigin::FromCity(c.car + engine::Vec3(10, 0, 10)));
        Ui().MapBigPanelOpenClose(true);
        EXPECT_EQ(Ui().PhoneMapContent->AnchoredPosition(), c.content - engine::Vec2(10, 10));
        Ui().MapBigPanelOpenClose(false);
    }
}

TEST_F(Phone, TravelFromTheMapIsRefusedDuringAMissionAndConfirmedOtherwise) {
    engine::GameObject *downtown = nullptr, *garage = nullptr;
    // The markers are taken from this parent's direct children, so an object elsewhere in the
    // scene with the same name cannot be picked up. The map's button for a marker is called
    // "Destination " plus the marker's name.
    for (engine::Transform* marker : game.Find("Map Destinations")->transform().Children()) {
        if (marker->gameObject().Name() == "Downtown") downtown = &marker->gameObject();
        if (marker->gameObject().Name() == "Garage") garage = &marker->gameObject();
    }
    ASSERT_TRUE(downtown && garage) << "the city's map destinations";
    Car().transform().SetPosition(engine::WorldOrigin::FromCity(engine::Vec3(0, 3, 0))); // both in the map's view
    Ui().PhoneOpenButton();
    Ui().PhoneMapButton();
    // The start is captured here, when the lambda is made, and later calls measure from it. Both
    // ends are in city units, so a re-centring does not count as movement, and height is left out,
    // so neither does settling onto the ground.
    auto moved = [&, start = engine::WorldOrigin::ToCity(Car().transform().Position())] {
        const engine::Vec3 at = engine::WorldOrigin::ToCity(Car().transform().Position());
        return glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(start.x, start.z));
    };

    // The flag alone stands for a running mission. It has to be cleared before the next presses,
    // or they would be refused as well.
    Control().OnRace = true;
    ASSERT_TRUE(game.Press("Destination Garage"));
    EXPECT_TRUE(Ui().MapNavigationFailedPanel->ActiveSelf());
    EXPECT_FALSE(Ui().MapNavigatorOkPanel->ActiveSelf());
    EXPECT_EQ(Ui().TempNavigationTarget.get(), garage) << "the target is replaced all the same";
    // The two steps bracket the three seconds the refusal stays up: still shown at 2.9 s, gone at
    // 3.1 s.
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

    // Declining closed the question, so the destination has to be pressed again before there is a
    // YesButton to press.
    ASSERT_TRUE(game.Press("Destination Downtown"));
    EXPECT_EQ(Ui().TempNavigationTarget.get(), downtown);
    ASSERT_TRUE(game.Press("YesButton"));
    // Both positions are read at the same moment in scene units, so they can be compared without
    // converting to the city.
    const engine::Vec3 at = Car().transform().Position(), there = downtown->transform().Position();
    EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(there.x, there.z)), 0.5f) << "the car is there";
    EXPECT_FALSE(Ui().PhonePanel->ActiveSelf());
    EXPECT_FALSE(Ui().PhoneMapPanel->ActiveSelf());
    EXPECT_TRUE(Ui().PhoneMainMenuPanel->ActiveSelf()) << "the phone opens on its menu next time";
}

// Mission points of a tree of our own, as the city's content has them: a container, a branch,
// each point with its marker and its "new" badge.
engine::GameObject& MissionTree(const std::vector<std::pair<const char*, int>>& points) {
    // The text is left open inside the branch's child array. The points are appended there, and
    // the closing brackets are added when it is parsed.
    std::string json = R"({"name": "Test Points", "children": [{"name": "Branch", "children": [)";
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const auto [mode, raceId] = points[static_cast<std::size_t>(i)];
        // Place and reward follow from the index: point 2 lies at (400, 0, -300) and pays 300. The
        // comma goes before every point but the first, as JSON allows none after the last.
        json += std::string(i ? "," : "") + R"({"name": "Point )" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(200 * i) + R"(, 0, )" + std::to_string(-150 * i) + R"(],
            "RacePoint": {"RacePointMode": ")" + mode + R"(", "RaceId": )" + std::to_string(raceId) + R"(,
                "Reward": )" + std::to_string(100 * (i + 1)) + R"(, "RaceModeSprite": "NoSuchPicture", "MapIconIsNew": "Badge"},
            "children": [{"name": "Marker"}, {"name": "Badge", "active": false}]})";
    }
    engine::GameObject& tree = *engine::ObjectTree::Build(engine::Json::parse(json + "]}]}"), "points.json");
    tree.transform().SetPosition(engine::WorldOrigin::FromCity(engine::Vec3(0.0f))); // the positions are the city's
    return tree;
}

TEST_F(Phone, TheMissionListShowsEveryPointWithItsWonMarkAndTakesTheCarThere) {
    // The city's own points are all listed, in their order.
    const std::vector<RacePoint*> shipped = Control().RacePointParent->GetComponentsInChildren<RacePoint>(true);
    ASSERT_FALSE(shipped.empty());
    // Entries and pins are numbered from 1 and the vector from 0, so "Mission 1" must hold
    // shipped[0]. Comparing pointers shows that the entry refers to that very point, not to one
    // like it.
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        auto* entry = game.Find<MissionButton>("Mission " + std::to_string(i + 1));
        ASSERT_TRUE(entry && game.Find("Mission Pin " + std::to_string(i + 1))) << i;
        EXPECT_EQ(entry->MissionInfo.get(), shipped[i]);
    }

    // A win is stored under the race id as text, so this marks only the first test point. It has
    // to be set before the tree is built, because the points read it when they start up.
    engine::PlayerPrefs::SetInt("5101", 1); // won
    const std::vector<std::pair<const char*, int>> points = {{"Sprint", 5101},  {"Radar", 5102},  {"DriftFree", 5103},
                                                             {"MotorcycleStunt", 5104}, {"Sprint", 5105}, {"Sprint", 5106},
                                                             {"Sprint", 5107}, {"Sprint", 5108}};
    engine::GameObject& tree = MissionTree(points);
    // The won mark in the list depends on the badges, so the points need this frame before the
    // list is built from them.
    game.Step(); // the points start up: badges
    AddPhoneMissions(*Ui().PhonePanel, &tree);
    game.Step();
    Car().transform().SetPosition(engine::Vec3(0, 3, 0));
    Ui().PhoneOpenButton();
    ASSERT_TRUE(game.Press("MissionsButton"));

    struct Row {
        const char* title; // English
        bool won;
    };
    // Five of the eight points are enough: one of each mode, then a second sprint. That one has
    // the first one's title but its own id, 5105, and must not share its won mark.
    const Row rows[] = {{"STREET RACE", true}, {"SPEED TRAP", true} /* a trap has no badge */, {"DRIFT KING", false},
                        {"", false} /* no title word */, {"STREET RACE", false}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        auto* entry = game.Find<MissionButton>("Mission " + std::to_string(i + 1));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->MissionIndexText->text, std::to_string(i + 1));
        EXPECT_EQ(entry->MissionModeText->text, rows[i].title);
        EXPECT_EQ(entry->MissionRewardText->text, std::to_string(100 * (i + 1)));
        EXPECT_EQ(entry->CompleteImage->ActiveSelf(), rows[i].won);
        EXPECT_EQ(entry->MissionModeImage->sprite, "UI/Icons/Flag") << "an unpainted mode keeps the layout's icon";
    }
    EXPECT_EQ(game.Find("Mission 9"), nullptr) << "one entry a point";

    // Refused while a mission is prepared or the police chase the car; the phone stays open.
    RacePoint& last = *tree.GetComponentsInChildren<RacePoint>().back();
    auto moved = [&, start = engine::WorldOrigin::ToCity(Car().transform().Position())] {
        const engine::Vec3 at = engine::WorldOrigin::ToCity(Car().transform().Position());
        return glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(start.x, start.z));
    };
    engine::GameObject& police = PoliceCarControl::instance->gameObject();
    // Each reason for refusal is tried alone, the prepared mission first and then the pursuit.
    // Both are cleared at the end of a round, and the wait outlasts the three-second message, so
    // the second round cannot pass on the first one's panel.
    for (bool pursuit : {false, true}) {
        SCOPED_TRACE(pursuit);
        if (pursuit) police.SetActive(true);
        else Control().CurrentRacePoint = &last;
        ASSERT_TRUE(game.ScrollTo("Mission 8"));
        ASSERT_TRUE(game.Press("Mission 8"));
        EXPECT_TRUE(Ui().MapNavigationFailedPanel->ActiveSelf());
        EXPECT_TRUE(Ui().PhoneMissionPanel->ActiveInHierarchy());
        EXPECT_LT(moved(), 1.0f);
        Control().CurrentRacePoint = nullptr;
        police.SetActive(false);
        game.StepSeconds(3.1f);
    }

    // Otherwise straight into the point's volume, the phone closed.
    ASSERT_TRUE(game.Press("Mission 8"));
    const engine::Vec3 at = Car().transform().Position(), there = last.transform().Position();
    EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(there.x, there.z)), 0.5f);
    EXPECT_FALSE(Ui().PhonePanel->ActiveSelf());
    EXPECT_FALSE(Ui().PhoneMissionPanel->ActiveSelf());
    EXPECT_TRUE(Ui().PhoneMainMenuPanel->ActiveSelf());

    // Each point has its pin on the phone's map, which offers travel there.
    auto* pin = game.Find<engine::RectTransform>("Mission Pin 3");
    ASSERT_NE(pin, nullptr);
    // Pin 3 is point 2, at city x 400, z -300. Measured from the map's middle at 1000, that is
    // 1000 + 400 = 1400 and 1000 - 300 = 700.
    EXPECT_EQ(pin->AnchoredPosition(), engine::Vec2(1400, 700));
    // The car is put on the point itself, because the map opens centred on the car and the pin
    // then lies in view to be pressed.
    Car().transform().SetPosition(engine::WorldOrigin::FromCity(engine::Vec3(400, 3, -300)));
    Ui().PhoneOpenButton();
    Ui().PhoneMapButton();
    ASSERT_TRUE(game.Press("Mission Pin 3"));
    EXPECT_TRUE(Ui().MapNavigatorOkPanel->ActiveSelf());
    EXPECT_EQ(Ui().TempNavigationTarget.get(), &tree.GetComponentsInChildren<RacePoint>()[2]->gameObject());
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

    // The name has a letter outside ASCII, so typing, storing and reading back must all keep its
    // bytes whole.
    game.Type("ProfileName", "Zoë");
    Ui().ProfileNameSave();
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYER NAME"), "Zoë");
    Ui().PhoneProfileBack();
    Ui().PhoneProfileButton();
    EXPECT_EQ(Ui().ProfileName->Text(), "Zoë");

    // Leaving through the back button saves too; an emptied name is stored empty.
    game.Type("ProfileName", "");
    // The button is looked for among this panel's own children, since a search of the scene by
    // such a general name could find another screen's.
    engine::Button* back = nullptr;
    for (engine::Transform* child : Ui().PhoneProfilePanel->transform().Children())
        if (child->gameObject().Name() == "BackButton") back = child->gameObject().GetComponent<engine::Button>();
    ASSERT_TRUE(back && back->Click());
    EXPECT_FALSE(Ui().PhoneProfilePanel->ActiveSelf());
    // The key is checked as well as the value, because an empty text alone would not tell a stored
    // empty name from one that was never stored.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("PLAYER NAME"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYER NAME"), "");
}

TEST_F(Phone, ThePromotionPromptShowsOnEverySecondCheckUntilFollowed) {
    std::vector<int> stored;
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) {
        // The panel is hidden before each check, so finding it shown can only come from that
        // check.
        Ui().PromotionAdsPanel->SetActive(false);
        Ui().PromotionAdsCheck();
        stored.push_back(Int("CLICKED PROMOTION ADS"));
        shown.push_back(Ui().PromotionAdsPanel->ActiveSelf());
        EXPECT_EQ(Ui().PromotionAdsClick, stored.back());
    }
    // The stored value flips between 0 and 1, and the prompt comes with the flip back to 0: the
    // first check stores 1 and stays silent, the second stores 0 and shows it.
    EXPECT_EQ(stored, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));

    // Following the link stores 100, which takes the value out of the flipping. Later checks leave
    // it as it is and show nothing.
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
        // Each scene has its own block, so the first harness is gone before the second one loads.
        // The profile is declared outside and outlives both.
        SceneHarness game;
        game.Load(1);
        for (const char* name : buttons) EXPECT_FALSE(game.Find(name)->ActiveSelf()) << name;
    }
    TempFolder folder;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(folder.Path() / "links.json") << R"({"privacyPolicy": "https://example.org/privacy"})";
    // The configuration is shared state behind a reference. It has to be filled before the scene
    // loads, and emptied afterwards so that later tests in this process do not inherit the
    // address.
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
    // The store entry is a proper text, yet it is dropped because the entry beside it is a number.
    // One bad value discards the whole file, not just its own link.
    EXPECT_EQ(PhoneLinks::Read(folder.Path() / "bad.json").store, "");
}
