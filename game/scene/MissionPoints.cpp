/*
 * Builds the tree of mission points from the city's JSON, adds it to the scene parts and gives
 * each race point an icon on both maps. A missing mission file or icon asset throws, while a
 * missing map only leaves that icon null. The map containers must already be in the parts.
 */
#include "game/scene/MissionPoints.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ObjectTree.h"
#include "engine/ui/Image.h"
#include "game/missions/RacePoint.h"
#include "game/scene/SceneParts.h"

#include <string>

namespace {

constexpr const char* kMissionFile = "city/missions.json";

// The null map is tested first, so a scene without that map does not need the icon asset either.
engine::GameObject* Icon(const char* asset, engine::GameObject* map) {
    if (!map) return nullptr;
    engine::GameObject* icon = engine::AssetRegistry::Default().Instantiate(asset, &map->transform());
    if (!icon) throw engine::AssetError(std::string("no mission map icon (resources/") + asset + ".json)");
    return icon;
}

} // namespace

engine::GameObject* AddMissionPoints(SceneParts& parts) {
    const engine::Json* json = engine::AssetRegistry::Default().LoadJson(kMissionFile);
    if (!json) throw engine::AssetError(std::string(kMissionFile) + ": missing; citygen writes it");
    engine::GameObject* root = engine::ObjectTree::Build(*json, kMissionFile);
    parts.Add(root);
    engine::GameObject* miniMap = parts.Get("MiniMapRacePoints");
    engine::GameObject* bigMap = parts.Get("BigMapRacePoints");
    // The icons are created under the map containers but not positioned here.
    for (RacePoint* point : root->GetComponentsInChildren<RacePoint>(true)) {
        point->MiniMapIcon = Icon("Missions/MiniMapIcon", miniMap);
        point->BigMapIcon = Icon("Missions/BigMapIcon", bigMap);
        // The big map tells the modes apart by their icons.
        if (engine::GameObject* mode = point->BigMapIcon ? SceneParts::FindIn(*point->BigMapIcon, "Mode") : nullptr)
            if (auto* image = mode->GetComponent<engine::Image>()) image->sprite = point->RaceModeSprite;
    }
    return root;
}
