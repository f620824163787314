/*
 * Fills one mission list entry from its race point when it is enabled, and on a press moves the
 * player to that point and puts the phone away. The entry's number comes from its place among its
 * siblings, so it is set even without a mission.
 */
#include "game/missions/MissionButton.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RacePointShared.h"
#include "game/ui/GameUiController.h"

#include <string>

using namespace racepoint;

void MissionButton::OnEnable() {
    SetText(MissionIndexText, std::to_string(transform().GetSiblingIndex() + 1));
    if (!MissionInfo) return;
    EnterDescription();
    SetText(MissionRewardText, std::to_string(MissionInfo->Reward));
    if (MissionModeImage) ShowModeIcon(*MissionModeImage, *MissionInfo);
    const engine::GameObject* badge = MissionInfo->MapIconIsNew.get();
    // The point's "new" badge doubles as the record of a win: a missing or inactive badge shows
    // the mark.
    Show(CompleteImage.get(), !(badge && badge->ActiveSelf()));
}

void ShowModeIcon(engine::Image& image, const RacePoint& point) {
    // The load only tests that the picture exists; the image is given the sprite's name, not the
    // texture.
    if (engine::AssetRegistry::Default().LoadTextureOrNull(point.RaceModeSprite)) image.sprite = point.RaceModeSprite;
}

void MissionButton::EnterDescription() {
    const char* title = MissionInfo ? RacePoint::TitleWord(MissionInfo->RacePointMode) : "";
    if (*title != '\0') SetText(MissionModeText, Word(title));
}

void MissionButton::GoRacePoint() {
    GameUiController* ui = GameUiController::instance.get();
    if (!ui || !MissionInfo) return;
    // Asked before anything moves, so a refused press leaves the player and the phone as they
    // were.
    if (ui->RefuseTravel()) {
        ui->ClickSound();
        return;
    }
    if (GameControl::instance) GameControl::instance->SpawnPlayer(MissionInfo->transform());
    ui->PhoneMissionBack();
    ui->PhoneCloseButton();
}
