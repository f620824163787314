#pragma once
#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshCollider;
class MeshRenderer;
} // namespace engine

// On a breakable street prop with a trigger: when the player's car drives into it, the prop's
// mesh is hidden and a loose copy ("<prop> - Crash Object", tagged "BrokenObject") with a convex
// collider and a rigid body takes its place and flies off; 10 s later the copy is gone and the
// prop stands again. The prop's own trigger stays. A hit while a copy flies makes no second one.
class ColliderCloseDetector : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> CrashRenderer;
    std::shared_ptr<engine::Mesh> StarterMesh;
    std::vector<std::shared_ptr<engine::Material>> CrashObjectMaterial;
    engine::Ref<engine::GameObject> CloneObject;
    engine::Ref<engine::MeshRenderer> TempMeshRenderer; // the copy's mesh and materials
    engine::Ref<engine::MeshCollider> TempMeshCollider;

    void OnTriggerEnter(engine::Collider& other) override;
    void Crashed();
    void ReOpen();

    CD_OPERATIONS(ColliderCloseDetector, {"ReOpen", &ColliderCloseDetector::ReOpen})
};
