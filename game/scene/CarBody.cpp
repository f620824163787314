/*
 * Builds the visible body and wheels of a car from asset names. PutCarModel comes first, since the
 * CarInfo it returns holds the wheel places and scale PutCarWheels needs. That reference points
 * into the instantiated body, so it is valid only while the body exists.
 */
#include "game/scene/CarBody.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/CarInfo.h"
#include "game/scene/RigidParts.h"

namespace {
constexpr float kWheelRest = 0.1f; // metres a drawn wheel hangs below its collider's mount per unit of wheel scale
} // namespace

const CarInfo& PutCarModel(const std::string& model, engine::Transform& mount, std::string_view file,
                           const std::vector<std::string>& changed) {
    engine::GameObject* body = engine::AssetRegistry::Default().Instantiate(model, &mount);
    const CarInfo* info = body ? body->GetComponent<CarInfo>() : nullptr;
    if (!info) throw engine::AssetError(std::string(file) + ": no car model '" + model + "' with a CarInfo");
    body->transform().SetLocalPosition(info->BodyPos);
    body->transform().SetLocalScale(info->BodyScale);
    // These meshes stay out of the merge so they can still change on their own; a name in
    // `changed` that the model lacks is skipped.
    std::vector<const engine::MeshRenderer*> keep = {info->CarLightMesh.get()};
    for (const std::string& name : changed)
        if (engine::Transform* part = body->transform().Find(name)) keep.push_back(part->gameObject().GetComponent<engine::MeshRenderer>());
    MergeRigidParts(body->transform(), keep);
    return *info;
}

void PutCarWheels(const CarInfo& info, const std::string& wheel, engine::Transform* const mounts[4]) {
    const engine::Vec3 places[4] = {info.FLWheelPosition, info.FRWheelPosition, info.RLWheelPosition, info.RRWheelPosition};
    for (int k = 0; k < 4; ++k) {
        engine::Transform& mount = *mounts[k];
        // At a wheel scale of 1.5 the mount sits 0.15 m below the CarInfo's place. This happens
        // even when no wheel model can be instantiated.
        mount.SetLocalPosition(places[k] - engine::Vec3(0, kWheelRest * info.WheelScale.y, 0));
        mount.SetLocalScale(info.WheelScale);
        if (engine::GameObject* w = engine::AssetRegistry::Default().Instantiate(wheel, &mount)) {
            w->transform().SetLocalEulerAngles({0, k % 2 == 1 ? 180.0f : 0.0f, 0});
            MergeRigidParts(w->transform());
        }
    }
}
