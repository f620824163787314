/*
 * Rebuilds the phone's mission list and map pins by copying two hidden patterns for each race
 * point. What an earlier call made is destroyed first, so it can be called again when the points
 * change.
 */
#include "game/scene/PhoneMissions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorldOrigin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionButton.h"
#include "game/missions/RacePoint.h"
#include "game/scene/SceneParts.h"
#include "game/ui/GameUiController.h"
#include "game/ui/MapDestination.h"

#include <string>
#include <vector>

namespace {

// Marks the pins made here so that the next call can find them. The pattern's name,
// "PhoneMissionPin", does not begin with it, so the pattern survives the clearing.
constexpr std::string_view kPinName = "Mission Pin ";

// A copy of the hidden pattern under its own name, whose button calls the copy's own operation.
engine::GameObject& Copy(const engine::GameObject& pattern, engine::Transform& parent, const std::string& name) {
    engine::GameObject* copy = engine::Instantiate(pattern, &parent);
    copy->SetName(name);
    // Bindings name their object by text, so a plain copy would still call the pattern. Only
    // bindings to the pattern itself are changed, for example "MissionButton" to "Mission 1".
    if (auto* button = copy->GetComponent<engine::Button>())
        for (engine::OperationBinding& b : button->bindings)
            if (b.object == pattern.Name()) b.object = name;
    return *copy;
}

} // namespace

void AddPhoneMissions(engine::GameObject& phone, engine::GameObject* points) {
    engine::GameObject* entry = SceneParts::FindIn(phone, "MissionButton");
    engine::GameObject* list = SceneParts::FindIn(phone, "MissionList");
    engine::GameObject* pin = SceneParts::FindIn(phone, "PhoneMissionPin");
    // Checked before anything is destroyed, so a phone lacking a part keeps what it shows.
    if (!entry || !entry->GetComponent<MissionButton>() || !list || !pin || !pin->GetComponent<MapDestination>())
        return engine::Log::Error("the phone lacks its mission list (MissionList), its entry (MissionButton) or its map pin (PhoneMissionPin)");
    // The list is emptied entirely, so the entry pattern must not live inside it.
    for (engine::Transform* old : list->transform().Children()) engine::Destroy(&old->gameObject());
    engine::Transform& map = *pin->transform().Parent();
    for (engine::Transform* old : map.Children())
        if (old->gameObject().Name().starts_with(kPinName)) engine::Destroy(&old->gameObject());

    // Null points give an empty list: the phone is cleared and nothing is added.
    const std::vector<RacePoint*> found = points ? points->GetComponentsInChildren<RacePoint>(true) : std::vector<RacePoint*>{};
    for (std::size_t i = 0; i < found.size(); ++i) {
        RacePoint& point = *found[i];
        const std::string number = std::to_string(i + 1);
        engine::GameObject& row = Copy(*entry, list->transform(), "Mission " + number);
        row.GetComponent<MissionButton>()->MissionInfo = &point;
        // The row is shown only after its point is set.
        row.SetActive(true);
        engine::GameObject& mark = Copy(*pin, map, std::string(kPinName) + number);
        mark.GetComponent<MapDestination>()->Target = &point.gameObject();
        // The point's position is turned into city coordinates before it is scaled to the map, and
        // the pin is placed just this once.
        if (auto* rect = mark.GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(GameUiController::MapPosition(engine::WorldOrigin::ToCity(point.transform().Position())));
        if (engine::GameObject* mode = SceneParts::FindIn(mark, "Mode"))
            if (auto* image = mode->GetComponent<engine::Image>()) ShowModeIcon(*image, point);
        mark.SetActive(true);
    }
}
