/*
 * Builds the player's car from content files and gives it a temporary look. BuildPlayerCar must
 * come first, since DressStandIn looks for the mounts and the CarAssistant on the finished rig. A
 * missing file or mount throws, while missing light parts only leave the lights unset.
 */
#include "game/vehicle/PlayerCar.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ObjectTree.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/CarComponentTypes.h"

#include <string>

using namespace engine;

namespace {

GameObject* Build(std::string_view file, Transform* parent) {
    const Json* json = AssetRegistry::Default().LoadJson(file);
    if (!json) throw AssetError(std::string(file) + ": missing");
    return ObjectTree::Build(*json, file, parent);
}

Transform& Child(GameObject& car, std::string_view path) {
    Transform* t = car.transform().Find(path);
    if (!t) throw AssetError("the player car has no '" + std::string(path) + "'");
    return *t;
}

} // namespace

GameObject* BuildPlayerCar(const Vec3& position, float heading, std::string_view file) {
    // The types have to be known before the build, because the rig's file names them.
    RegisterCarComponentTypes();
    GameObject* car = Build(file, nullptr);
    // Replaces whatever pose the file gives the root.
    car->transform().SetPositionAndRotation(position, EulerToQuat({0.0f, heading, 0.0f}));
    return car;
}

void DressStandIn(GameObject& car) {
    GameObject* body = Build("vehicle/StandInBody.json", &Child(car, "BodyMount"));
    for (const char* mount : {"MountFL", "MountFR", "MountRL", "MountRR"}) Build("vehicle/StandInWheel.json", &Child(car, mount));
    CarAssistant* assistant = car.GetComponent<CarAssistant>();
    Transform* tail = body->transform().Find("TailLights");
    Transform* brake = body->transform().Find("BrakeLightMaterial");
    // The body and wheels are already in place here, so returning costs only the brake light
    // switch.
    if (!assistant || !tail || !brake) return;
    auto* tailRenderer = tail->gameObject().GetComponent<MeshRenderer>();
    auto* brakeRenderer = brake->gameObject().GetComponent<MeshRenderer>();
    // Both renderers are checked before the first assignment, so the assistant gets the full set
    // of lights or none.
    if (!tailRenderer || !brakeRenderer) return;
    assistant->car.tailLights = tailRenderer;
    assistant->car.lightNormal = tailRenderer->SharedMaterial();
    assistant->car.lightBrake = brakeRenderer->SharedMaterial();
}
