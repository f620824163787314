/*
 * Fills the fields of the game UI, the game control and the helicopters from scene objects and
 * sound files found by name. BIND turns a field into its own spelling as text, and the type of the
 * field picks the Bind overload: an object, a component, a list of components, a colour, a clip or
 * a list of clips. Objects are looked up through SceneParts, clips on disk through NamedSound. An
 * object field, colour or single clip whose source is absent keeps the value it had, so the trees
 * must be in the parts before these functions run.
 */
#include "game/scene/MainSceneHub.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/missions/GameControl.h"
#include "game/missions/HelicopterControl.h"
#include "game/missions/HelicopterPlayerControl.h"
#include "game/scene/RigidParts.h"
#include "game/scene/SceneParts.h"
#include "game/ui/GameUiController.h"
#include "game/ui/JoystickUI.h"
#include "game/ui/MessagesControl.h"

#include <filesystem>

// The name may hold a slash, which leads into a subfolder: "X/0" looks for
// resources/Sounds/X/0.wav. The clip list below reads its numbered files this way.
std::shared_ptr<engine::AudioClip> NamedSound(const std::string& name) {
    const std::filesystem::path file = engine::AssetRegistry::Default().Root() / "resources" / "Sounds" / (name + ".wav");
    // The file is looked for first, so an absent sound is an ordinary null result that callers can
    // test, and Load is called only for a path that exists.
    return std::filesystem::exists(file) ? engine::AudioClip::Load(file) : nullptr;
}

namespace {

using engine::GameObject;
using engine::Ref;

// A name that is not found leaves the field alone, so a value set earlier survives.
void Bind(SceneParts& parts, Ref<GameObject>& field, const char* name) {
    if (GameObject* o = parts.Find(name)) field = o;
}
template <class T> void Bind(SceneParts& parts, Ref<T>& field, const char* name) {
    // Once the object is found, the field takes whatever GetComponent returns; only an absent
    // object keeps the old value.
    if (GameObject* o = parts.Find(name)) field = o->GetComponent<T>();
}
// Adds one entry for each child, whether or not that child has a T, so an entry's index is also
// the index of its child. Buttons or panels picked by number depend on this.
template <class T> void Bind(SceneParts& parts, std::vector<Ref<T>>& field, const char* name) {
    GameObject* list = parts.Find(name);
    if (!list) return;
    // Cleared only after the list object is found: an absent list keeps its earlier entries, and
    // binding again does not double them.
    field.clear();
    for (engine::Transform* child : list->transform().Children()) field.emplace_back(child->gameObject().GetComponent<T>());
}
// A colour is a hidden swatch: an image of that colour.
void Bind(SceneParts& parts, engine::Vec4& field, const char* name) {
    // Both the object and its Image are needed; without either one the colour stays as it was.
    GameObject* o = parts.Find(name);
    if (auto* swatch = o ? o->GetComponent<engine::Image>() : nullptr) field = swatch->color;
}
// The parts go unused here, but the parameter keeps the call the same for every field type, which
// BIND needs.
void Bind(SceneParts&, std::shared_ptr<engine::AudioClip>& field, const char* name) {
    if (auto clip = NamedSound(name)) field = std::move(clip);
}
// Reads "<name>/0", "<name>/1" and so on up to the first number without a file. With 0, 1 and 3 on
// disk the list gets two clips and 3 is not reached. Unlike the list of components, the field is
// emptied even when there are no files at all.
void Bind(SceneParts& parts, std::vector<std::shared_ptr<engine::AudioClip>>& field, const char* name) {
    field.clear();
    for (int i = 0;; ++i) {
        // A fresh null pointer each round: Bind leaves it untouched when the file is absent, so
        // null afterwards marks the end of the series.
        std::shared_ptr<engine::AudioClip> clip;
        Bind(parts, clip, (std::string(name) + "/" + std::to_string(i)).c_str());
        if (!clip) return;
        field.push_back(std::move(clip));
    }
}

// The pictures "<folder>/0", "<folder>/1", ... that exist.
std::vector<std::string> NumberedPictures(const std::string& folder) {
    // The names are relative to resources and carry no extension, as in "UI/Glitch/0".
    std::vector<std::string> names;
    const std::filesystem::path resources = engine::AssetRegistry::Default().Root() / "resources";
    // Counting stops at the first gap, so the pictures must be numbered from 0 without holes.
    for (int i = 0; std::filesystem::exists(resources / folder / (std::to_string(i) + ".png")); ++i)
        names.push_back(folder + "/" + std::to_string(i));
    return names;
}

// A link button shows only when its address is set.
void HideUnsetLinks(const PhoneLinks& links, SceneParts& parts) {
    // The table holds pointers to the addresses, so it reads them as they are at this call.
    // Buttons are only ever hidden here: an address filled in later does not bring its button
    // back.
    const std::pair<const char*, const std::string*> buttons[] = {
        {"RateUsButton", &links.store},
        {"CrossPromotionAdsButton", &links.promotedGame},
        {"SecondGameLinkButton", &links.secondGame},
        {"PrivacyPolicyButton", &links.privacyPolicy},
        {"YoutubeLinkButton", &links.videoChannel},
        {"InstaLinkButton", &links.photoProfile},
        {"DiscordLinkButton", &links.chatInvite},
    };
    // A button the scene does not have is skipped.
    for (const auto& [name, address] : buttons)
        if (GameObject* button = parts.Find(name); button && address->empty()) button->SetActive(false);
}

} // namespace

// The field's own name is the object's: one spelling for both.
#define BIND(object, field) Bind(parts, object.field, #field)

// Each line ties a field to the scene object or sound spelled exactly the same, so odd spellings
// have to stay as they are on both sides. Renaming a field here without renaming its object or
// sound file still compiles, but the binders then find nothing and the field is not filled.
// Changing the type of a field changes which overload runs, and with it what is looked up.
void BindGameUi(GameUiController& ui, SceneParts& parts) {
    BIND(ui, GameUiPanel);
    BIND(ui, MapBigPanel);
    BIND(ui, PhonePanel);
    BIND(ui, PhoneMainMenuPanel);
    BIND(ui, PhoneSettingsPanel);
    BIND(ui, PhoneMapPanel);
    BIND(ui, PhoneMissionPanel);
    BIND(ui, PhoneMessagesPanel);
    BIND(ui, PhoneProfilePanel);
    BIND(ui, PhoneMessagesTextBoxYou);
    BIND(ui, PhoneMessagesTextBoxLisa);
    BIND(ui, ProfileWinText);
    BIND(ui, ProfileLoseText);
    BIND(ui, ProfileLevelText);
    BIND(ui, ProfileName);
    BIND(ui, DriftText);
    BIND(ui, DriftXText);
    BIND(ui, DriftSlider);
    BIND(ui, DriftSliderPanel);
    BIND(ui, DriftModeOnButton);
    BIND(ui, DriftModeOffButton);
    BIND(ui, MiniMapRotationObject);
    BIND(ui, MiniMapPositionObject);
    BIND(ui, BigMapPlayerIcon);
    BIND(ui, MigMapContent);
    BIND(ui, PhoneMapContent);
    BIND(ui, MiniMapRacePoints);
    BIND(ui, MinimapPoliceIcon);
    BIND(ui, PoliceLight);
    BIND(ui, PoliceSlider);
    BIND(ui, PoliceWarning);
    BIND(ui, PoliceWarningIcon);
    BIND(ui, PoliceWarningText);
    BIND(ui, PoliceRed);
    BIND(ui, PoliceGreen);
    BIND(ui, ComboText);
    BIND(ui, ComboAlpha);
    BIND(ui, ComboTextParent);
    BIND(ui, PopupCoinText);
    BIND(ui, PopupLoseCoinText);
    BIND(ui, PopupCoinAlpha);
    BIND(ui, PopupCoinTextParent);
    BIND(ui, RaceReadyPanel);
    BIND(ui, RaceReadyPanelAlpha);
    BIND(ui, RaceModeImage);
    BIND(ui, ReadyCountdownSlider);
    BIND(ui, RaceModeText);
    BIND(ui, RaceDescriptionText);
    BIND(ui, RewardedText);
    BIND(ui, RaceTargetText);
    BIND(ui, RaceCountdownText);
    BIND(ui, RaceCountdownTextNew);
    BIND(ui, RaceAcceptSlider);
    BIND(ui, RaceInfoPanel);
    BIND(ui, RaceInfoTop);
    BIND(ui, RaceInfoMid);
    BIND(ui, RaceInfoBottom);
    BIND(ui, DriftCompleteSlider);
    BIND(ui, FinalPanel);
    BIND(ui, FinalPanelAlpha);
    BIND(ui, FinalPanelImage);
    BIND(ui, FinalPanelBackImage);
    BIND(ui, MissionStatusText);
    BIND(ui, LevelText);
    BIND(ui, FinalRewardText);
    BIND(ui, LevelSlider);
    BIND(ui, MissionWonBadge);
    BIND(ui, MissionCompleteColor);
    BIND(ui, MissionFailedColor);
    BIND(ui, ContinueCountdownSlider);
    BIND(ui, FlashEffect);
    BIND(ui, FinalMissionScoreText);
    BIND(ui, PausePanel);
    BIND(ui, LoadingPanel);
    BIND(ui, QualityButtons);
    BIND(ui, ControlButtons);
    BIND(ui, MusicButtons);
    BIND(ui, SoundsButtons);
    BIND(ui, DosedGasButtons);
    BIND(ui, SensitivityButtons);
    BIND(ui, BrightnessButtons);
    BIND(ui, MusicSources);
    BIND(ui, ActiveSettingColor);
    BIND(ui, DeactiveSettingColor);
    BIND(ui, ReflectionObject);
    BIND(ui, BrakeButtonPosition);
    BIND(ui, GameMainAudioSources);
    BIND(ui, GameMinVolumeAudioSources);
    BIND(ui, ButtonClckSounds);
    BIND(ui, RacePointEnterSound);
    BIND(ui, RaceAcceptSound);
    BIND(ui, CheckpointEnterSound);
    BIND(ui, PassNearSound);
    BIND(ui, RadarSound);
    BIND(ui, PoliceActivateSound);
    BIND(ui, PoliceHornSound);
    BIND(ui, PhoneRingstone);
    BIND(ui, KillSound);
    BIND(ui, TextSend);
    BIND(ui, TextRecive);
    BIND(ui, CountdownRace);
    BIND(ui, RaceMusic);
    BIND(ui, TotalCoinTextInGame);
    BIND(ui, LevelTextInGame);
    BIND(ui, CancelMissionButton);
    BIND(ui, GarageButton);
    BIND(ui, GaragePointObj);
    BIND(ui, GameLoading);
    BIND(ui, NosCapacity);
    BIND(ui, RateUsPanel);
    BIND(ui, ControllerPanel);
    BIND(ui, ControllerPanelCanvasGrup);
    BIND(ui, MapNavigatorOkPanel);
    BIND(ui, MapNavigationFailedPanel);
    BIND(ui, PromotionAdsPanel);
    BIND(ui, DoubleCoinButtonUi);
    BIND(ui, HelicopterPlayer);
    BIND(ui, UI_HelicopterController);
    BIND(ui, HelicopterCamera);
    BIND(ui, NotificationText);
    BIND(ui, PhoneContactName);
    BIND(ui, PhoneContactPicture);
    BIND(ui, NotificationContactName);
    BIND(ui, NotificationContactPicture);
    BIND(ui, NotificationPanel);
    BIND(ui, NotificationReadTimerSlider);
    BIND(ui, FirstCarButtons);
    BIND(ui, DialoguePanels);
    // The links are read at this moment, so the addresses must be set before BindGameUi is called.
    HideUnsetLinks(ui.Links, parts);
    BIND(ui, ScreenErrorEffect);
    BIND(ui, ScreenErrorImage);
    // Only picture names are stored, not loaded images. The whole list is replaced, and is empty
    // when there is no picture 0.
    ui.ScreenErrorSprite = NumberedPictures("UI/Glitch");
}

// Follows the same naming rule as BindGameUi. The mission container is put into the parts by
// AddMissionPoints, so that has to run first for RacePointParent to be found.
void BindGameControl(GameControl& control, SceneParts& parts) {
    BIND(control, RacePointParent);
    BIND(control, ArrowNavigator);
    BIND(control, ArrowNavigatorHelicopter);
    BIND(control, GaragePoint);
    BIND(control, MiniMapGarageObj);
    BIND(control, Helicopter);
    BIND(control, HelicopterTargetImage);
    BIND(control, ElectricEffect);
    BIND(control, FlyEffect);
    BIND(control, GoalEffect);
    BIND(control, TrainWayCollider);
}

#undef BIND

namespace {

// A looping or one-shot player of the named sound that starts whenever its object is shown.
engine::AudioSource* SoundOnShow(GameObject& on, SceneParts& parts, const char* clipName, bool loop) {
    std::shared_ptr<engine::AudioClip> clip;
    // With no such file the clip stays null, and the source is still added and returned.
    Bind(parts, clip, clipName);
    auto* source = on.AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->SetPlayOnAwake(true);
    return source;
}

} // namespace

// Each helicopter, the marker and the goal effect are handled on their own, so a scene without one
// of them still gets the rest. Run it once per scene: another run would add further audio sources
// and append the hover stations a second time.
void BindHelicopters(SceneParts& parts, GameObject& car) {
    if (auto* player = parts.Get<HelicopterPlayerControl>("HelicopterPlayer")) {
        player->LeftJoystick = parts.Get<JoystickUI>("LeftJoystick");
        player->RightJoystick = parts.Get<JoystickUI>("RightJoystick");
        player->FollowCamera = parts.Get("HelicopterFollowCamera");
        // The rotor loops for as long as it plays, while the goal sound at the end of this
        // function is a single shot.
        player->HelicopterSound = SoundOnShow(player->gameObject(), parts, "HelicopterRotor", true);
        MergeRigidParts(player->transform(), {player->MainRotor.get(), player->TailRotor.get()});
    }
    if (auto* police = parts.Get<HelicopterControl>("Helicopter")) {
        police->Target = &car;
        if (GameObject* stations = parts.Get("HelicopterStations")) {
            police->PositionOffsetListParent = stations;
            // Stations are appended in child order, so their order in the scene is their order in
            // the list.
            for (engine::Transform* station : stations->transform().Children()) police->PositionOffsetList.push_back(&station->gameObject());
        }
        SoundOnShow(police->gameObject(), parts, "HelicopterRotor", true);
        MergeRigidParts(police->transform(), {police->LightHelicopter.get()}); // the searchlight follows the car
    }
    // As a child of the car, the marker moves along with it and needs no updating of its own.
    if (GameObject* marker = parts.Get("HelicopterTargetImage")) marker->transform().SetParent(&car.transform(), false);
    if (GameObject* effect = parts.Get("GoalEffect")) SoundOnShow(*effect, parts, "GoalSound", false);
}
