#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class BoxCollider;
class RigidBody;
class GameObject;
} // namespace engine

// One pedestrian of the sidewalk pool. Each frame it paces out along its start point's forward
// axis and back; it stands still while something blocks its way (AnyObstacles), and lies
// knocked down for 4 s (its collider a trigger, its body kinematic, so cars pass) before it gets
// up. GameControl sets both states from the player car's contacts; the sidewalk manager sets the
// start point.
class PedestrianControl : public engine::Component {
public:
    static constexpr float kLieSeconds = 4.0f;
    static constexpr float kTurnMargin = 0.2f; // seconds of walk at either end where it turns
    static constexpr float kPace = 26.0f;      // metres a whole walk covers, about

    engine::Ref<engine::Animator> PedestrianAnimator; // bools "isDeath" and "AnyObstacles"
    float WalkingDistance = 20.0f; // seconds of walking one way; also sets the pace
    float WalkingValue = 0;        // seconds into the current walk, 0..WalkingDistance
    bool isReturn = false;
    bool AnyObstacles = false;
    bool isDeath = false;
    float RevivalTimer = 0; // seconds knocked down
    engine::Ref<engine::BoxCollider> BoxCol; // found at start when the scene gives none
    engine::Ref<engine::GameObject> PedestrianTarget; // the start point
    engine::Ref<engine::RigidBody> PedestrianRigid;

    void Start() override;
    void Update() override;

    void isDeathStatusChange(bool status);
    void AnyObstaclesStatusChange(bool status);

private:
    void Walk(float dt);
    void SetPassable(bool passable);
};
