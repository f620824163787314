/*
 * Runs one pursuit from start to quit, a step per frame. While driver_ is empty, each call waits
 * for the police, the car and the UI to exist, then loads the city, builds the route and activates
 * the police. Later calls let the driver steer until the police report a bust or are no longer
 * active. The outcome, time and coin change are then stored, and done_ turns further calls into
 * no-ops.
 */
#include "game/missions/PursuitAutoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/missions/Autopilot.h"
#include "game/profile/ProfileKeys.h"
#include "game/scene/CityScene.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/CityLoader.h"
#include "game/world/PoliceCarControl.h"

#include <cmath>

void PursuitAutoplay::AfterFrame(engine::Engine& engine) {
    PoliceCarControl* police = PoliceCarControl::instance.get();
    CarAssistant* assistant = CarAssistant::instance.get();
    GameUiController* ui = GameUiController::instance.get();
    if (done_ || !police || !assistant || !assistant->VehicleControl || !ui) return;
    const int coins = engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin);
    if (!driver_) {
        CityData city;
        std::string error;
        if (!LoadCity(CityFile().string(), city, error)) {
            engine::Log::Error("autoplay: ", error);
            done_ = true;
            return;
        }
        const engine::Transform& car = assistant->gameObject().transform();
        const engine::Vec3 forward = car.Forward();
        // atan2(x, z) measures the heading from +z towards +x: a car facing +x gives 90 degrees.
        std::vector<engine::Vec3> route = PursuitFlee::Route(city, engine::WorldOrigin::ToCity(car.Position()),
                                                             std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg);
        if (route.size() >= 2) Autopilot::Travel(*assistant->VehicleControl, route[0], route[1]);
        driver_.emplace(std::move(route));
        police->PoliceActivating(true);
        coinsBefore_ = coins;
        // The starting frame neither drives nor counts; seconds_ begins with the next frame's
        // delta.
        return;
    }
    seconds_ += engine::Time::deltaTime();
    const bool busted = police->BustedPlayer;
    // A bust is tested first, so it decides the outcome even when the police are inactive in the
    // same frame.
    if (busted || !police->Active()) {
        pursuits_.push_back({busted ? "busted" : "escaped", seconds_, coins - coinsBefore_});
        if (busted) ui->RaceFinishContinueButton();
        done_ = true;
        engine.RequestQuit();
        return;
    }
    driver_->Drive(*assistant->VehicleControl);
}
