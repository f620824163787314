// The phone's menus, the big map, travel from the map, the rate and promotion prompts and the
// link buttons.
#include "engine/core/GameObject.h"
#include "engine/core/WorldOrigin.h"
#include "engine/platform/OpenUrl.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/UIFillDropdown.h"
#include "game/missions/GameControl.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"
#include "game/world/PoliceCarControl.h"

#include <string>

using engine::PlayerPrefs;

namespace {

// Switches the phone between its main menu and its sub-screens, and runs travel from the map. For
// travel, OpenNavigationFromMap keeps the target and asks for confirmation unless RefuseTravel
// objects; NavigatorOpenOk then moves the player and closes the phone. The rate and promotion
// prompts keep their counters both in PlayerPrefs and in members, and the two are written
// together. Opening a sub-screen hides the main menu and its Back handler restores it, so both
// must be changed in step.
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Seconds the refusal to travel stays up.
constexpr float kRefusalSeconds = 3.0f;

} // namespace

void GameUiController::PhoneOpenButton() {
    Show(PhonePanel.get(), true);
    ClickSound();
}

void GameUiController::PhoneCloseButton() {
    Show(PhonePanel.get(), false);
    ClickSound();
    RefreshBrakeHome();
}

void GameUiController::PhoneSettingsButton() {
    Show(PhoneMainMenuPanel.get(), false);
    Show(PhoneSettingsPanel.get(), true);
    ClickSound();
    // The stored number can be used as the button index here because quality and control store
    // exactly that. Sensitivity and brightness do not.
    TintButtons(QualityButtons, PlayerPrefs::GetInt(ProfileKeys::Quality));
    TintButtons(ControlButtons, PlayerPrefs::GetInt(ProfileKeys::Control));
}

void GameUiController::PhoneSettingsBack() {
    Show(PhoneMainMenuPanel.get(), true);
    Show(PhoneSettingsPanel.get(), false);
    RefreshBrakeHome();
    ClickSound();
    if (LanguageScript) LanguageScript->ChangeTextLanguage();
}

void GameUiController::PhoneMapButton() {
    Show(PhoneMainMenuPanel.get(), false);
    Show(PhoneMapPanel.get(), true);
    ClickSound();
    CentreMapOnCar();
}

void GameUiController::PhoneMapBack() {
    Show(PhoneMainMenuPanel.get(), true);
    Show(PhoneMapPanel.get(), false);
    ClickSound();
}

void GameUiController::PhoneMissionButton() {
    Show(PhoneMainMenuPanel.get(), false);
    Show(PhoneMissionPanel.get(), true);
    ClickSound();
}

void GameUiController::PhoneMissionBack() {
    Show(PhoneMainMenuPanel.get(), true);
    Show(PhoneMissionPanel.get(), false);
    ClickSound();
}

void GameUiController::PhoneProfileButton() {
    Show(PhoneMainMenuPanel.get(), false);
    Show(PhoneProfilePanel.get(), true);
    ClickSound();
    // The figures are read from the store on each opening, so results added since the last visit
    // show up.
    if (ProfileWinText) ProfileWinText->text = std::to_string(PlayerPrefs::GetInt(ProfileKeys::TotalWin));
    if (ProfileLoseText) ProfileLoseText->text = std::to_string(PlayerPrefs::GetInt(ProfileKeys::TotalLose));
    if (ProfileLevelText) ProfileLevelText->text = std::to_string(PlayerPrefs::GetInt(ProfileKeys::Level));
    // The field is filled from the store too, so a name typed but not passed through
    // ProfileNameSave is replaced on the next opening.
    if (ProfileName) ProfileName->SetText(PlayerPrefs::GetString(ProfileKeys::PlayerName));
}

void GameUiController::ProfileNameSave() {
    if (ProfileName) PlayerPrefs::SetString(ProfileKeys::PlayerName, ProfileName->Text());
}

void GameUiController::PhoneProfileBack() {
    Show(PhoneMainMenuPanel.get(), true);
    Show(PhoneProfilePanel.get(), false);
    ClickSound();
}

void GameUiController::MapBigPanelOpenClose(bool Status) {
    Show(MapBigPanel.get(), Status);
    // The big map and the game's own panel replace each other: one is shown exactly when the other
    // is hidden.
    Show(GameUiPanel.get(), !Status);
    ClickSound();
    CentreMapOnCar();
}

void GameUiController::CentreMapOnCar() {
    if (!PhoneMapContent || !PlayerCar) return;
    const engine::Vec3 car = engine::WorldOrigin::ToCity(PlayerCar->transform().Position());
    // The content slides against the car: 100 further along city x moves it 100 to the left, and
    // 100 further along z moves it 100 down. The origin offset enters with opposite signs on the
    // two axes.
    PhoneMapContent->SetAnchoredPosition(engine::Vec2(-kMapOrigin - car.x, kMapOrigin - car.z));
}

// Returns true when travel is refused, and has then already put up the refusal panel, so the
// caller just skips its own. An absent GameControl or PoliceCarControl is no obstacle.
bool GameUiController::RefuseTravel() {
    const GameControl* control = GameControl::instance.get();
    const PoliceCarControl* police = PoliceCarControl::instance.get();
    // Jumping away would leave a mission half run or shake off the police for free.
    if (!(control && (control->CurrentRacePoint || control->OnRace)) && !(police && police->Active())) return false;
    Show(MapNavigationFailedPanel.get(), true);
    // The method is named by a string, so renaming CloseMapNavigationFailedPanel means changing
    // this text as well; the compiler will not notice a mismatch.
    Invoke("CloseMapNavigationFailedPanel", kRefusalSeconds);
    return true;
}

void GameUiController::OpenNavigationFromMap(engine::GameObject& Target) {
    // The target is kept until the player answers the confirmation, since NavigatorOpenOk receives
    // just yes or no.
    TempNavigationTarget = &Target;
    if (!RefuseTravel()) Show(MapNavigatorOkPanel.get(), true);
    ClickSound();
}

void GameUiController::NavigatorOpenOk(bool NavigatorOpen) {
    Show(MapNavigatorOkPanel.get(), false);
    // A no closes the confirmation and leaves the map open for another choice.
    if (!NavigatorOpen) return;
    if (GameControl::instance && TempNavigationTarget) GameControl::instance->SpawnPlayer(TempNavigationTarget->transform());
    PhoneMapBack();
    // Leaving the messages screen as well brings back the main menu, so the phone does not reopen
    // on an old sub-screen.
    PhoneMessagesBack();
    PhoneCloseButton();
    ClickSound();
}

void GameUiController::CloseMapNavigationFailedPanel() { Show(MapNavigationFailedPanel.get(), false); }

void GameUiController::OpenLink(const std::string& address) {
    // A link without an address makes its button do nothing.
    if (!address.empty()) engine::OpenUrl(address);
}

// 100 is past the start-up rule's threshold: the prompt never comes back.
void GameUiController::RateUs() {
    PlayerPrefs::SetInt(ProfileKeys::RateCount, 100);
    rateUsCount = 100;
    OpenLink(Links.store);
}

void GameUiController::CrossPromotionAdsButton() {
    // 100 is above the limit of 9 in PromotionAdsCheck, which then returns before it shows
    // anything.
    PlayerPrefs::SetInt(ProfileKeys::ClickedPromotionAds, 100);
    PromotionAdsClick = 100;
    OpenLink(Links.promotedGame);
}

void GameUiController::SecondGameLink() { OpenLink(Links.secondGame); }
void GameUiController::PrivacyPolicy() { OpenLink(Links.privacyPolicy); }
void GameUiController::YoutubeLink() { OpenLink(Links.videoChannel); }
void GameUiController::InstaLink() { OpenLink(Links.photoProfile); }
void GameUiController::DiscordLink() { OpenLink(Links.chatInvite); }

// The prompt shows on every second check until the player has followed it.
void GameUiController::PromotionAdsCheck() {
    // The stored value alternates: a check that finds 0 stores 1 and shows nothing, and the next
    // finds 1, shows the panel and stores 0. A value from 2 to 9 climbs by one per check until it
    // reaches 10, where the prompt stops for good.
    const int v = PlayerPrefs::GetInt(ProfileKeys::ClickedPromotionAds);
    PromotionAdsClick = v;
    if (v > 9) return;
    if (v == 1) {
        Show(PromotionAdsPanel.get(), true);
        PlayerPrefs::SetInt(ProfileKeys::ClickedPromotionAds, 0);
        PromotionAdsClick = 0;
    } else {
        PlayerPrefs::SetInt(ProfileKeys::ClickedPromotionAds, v + 1);
        PromotionAdsClick = v + 1;
    }
}
