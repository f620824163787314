// The phone's messages: the persisted dialogue sequence, the screen's entry, the ringing
// notification while the player drives freely, and the free first car of the introduction.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/garage/GarageController.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/ui/MessagesControl.h"

#include <string>

using engine::PlayerPrefs;

namespace {

// Decides which phone conversation is current and when it is announced. The current number and one
// read flag per dialogue live in PlayerPrefs, while DialogueTimer and NotificationCloseTimer hold
// the waiting times in memory. DialogueFrame counts these down and calls OpenMessagesNotification,
// which moves the sequence on before it rings; accepting leads through OpenMessagesDialogue to the
// messages screen and sets the read flag. Code that shows a thread must call CurrentDialogue after
// any call to NextDialogueOpen, since that may change the stored number.
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// One stored flag per dialogue number; 1 means read, and that is the value NextDialogueOpen needs
// to move past it.
std::string OpenedKey(int dialogue) { return ProfileKeys::DialogueIsComplete + std::to_string(dialogue); }

void ShowContact(const MessagesControl* thread, engine::Label* name, engine::Image* picture) {
    if (!thread) return;
    if (name) name->text = Vantrel::LocalizeManager::Instance().Convert(thread->ContactName);
    if (picture) picture->sprite = thread->ContactPicture;
}

// Seconds until the next notification: after a read dialogue, after a dismissed one.
constexpr float kAfterOpened = 120;
constexpr float kAfterDismissed = 50;
// A notification left unanswered this long counts as dismissed.
constexpr float kNotificationSeconds = 10;

} // namespace

void GameUiController::PhoneMessagesButton() {
    Show(PhoneMainMenuPanel.get(), false);
    Show(PhoneMessagesPanel.get(), true);
    ClickSound();
    // The introduction is left behind once the first run is over.
    if (PlayerPrefs::HasKey(ProfileKeys::FirstOpen) && PlayerPrefs::GetInt(ProfileKeys::Dialogue) == 0) {
        // NextDialogueOpen leaves a dialogue before the last only if it is marked read, so the
        // flag is set first. The stored number then goes from 0 to 1.
        PlayerPrefs::SetInt(OpenedKey(0), 1);
        NextDialogueOpen();
    }
    // With no thread chosen yet, the stored one is marked read and shown. Otherwise the thread
    // already chosen stays, and just its contact is filled in again.
    if (!TempDialoguePanel) {
        PlayerPrefs::SetInt(OpenedKey(PlayerPrefs::GetInt(ProfileKeys::Dialogue)), 1);
        if (MessagesControl* thread = CurrentDialogue()) {
            TempDialoguePanel = &thread->gameObject();
            TempDialoguePanel->SetActive(true);
        }
        DialogueTimer = kAfterOpened;
    }
    if (TempDialoguePanel)
        ShowContact(TempDialoguePanel->GetComponent<MessagesControl>(), PhoneContactName.get(), PhoneContactPicture.get());
    if (LanguageScript) LanguageScript->ChangeTextLanguage();
}

// Returns null when the stored number is outside the list or its slot is empty, so callers test
// the result.
MessagesControl* GameUiController::CurrentDialogue() const {
    const int d = PlayerPrefs::GetInt(ProfileKeys::Dialogue);
    return d >= 0 && d < static_cast<int>(DialoguePanels.size()) ? DialoguePanels[d].get() : nullptr;
}

void GameUiController::PhoneMessagesBack() {
    Show(PhoneMainMenuPanel.get(), true);
    Show(PhoneMessagesPanel.get(), false);
    ClickSound();
}

// Dialogue 0 plays once; 1 and up cycle, the last advancing to 1 whether read or not. A stored
// number outside the list (an edited save) counts as the last.
void GameUiController::NextDialogueOpen() {
    // With four panels, dialogue 1 moves on to 2 if its flag is 1 and otherwise stays, so an
    // unread thread is announced again. From 3 the number returns to 1.
    const int d = PlayerPrefs::GetInt(ProfileKeys::Dialogue);
    const int n = static_cast<int>(DialoguePanels.size());
    if (d >= 0 && d < n - 1) {
        if (PlayerPrefs::GetInt(OpenedKey(d)) == 1) PlayerPrefs::SetInt(ProfileKeys::Dialogue, d + 1);
        return;
    }
    // Without this reset the flags of the previous round would still be 1, and the next round
    // would move past threads the player had not read. Dialogue 0 keeps its flag.
    for (int i = 1; i < n; ++i) PlayerPrefs::SetInt(OpenedKey(i), 0);
    PlayerPrefs::SetInt(ProfileKeys::Dialogue, 1);
}

void GameUiController::OpenMessagesDialogue() {
    PhoneOpenButton();
    PhoneMessagesButton();
    // PhoneMessagesButton may have left an earlier thread visible, so the whole list is hidden
    // before the current one is shown.
    for (auto& thread : DialoguePanels)
        if (thread) thread->gameObject().SetActive(false);
    if (MessagesControl* thread = CurrentDialogue()) {
        TempDialoguePanel = &thread->gameObject();
        TempDialoguePanel->SetActive(true);
        ShowContact(thread, PhoneContactName.get(), PhoneContactPicture.get());
    }
}

void GameUiController::OpenMessagesNotification() {
    // Resetting the timer here keeps DialogueFrame from ringing again on the next frame. If nobody
    // answers, NotificationNo later shortens the wait to 50 seconds.
    DialogueTimer = kAfterOpened;
    NextDialogueOpen();
    Show(NotificationPanel.get(), true);
    if (GameMainAudioSources && PhoneRingstone) GameMainAudioSources->PlayOneShot(PhoneRingstone);
    if (const MessagesControl* thread = CurrentDialogue()) {
        if (NotificationText) NotificationText->text = Vantrel::LocalizeManager::Instance().Convert(thread->NotificationText);
        ShowContact(thread, NotificationContactName.get(), NotificationContactPicture.get());
    }
    NotificationCloseTimer = kNotificationSeconds;
}

void GameUiController::NotificationYes() {
    DialogueTimer = kAfterOpened;
    Show(NotificationPanel.get(), false);
    OpenMessagesDialogue();
    // The flag is set after opening because PhoneMessagesButton may have moved the number from 0
    // to 1, and the thread now on screen is the one to mark.
    PlayerPrefs::SetInt(OpenedKey(PlayerPrefs::GetInt(ProfileKeys::Dialogue)), 1);
}

void GameUiController::NotificationNo() {
    DialogueTimer = kAfterDismissed;
    Show(NotificationPanel.get(), false);
}

void GameUiController::MessagesFirstCarSelectButton(int CarCode) {
    PhoneMessagesBack();
    PhoneCloseButton();
    OpenGarage();
    if (GarageController* garage = GarageController::instance.get()) {
        if (CarCode == 1) garage->CarChange(false);
        // The price is cleared after the car change and right before the purchase, so the selected
        // car is bought for 0.
        garage->SelectedCarPrice = 0;
        garage->CarBuyButton();
    }
    for (auto& button : FirstCarButtons)
        if (button) button->interactable = false;
}

void GameUiController::DialogueFrame(float dt) {
    const GameControl* control = GameControl::instance.get();
    // A missing GameControl counts as no mission. Neither timer runs down during a race, with the
    // phone open or in the garage; a notification still showing then is dismissed.
    const bool freeRoaming = !(control && (control->CurrentRacePoint || control->OnRace)) &&
                             !(PhonePanel && PhonePanel->ActiveSelf()) && !IsPlayerInGarage;
    if (NotificationPanel && NotificationPanel->ActiveSelf()) {
        if (!freeRoaming) {
            NotificationNo();
            NotificationCloseTimer = 0;
        } else if (NotificationCloseTimer < 0) {
            NotificationNo();
        } else {
            NotificationCloseTimer -= dt;
        }
        // Moving the slider without notifying keeps its change listeners from taking the countdown
        // for player input.
        if (NotificationReadTimerSlider) NotificationReadTimerSlider->SetValueWithoutNotify(NotificationCloseTimer);
    }
    if (freeRoaming) {
        if (DialogueTimer < 0) OpenMessagesNotification();
        else DialogueTimer -= dt;
    }
}
