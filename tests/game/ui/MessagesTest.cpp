// The phone's messages on the real main scene: a thread's reveal, the persisted dialogue order and
// the notification that rings while the player drives freely.
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/LocalizeManager.h"
#include "game/ui/MessagesControl.h"
#include "support/MainSceneTest.h"

#include <string>

namespace {

constexpr int kLast = 8; // the scene's last dialogue

// A profile past its first run, on dialogue `current`.
class Messages : public ::testing::Test {
protected:
    void Start(int current) {
        engine::PlayerPrefs::SetInt("FIRST OPEN 1", 1);
        engine::PlayerPrefs::SetInt("DIALOGUE", current);
        game.Load(1);
        ASSERT_TRUE(GameUiController::instance);
        ASSERT_EQ(Ui().DialoguePanels.size(), static_cast<size_t>(kLast + 1)) << "the dialogues of the scene";
        game.Step();
    }
    GameUiController& Ui() { return *GameUiController::instance; }
    MessagesControl& Thread(int d) { return *Ui().DialoguePanels[static_cast<size_t>(d)]; }
    static int Int(const std::string& key) { return engine::PlayerPrefs::GetInt(key); }
    static void SetInt(const std::string& key, int v) { engine::PlayerPrefs::SetInt(key, v); }
    static std::string Opened(int d) { return "DIALOGUE IS COMPLETE" + std::to_string(d); }

    TestProfile profile;
    SceneHarness game;
};

} // namespace

TEST_F(Messages, BubblesComeEveryThreeSecondsOrAtATapAndGrowOpen) {
    Start(1);
    Ui().PhoneOpenButton();
    Ui().PhoneMessagesButton();
    MessagesControl& thread = Thread(1);
    ASSERT_EQ(Ui().TempDialoguePanel.get(), &thread.gameObject());
    EXPECT_EQ(Int(Opened(1)), 1);
    game.Step();
    EXPECT_EQ(thread.OpenedBox, -1);
    for (auto& box : thread.MessageBoxes) EXPECT_FALSE(box->gameObject().ActiveSelf());

    // The first a second after the thread shows, then one every 3 s.
    game.StepSeconds(0.9f);
    EXPECT_EQ(thread.OpenedBox, -1);
    game.StepSeconds(0.2f);
    EXPECT_EQ(thread.OpenedBox, 0);
    EXPECT_TRUE(thread.LisaWriting) << "the contact's bubble";
    EXPECT_TRUE(Ui().PhoneMessagesTextBoxYou->ActiveSelf());
    const float full = thread.TempBoxFirstSize.y;
    EXPECT_LT(thread.MessageBoxes[0]->SizeDelta().y, full) << "growing";
    game.StepSeconds(1.0f);
    EXPECT_GT(thread.MessageBoxes[0]->SizeDelta().y, full - 1) << "grown";
    EXPECT_FLOAT_EQ(thread.MessagePanel->SizeDelta().y, 892.29f);
    game.StepSeconds(1.9f);
    EXPECT_EQ(thread.OpenedBox, 0);
    game.StepSeconds(0.2f);
    EXPECT_EQ(thread.OpenedBox, 1);
    EXPECT_FALSE(thread.LisaWriting) << "the player's bubble";

    // A tap shows the next at once and restarts the 3 s.
    game.StepSeconds(1.0f);
    game.TapAt(engine::UiSystem::Of(engine::Engine::Current()).ScreenSize() * 0.5f); // on the chat
    EXPECT_EQ(thread.OpenedBox, 2);
    game.StepSeconds(2.8f);
    EXPECT_EQ(thread.OpenedBox, 2);
    EXPECT_FALSE(thread.MessagesBackButton->ActiveSelf()) << "hidden until the last bubble";
    // Past 500 units of bubbles the content grows with the thread.
    EXPECT_FLOAT_EQ(thread.MessagePanel->SizeDelta().y, thread.OpenedBoxTotalSize + 400);
    EXPECT_FLOAT_EQ(thread.MessagePanel->AnchoredPosition().y, thread.OpenedBoxTotalSize + 400);
    game.StepSeconds(0.4f);
    EXPECT_EQ(thread.OpenedBox, 3);
    game.Step();
    EXPECT_TRUE(thread.MessagesBackButton->ActiveSelf());
    game.StepSeconds(4.0f);
    EXPECT_EQ(thread.OpenedBox, 3) << "nothing past the last";
}

TEST_F(Messages, TheDialoguesGoOnInOrderAcrossRestartsAndCycleAfterTheLast) {
    Start(1);
    SetInt(Opened(0), 1);
    struct Case {
        int current;
        bool opened;
        int next;
        const char* from; // the announced one's contact, in English
    };
    // An unread one is announced again; the last goes back to 1 read or not.
    const Case cases[] = {{1, true, 2, "MIA"},   {2, false, 2, "MIA"},          {2, true, 3, "MIA"},
                          {3, true, 4, "LEO"},   {kLast - 1, true, kLast, "REX"}, {kLast, false, 1, "MIA"},
                          {kLast, true, 1, "MIA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dialogue " + std::to_string(c.current));
        SetInt("DIALOGUE", c.current);
        SetInt(Opened(1), 1);
        SetInt(Opened(c.current), c.opened ? 1 : 0);
        Ui().OpenMessagesNotification();
        EXPECT_EQ(Int("DIALOGUE"), c.next);
        EXPECT_EQ(Ui().NotificationText->text,
                  Vantrel::LocalizeManager::Instance().Convert("DIALOGUE " + std::to_string(c.next) + " LINE 1"));
        EXPECT_EQ(Ui().NotificationContactName->text, c.from);
        if (c.current == kLast) {
            for (int d = 1; d <= kLast; ++d) EXPECT_EQ(Int(Opened(d)), 0) << d;
        }
        EXPECT_EQ(Int(Opened(0)), 1) << "the introduction is never cleared";
        Ui().NotificationNo();
    }

    // Read on the phone, dialogue 2 is followed by 3 after a restart.
    SetInt("DIALOGUE", 2);
    SetInt(Opened(2), 0);
    Ui().PhoneOpenButton();
    Ui().PhoneMessagesButton();
    EXPECT_EQ(Ui().TempDialoguePanel.get(), &Thread(2).gameObject());
    profile.Reopen();
    game.Load(1);
    game.Step();
    EXPECT_EQ(Int(Opened(2)), 1);
    Ui().OpenMessagesNotification();
    EXPECT_EQ(Int("DIALOGUE"), 3);

    // Accepted, the announced thread opens under its own contact.
    SetInt("DIALOGUE", kLast - 1);
    SetInt(Opened(kLast - 1), 1);
    Ui().OpenMessagesNotification();
    Ui().NotificationYes();
    EXPECT_EQ(Ui().TempDialoguePanel.get(), &Thread(kLast).gameObject());
    EXPECT_EQ(Ui().PhoneContactName->text, "REX");
    EXPECT_EQ(Ui().PhoneContactPicture->sprite, "UI/Contacts/Rex");
    EXPECT_EQ(Ui().NotificationContactPicture->sprite, "UI/Contacts/Rex");
}

TEST_F(Messages, TheNotificationRingsWhileDrivingFreelyAndClosesItself) {
    Start(1);
    Ui().DialogueTimer = 1;
    game.StepSeconds(1.2f);
    ASSERT_TRUE(Ui().NotificationPanel->ActiveSelf());
    EXPECT_NEAR(Ui().DialogueTimer, 120, 0.5f);
    // Left alone it closes after 10 s, and the next comes 50 s later.
    game.StepSeconds(9.8f);
    EXPECT_TRUE(Ui().NotificationPanel->ActiveSelf());
    EXPECT_LT(Ui().NotificationReadTimerSlider->Value(), 0.5f);
    game.StepSeconds(0.4f);
    EXPECT_FALSE(Ui().NotificationPanel->ActiveSelf());
    EXPECT_NEAR(Ui().DialogueTimer, 50, 0.5f);

    // The countdown waits while the phone is open or a mission runs.
    Ui().PhoneOpenButton();
    const float waiting = Ui().DialogueTimer;
    game.StepSeconds(2);
    EXPECT_EQ(Ui().DialogueTimer, waiting);
    Ui().PhoneCloseButton();

    // A mission starting while it rings dismisses it at once: again 50 s.
    Ui().DialogueTimer = 0.1f;
    game.StepSeconds(0.3f);
    ASSERT_TRUE(Ui().NotificationPanel->ActiveSelf());
    GameControl::instance->OnRace = true;
    game.Step();
    EXPECT_FALSE(Ui().NotificationPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(Ui().DialogueTimer, 50);
    game.StepSeconds(2);
    EXPECT_FLOAT_EQ(Ui().DialogueTimer, 50);
    GameControl::instance->OnRace = false;

    // Accepting opens the dialogue on the phone and marks it read.
    Ui().DialogueTimer = 0.1f;
    game.StepSeconds(0.3f);
    ASSERT_TRUE(game.Press("NotificationYesButton"));
    EXPECT_FALSE(Ui().NotificationPanel->ActiveSelf());
    EXPECT_TRUE(Ui().PhoneMessagesPanel->ActiveInHierarchy());
    EXPECT_TRUE(Thread(Int("DIALOGUE")).gameObject().ActiveInHierarchy());
    EXPECT_EQ(Int(Opened(Int("DIALOGUE"))), 1);
    EXPECT_FLOAT_EQ(Ui().DialogueTimer, 120);
}
