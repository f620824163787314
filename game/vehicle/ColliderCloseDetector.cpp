/*
 * Swaps a street prop for a loose physics copy when the player's car enters its trigger, and swaps
 * it back after a delay. CloneObject links the two halves: it blocks a second copy while set, and
 * ReOpen destroys what it refers to.
 */
#include "game/vehicle/ColliderCloseDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void ColliderCloseDetector::OnTriggerEnter(engine::Collider& other) {
    // The tag is looked up on the body's object because the collider that enters may sit on a
    // child of the car.
    engine::RigidBody* body = other.AttachedRigidbody();
    if (body && body->gameObject().Tag() == "Player") Crashed();
}

void ColliderCloseDetector::Crashed() {
    if (CloneObject) return;
    engine::GameObject* copy = engine::GameObject::Create(gameObject().Name() + " - Crash Object");
    copy->SetTag("BrokenObject");
    copy->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
    // The lossy scale includes the scale of the prop's parents.
    copy->transform().SetLocalScale(transform().LossyScale());
    TempMeshRenderer = copy->AddComponent<engine::MeshRenderer>();
    TempMeshRenderer->mesh = StarterMesh;
    TempMeshRenderer->materials = CrashObjectMaterial;
    TempMeshCollider = copy->AddComponent<engine::MeshCollider>();
    if (StarterMesh) {
        auto shape = std::make_shared<engine::CollisionMesh>();
        shape->vertices = StarterMesh->positions;
        shape->indices = StarterMesh->indices;
        TempMeshCollider->SetMesh(std::move(shape));
    }
    TempMeshCollider->SetConvex(true);
    copy->AddComponent<engine::RigidBody>();
    CloneObject = copy;
    if (CrashRenderer) CrashRenderer->SetEnabled(false);
    // The operation is found by name, so this string must match the entry in CD_OPERATIONS.
    Invoke("ReOpen", 10.0f);
}

void ColliderCloseDetector::ReOpen() {
    if (CrashRenderer) CrashRenderer->SetEnabled(true);
    engine::Destroy(CloneObject.get());
}
