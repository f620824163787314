/*
 * Creates the rival racers and the companion car from one content file and hooks them up to the
 * game's AI. AddRacers reads the rig paths and model names, builds an object tree for each car,
 * dresses it with a model and wheels, and gives it a navigation agent. Racers gather under one
 * "Racers" object and are appended to control.RacerAi, while the companion gets its scene
 * references set directly. The city's junctions and the named parts must exist before the call, as
 * they are looked up here.
 */
#include "game/scene/CityRacers.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/garage/CarInfo.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/scene/CarBody.h"
#include "game/scene/CityScene.h"
#include "game/scene/SceneParts.h"

#include <string>
#include <vector>

using engine::GameObject;
using engine::Transform;

namespace {

constexpr const char* kRacersContent = "scenes/Racers.json";

// Turns a missing rig part into an error naming both rig and path, so callers can use the
// reference without a check.
Transform& Child(GameObject& root, std::string_view path, std::string_view rig) {
    Transform* t = root.transform().Find(path);
    if (!t) throw engine::AssetError(std::string(rig) + ": the rig has no '" + std::string(path) + "'");
    return *t;
}

// Loads and builds the rig anew on every call, so each car has its own object tree. The companion
// is built with a null parent.
GameObject& Build(const std::string& rig, Transform* parent) {
    const engine::Json* json = engine::AssetRegistry::Default().LoadJson(rig);
    if (!json) throw engine::AssetError(rig + ": missing");
    return *engine::ObjectTree::Build(*json, rig, parent);
}

// The model on `mount`, its wheels on the four mounts under `wheels`, the chassis fitted to it.
const CarInfo& Dress(GameObject& root, Transform& mount, GameObject& wheels, const std::string& model, const std::string& wheel,
                     std::string_view rig) {
    // The model comes first because its CarInfo drives the other two steps, the wheels and the
    // chassis scale.
    const CarInfo& info = PutCarModel(model, mount, kRacersContent);
    Transform* mounts[4] = {&Child(wheels, "MountFL", rig), &Child(wheels, "MountFR", rig), &Child(wheels, "MountRL", rig),
                            &Child(wheels, "MountRR", rig)};
    PutCarWheels(info, wheel, mounts);
    Child(root, "Chassis", rig).SetLocalScale(info.CarColliderScale);
    return info;
}

} // namespace

void AddRacers(const CityObjects& city, GameControl& control, SceneParts& parts) {
    const engine::Json* content = engine::AssetRegistry::Default().LoadJson(kRacersContent);
    if (!content) throw engine::AssetError(std::string(kRacersContent) + ": missing");
    engine::FieldReader r(*content, std::string(kRacersContent) + ": ");
    std::string racerRig, companionRig, wheel, friendModel, offenderModel;
    std::vector<std::string> racers;
    r.Read("racerRig", racerRig);
    r.Read("companionRig", companionRig);
    r.Read("wheel", wheel);
    r.Read("racers", racers);
    r.Read("friend", friendModel);
    r.Read("offender", offenderModel);
    r.Finish();

    GameObject* all = GameObject::Create("Racers");
    for (size_t i = 0; i < racers.size(); ++i) {
        GameObject& racer = Build(racerRig, &all->transform());
        racer.SetName("Racer " + std::to_string(i));
        // In a racer the mounts and the chassis hang under "Body", so that child is passed as both
        // root and wheel parent. The companion has them directly under its top object.
        GameObject& body = Child(racer, "Body", racerRig).gameObject();
        Dress(body, Child(body, "BodyMount", racerRig), body, racers[i], wheel, racerRig);
        auto* rival = racer.GetComponent<AiRacerControl>();
        if (!rival) throw engine::AssetError(racerRig + ": the racer rig has no AiRacerControl");
        // The agent goes on the racer's top object, not on its body, and the AI is handed that
        // same agent to steer.
        rival->AiPlayer = racer.AddComponent<engine::NavMeshAgent>();
        // Appended in the order of the content's list, the same order as the numbers in the names.
        control.RacerAi.emplace_back(rival);
    }

    GameObject& companion = Build(companionRig, nullptr);
    companion.AddComponent<engine::NavMeshAgent>();
    auto* ai = companion.GetComponent<AiPlayerControl>();
    if (!ai) throw engine::AssetError(companionRig + ": the companion rig has no AiPlayerControl");
    // Both models share their wheel places, so one set of wheels serves the one shown.
    Dress(companion, Child(companion, "OffenderCar", companionRig), companion, offenderModel, wheel, companionRig);
    // The friend's model is placed without a Dress call, so the wheels and chassis scale stay
    // those fitted for the offender's car.
    PutCarModel(friendModel, Child(companion, "FriendCar", companionRig), kRacersContent);
    ai->EscortFollowParent = parts.Get("EscortFollowParent");
    ai->EscortFollow = parts.Get("EscortFollow");
    ai->FriendProfile = parts.Get("FriendProfile");
    ai->OffenderProfile = parts.Get("OffenderProfile");
    // A city without a junctions object leaves RoadConnectorList as it was.
    if (city.network.junctions)
        for (Transform* junction : city.network.junctions->transform().Children()) ai->RoadConnectorList.emplace_back(&junction->gameObject());
}
