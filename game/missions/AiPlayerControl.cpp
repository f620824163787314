#include "game/missions/AiPlayerControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text3D.h"
#include "game/localization/LocalizeManager.h"
#include "game/missions/GameControl.h"
#include "game/missions/PlayerInTheWay.h"
#include "game/missions/RacePoint.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Mathf = engine::Mathf;
using engine::Vec3;

engine::Ref<AiPlayerControl> AiPlayerControl::instance;

namespace {

constexpr float kCatchDistance = 28;   // metres
constexpr float kReplanSeconds = 0.1f;
constexpr float kSwapSeconds = 14, kCloseInSeconds = 10;
constexpr float kCloseInSpeed = 20;    // km/h
constexpr float kLostDistance = 150;   // metres behind its target point
constexpr float kJunctionReached = 20; // metres
constexpr float kEscapeSpeedFriendly = 28, kEscapeSpeedGuilty = 32; // m/s
constexpr float kWheelLock = 30;       // degrees
constexpr float kWheelSpin = -20000;   // degrees per second per m/s
constexpr float kPush = 3000;          // newtons per km/h of the player

float PlayerSpeed() { return CarAssistant::instance ? CarAssistant::instance->Speed : 0.0f; }

// Degrees about up from the forward axis (Euler angles of a pitched pose may carry it as
// 180 - yaw with the roll flipped).
float HeadingOf(const engine::Transform& t) {
    const Vec3 forward = t.Forward();
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

engine::Transform* GameCamera() {
    GameUiController* ui = GameUiController::instance.get();
    return ui && ui->GameCamera ? &ui->GameCamera->transform() : nullptr;
}

void Show(engine::GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

std::string Word(const char* id) { return Vantrel::LocalizeManager::Instance().Convert(id); }

// The other end of the road a junction's connect point starts or ends.
engine::Transform* FarEnd(const engine::Transform& end, const WaypointConnectPoint& point) {
    engine::Transform* road = end.Parent();
    if (!road || road->ChildCount() == 0) return nullptr;
    return road->GetChild(point.FirstWaypoint ? road->ChildCount() - 1 : 0);
}

} // namespace

void AiPlayerControl::Awake() { engine::RegisterSingleInstance(instance, this); }

void AiPlayerControl::Start() {
    AiPlayer = GetComponent<engine::NavMeshAgent>();
    gameObject().SetActive(false);
}

// The profile belongs to the companion: it goes when the companion does.
void AiPlayerControl::OnDisable() {
    Show(FriendProfile.get(), false);
    Show(OffenderProfile.get(), false);
}

void AiPlayerControl::FriendlyEscortStart() { EscortStart(AiMode::FriendlyEscort); }
void AiPlayerControl::GuiltyEscortStart() { EscortStart(AiMode::GuiltyEscort); }
void AiPlayerControl::FriendlyEscapeStart() { EscapeStart(AiMode::FriendlyEscape); }
void AiPlayerControl::GuiltyEscapeStart() { EscapeStart(AiMode::GuiltyEscape); }

void AiPlayerControl::EscortStart(AiMode mode) {
    gameObject().SetActive(true);
    AiPlayerMode = mode;
    Target = EscortFollow;
    if (EscortFollow) SwapEscortSide(44, 4);
    // It starts by the player, wherever the frame was left; the camera itself may still be where
    // the car was before it was set down at the mission's start.
    if (GameControl* car = GameControl::instance.get()) FrameAt(car->transform().Position(), HeadingOf(car->transform()));
    else FrameOnCamera();
    AiReSpawnToPlayer();
    ShowLooks();
}

void AiPlayerControl::EscapeStart(AiMode mode) {
    gameObject().SetActive(true);
    AiPlayerMode = mode;
    if (!RoadConnectorList.empty()) {
        Target = RoadConnectorList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(RoadConnectorList.size())))];
        if (Target) SetTarget(*Target);
    }
    if (AiPlayer) {
        AiPlayer->angularSpeed = 132;
        AiPlayer->acceleration = 22;
        AiPlayer->speed = mode == AiMode::FriendlyEscape ? kEscapeSpeedFriendly : kEscapeSpeedGuilty;
    }
    if (GameControl* control = GameControl::instance.get()) Show(control->ArrowNavigator.get(), true);
    ShowLooks();
}

void AiPlayerControl::ShowLooks() {
    const bool friendly = Friendly();
    Show(FriendCar.get(), friendly);
    Show(FriendProfile.get(), friendly);
    Show(OffenderCar.get(), !friendly);
    Show(OffenderProfile.get(), !friendly);
}

// To the other side of the road: left when it was on the right.
void AiPlayerControl::SwapEscortSide(float ahead, float side) {
    engine::Transform& follow = EscortFollow->transform();
    follow.SetLocalPosition(Vec3(follow.LocalPosition().x > 0 ? -side : side, 0.0f, ahead));
}

// The frame sits at the camera with the car's heading, level: 44 m ahead of a camera that looks
// down at the car would lie metres under the road, out of the agent's reach, and a race's camera
// swoop round the car must not swing the companion's place with it.
void AiPlayerControl::FrameOnCamera() {
    engine::Transform* camera = GameCamera();
    if (!camera) return;
    const GameControl* car = GameControl::instance.get();
    FrameAt(camera->Position(), HeadingOf(car ? car->transform() : *camera));
}

void AiPlayerControl::FrameAt(const Vec3& position, float heading) {
    if (EscortFollowParent)
        EscortFollowParent->transform().SetPositionAndRotation(position, engine::EulerToQuat(Vec3(0.0f, heading, 0.0f)));
}

void AiPlayerControl::SetTarget(engine::GameObject& NewTarget) {
    if (AiPlayer) AiPlayer->SetDestination(NewTarget.transform().Position());
}

void AiPlayerControl::AiReSpawnToPlayer() {
    if (!EscortFollowParent || EscortFollowParent->transform().ChildCount() < 2) return;
    if (AiPlayer) AiPlayer->SetEnabled(false);
    transform().SetPosition(EscortFollowParent->transform().GetChild(1)->Position());
    if (AiPlayer) AiPlayer->SetEnabled(true);
}

void AiPlayerControl::Update() {
    const float dt = engine::Time::deltaTime();
    Label();
    Show(TargetLockAi.get(), isCatching);
    if (Escorting()) EscortDrive(dt, PlayerSpeed());
    else EscapeDrive();
    GameControl* control = GameControl::instance.get();
    if (AiPlayerMode == AiMode::FriendlyEscape && AiPlayer) AiPlayer->speed = kEscapeSpeedFriendly;
    if (AiPlayerMode == AiMode::GuiltyEscape && AiPlayer && control && control->CurrentRacePoint)
        AiPlayer->speed = kEscapeSpeedGuilty - control->CurrentRacePoint->CatchScore / 10;
    if (AiPlayer) AiPlayer->speed = SpeedClearOfPlayer(*AiPlayer, AiPlayer->speed);
    Wheels(dt);
}

void AiPlayerControl::Label() {
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->PlayerCar) DistanceToPlayer = glm::distance(transform().Position(), ui->PlayerCar->transform().Position());
    if (DistanceParent) {
        engine::Transform& holder = DistanceParent->transform();
        holder.SetLocalScale(Vec3(DistanceToPlayer / 34 + 1));
        if (engine::Transform* camera = GameCamera()) {
            const Vec3 c = camera->Position();
            holder.LookAt(Vec3(c.x, holder.Position().y, c.z));
        }
    }
    isCatching = DistanceToPlayer < kCatchDistance;
    if (!DistanceText) return;
    switch (AiPlayerMode) {
    case AiMode::FriendlyEscort:
        DistanceText->text = Word("Lisa");
        break;
    case AiMode::GuiltyEscort:
        DistanceText->text = Word("TARGET");
        break;
    default:
        DistanceText->text = isCatching ? "" : engine::FormatNearest(DistanceToPlayer) + " m";
        break;
    }
}

void AiPlayerControl::EscortDrive(float dt, float S) {
    if (timer > 0) {
        timer -= dt;
    } else {
        if (Target) SetTarget(*Target);
        timer = kReplanSeconds;
    }
    if (EscortFollow) {
        EscortGasTimer += dt;
        if (EscortGasTimer > kSwapSeconds) {
            SwapEscortSide(44, 4);
            EscortGasTimer = 0;
        } else if (EscortGasTimer > kCloseInSeconds && S > kCloseInSpeed) {
            // Closer in, on the side it is on.
            engine::Transform& follow = EscortFollow->transform();
            follow.SetLocalPosition(Vec3(follow.LocalPosition().x > 0 ? 6.0f : -6.0f, 0.0f, 32.0f));
        }
    }
    if (Target) DistanceToTarget = glm::distance(transform().Position(), Target->transform().Position());
    FrameOnCamera();
    if (DistanceToTarget > kLostDistance) AiReSpawnToPlayer();
    if (AiPlayer) {
        AiPlayer->speed = std::clamp((S + 1) * DistanceToTarget * 0.5f / 40, 18.0f, 80.0f);
        AiPlayer->angularSpeed = std::clamp((S + 1) * DistanceToTarget / 10, 80.0f, 8000.0f);
        AiPlayer->acceleration = std::clamp((S + 1) * DistanceToTarget / 60, 18.0f, 800.0f);
    }
}

void AiPlayerControl::EscapeDrive() {
    if (Target) DistanceToTarget = glm::distance(transform().Position(), Target->transform().Position());
    if (DistanceToTarget < kJunctionReached) NextJunction();
    GameControl* control = GameControl::instance.get();
    GameUiController* ui = GameUiController::instance.get();
    if (control && control->ArrowNavigator && ui && ui->PlayerCar) {
        const Vec3 p = transform().Position();
        AiArrowTarget = Vec3(p.x, ui->PlayerCar->transform().Position().y, p.z);
        control->ArrowNavigator->transform().LookAt(AiArrowTarget);
    }
}

// From the junction reached, down a random road of it to the junction at that road's far end,
// unless that is where it came from (then it draws again next frame). A junction of one road, or
// a road that ends nowhere, sends it to a random junction of the list.
void AiPlayerControl::NextJunction() {
    const auto* junction = Target ? Target->GetComponent<WaypointConnector>() : nullptr;
    if (!junction || junction->ConnectPoint.size() < 2) {
        RandomJunction("RANDOMIZE OLDU   :   ");
        return;
    }
    const auto& points = junction->ConnectPoint;
    engine::Transform* picked = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
    const auto* point = picked ? picked->gameObject().GetComponent<WaypointConnectPoint>() : nullptr;
    engine::Transform* end = point ? FarEnd(*picked, *point) : nullptr;
    const auto* farPoint = end ? end->gameObject().GetComponent<WaypointConnectPoint>() : nullptr;
    WaypointConnector* candidate = farPoint ? farPoint->WaysConnector.get() : nullptr;
    const char* way = point && point->FirstWaypoint ? "DUZ" : "TERS";
    if (!candidate) {
        RandomJunction("RANDOMIZE OLDU   :   ");
        return;
    }
    if (&candidate->gameObject() == LastTarget.get()) {
        engine::Log::Info(way, " SIKINTI");
        return;
    }
    LastTarget = Target;
    Target = NewTarget = &candidate->gameObject();
    SetTarget(*Target);
    engine::Log::Info(way, " BULDU   :   ", candidate->gameObject().Name());
}

void AiPlayerControl::RandomJunction(const char* logLine) {
    if (RoadConnectorList.empty()) return;
    LastTarget = Target;
    Target = NewTarget = RoadConnectorList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(RoadConnectorList.size())))];
    if (!Target) return;
    SetTarget(*Target);
    engine::Log::Info(logLine, Target->Name());
}

void AiPlayerControl::Wheels(float dt) {
    if (AiWheels.size() < 4 || !AiWheels[0] || !Target) return;
    engine::Transform& front = AiWheels[0]->transform();
    const Vec3 aim = Target->transform().Position();
    front.LookAt(Vec3(aim.x, front.Position().y, aim.z));
    Vec3 e = front.LocalEulerAngles();
    e.y = std::clamp(Mathf::SignedAngle(e.y), -kWheelLock, kWheelLock);
    front.SetLocalEulerAngles(e);
    const float speed = AiPlayer ? glm::length(AiPlayer->Velocity()) : 0.0f;
    front.Rotate(Vec3(speed * kWheelSpin * dt, 0.0f, 0.0f));
    const Vec3 angles = front.LocalEulerAngles();
    if (AiWheels[1]) AiWheels[1]->transform().SetLocalEulerAngles(angles);
    for (int k = 2; k < 4; ++k)
        if (AiWheels[k]) AiWheels[k]->transform().SetLocalEulerAngles(Vec3(angles.x, 0.0f, 0.0f));
}

// Rammed, it loses the speed that a push of S x 3000 newtons against its heading takes off
// in one physics step; its agent carries on from there.
void AiPlayerControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.CompareTag("Player") || !AiPlayer) return;
    const float mass = AiPlayerRB ? AiPlayerRB->Mass() : 1.0f;
    const Vec3 push = -transform().Forward() * PlayerSpeed() * kPush * engine::Time::fixedDeltaTime() / mass;
    AiPlayer->SetVelocity(AiPlayer->Velocity() + push);
}
