/*
 * Steps a pedestrian through three states: lying down outranks being blocked, and walking happens
 * only when neither holds. WalkingValue is the walk's clock, running up on the way out and down on
 * the way back, and its ends decide the turns. The status setters change flag and animator bool
 * together, so a flag written directly would leave the animation behind.
 */
#include "game/world/PedestrianControl.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

void PedestrianControl::Start() {
    if (!BoxCol) BoxCol = GetComponent<engine::BoxCollider>();
}

void PedestrianControl::Update() {
    const float dt = engine::Time::deltaTime();
    if (isDeath) {
        RevivalTimer += dt;
        SetPassable(true);
        if (RevivalTimer > kLieSeconds) {
            RevivalTimer = 0;
            isDeathStatusChange(false);
            SetPassable(false);
        }
        return;
    }
    // The walk's clock stops too, so the walk resumes where it paused.
    if (AnyObstacles) return;
    Walk(dt);
}

void PedestrianControl::Walk(float dt) {
    // Between the margins isReturn keeps its value: at 20 seconds it turns back past 19.8 and out
    // again below 0.2.
    if (WalkingValue > WalkingDistance - kTurnMargin) isReturn = true;
    else if (WalkingValue < kTurnMargin) isReturn = false;

    engine::Vec3 facing = PedestrianTarget ? PedestrianTarget->transform().EulerAngles() : transform().EulerAngles();
    if (isReturn) facing.y += 180.0f;
    transform().SetEulerAngles(facing);
    WalkingValue += isReturn ? -dt : dt;

    // Without a walking distance there is no walk to pace (the step would divide by zero or
    // run backwards): it stands.
    const float span = WalkingDistance - dt * WalkingValue;
    if (WalkingDistance <= 0.0f || span <= 0.0f) return;
    transform().SetPosition(transform().Position() + transform().Forward() * (kPace * dt / span));
}

// Writes only on a change, because Update asks for this on every frame spent lying down.
void PedestrianControl::SetPassable(bool passable) {
    if (BoxCol && BoxCol->IsTrigger() != passable) BoxCol->SetIsTrigger(passable);
    if (PedestrianRigid && PedestrianRigid->IsKinematic() != passable) PedestrianRigid->SetIsKinematic(passable);
}

void PedestrianControl::isDeathStatusChange(bool status) {
    isDeath = status;
    if (PedestrianAnimator) PedestrianAnimator->SetBool("isDeath", status);
}

void PedestrianControl::AnyObstaclesStatusChange(bool status) {
    AnyObstacles = status;
    if (PedestrianAnimator) PedestrianAnimator->SetBool("AnyObstacles", status);
}
