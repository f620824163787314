#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class NavMeshAgent;
class RigidBody;
class Text3D;
} // namespace engine

// The one companion car that is not a racer, on its own navigation agent. In the escort modes it
// drives 44 m ahead of the game camera in a side lane, swapping sides every 14 s; in the escape
// modes it runs from road junction to road junction and the navigation arrow points at it. The
// friendly modes show the friend's car and profile, the guilty ones the offender's. The cop chase
// prepares it as the guilty escort, lets it flee as the guilty escape at "GO!", and hides it with
// the result; meanwhile the player damages it by keeping within 28 m (isCatching), and the damage
// slows it. Hidden until a start operation. One instance, registered as AiPlayerControl::instance.
class AiPlayerControl : public engine::Component {
public:
    enum class AiMode : std::int32_t {
        FriendlyEscort = 0,
        FriendlyEscape = 1,
        GuiltyEscort = 2,
        GuiltyEscape = 3,
    };

    static engine::Ref<AiPlayerControl> instance;

    AiMode AiPlayerMode = AiMode::FriendlyEscort;
    engine::Ref<engine::GameObject> FriendCar, OffenderCar;
    engine::Ref<engine::NavMeshAgent> AiPlayer;
    engine::Ref<engine::GameObject> EscortFollowParent; // on the game camera; child 1 is the respawn spot
    engine::Ref<engine::GameObject> EscortFollow;       // the escort's target, under EscortFollowParent
    engine::Ref<engine::GameObject> Target, NewTarget, LastTarget;
    float timer = 0;            // seconds until the escort plans its route again
    float EscortGasTimer = 0;   // seconds into the escort's lane cycle
    float DistanceToPlayer = 0; // metres
    float DistanceToTarget = 0; // metres
    engine::Ref<engine::Text3D> DistanceText;
    engine::Ref<engine::GameObject> DistanceParent;
    engine::Ref<engine::GameObject> FriendProfile, OffenderProfile; // on the HUD
    engine::Vec3 AiArrowTarget{0.0f};
    std::vector<engine::Ref<engine::GameObject>> AiWheels; // 0, 1 front; 2, 3 rear
    bool isCatching = false;
    std::vector<engine::Ref<engine::GameObject>> RoadConnectorList; // junctions to start escapes from
    engine::Ref<engine::GameObject> TargetLockAi;
    engine::Ref<engine::RigidBody> AiPlayerRB;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void FriendlyEscortStart();
    void FriendlyEscapeStart();
    void GuiltyEscortStart();
    void GuiltyEscapeStart();
    void SetTarget(engine::GameObject& NewTarget);
    void AiReSpawnToPlayer();

    CD_OPERATIONS(AiPlayerControl, {"FriendlyEscortStart", &AiPlayerControl::FriendlyEscortStart},
                  {"FriendlyEscapeStart", &AiPlayerControl::FriendlyEscapeStart})

private:
    bool Escorting() const { return AiPlayerMode == AiMode::FriendlyEscort || AiPlayerMode == AiMode::GuiltyEscort; }
    bool Friendly() const { return AiPlayerMode == AiMode::FriendlyEscort || AiPlayerMode == AiMode::FriendlyEscape; }
    void EscortStart(AiMode mode);
    void EscapeStart(AiMode mode);
    void ShowLooks();
    void SwapEscortSide(float ahead, float side);
    void FrameOnCamera();
    void FrameAt(const engine::Vec3& position, float heading);
    void Label();
    void EscortDrive(float dt, float S);
    void EscapeDrive();
    void NextJunction();
    void RandomJunction(const char* logLine);
    void Wheels(float dt);
};
