/*
 * Hands a travel target to GameUiController: the linked object when there is one, otherwise the
 * marker whose name matches.
 */
#include "game/ui/MapDestination.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/GameUiController.h"

void MapDestination::OpenNavigation() {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && Target) return ui->OpenNavigationFromMap(*Target);
    engine::GameObject* markers = gameObject().engine().Find("Map Destinations");
    if (!ui || !markers) return;
    // Only direct children are compared, by exact name, and the first match wins, so a duplicate
    // further down is not reached.
    for (engine::Transform* marker : markers->transform().Children())
        if (marker->gameObject().Name() == Destination) return ui->OpenNavigationFromMap(marker->gameObject());
    engine::Log::Error("The map has no destination named '", Destination, "'");
}
