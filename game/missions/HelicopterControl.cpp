/*
 * Moves the helicopter by choosing a station, placing the frame that carries the stations, and
 * easing toward the chosen one. NewPosition links these steps: Station sets it and MoveToStation
 * follows it wherever the frame has gone. Outside a cop chase, Update also runs the pursuit marker
 * and the departure, which count in seconds through dt. The trigger handlers only set isContact,
 * which PlaceFrame reads to raise the whole frame.
 */
#include "game/missions/HelicopterControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/garage/GarageController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/PoliceCarControl.h"

#include <algorithm>

using engine::Vec3;

namespace {

constexpr float kStationChangeSeconds = 4.0f;
constexpr float kSlowSpeed = 60.0f; // km/h
constexpr float kLeaveSeconds = 3.0f;
constexpr float kPressurePerSecond = 20.0f;
constexpr float kMarkAfter = 8.0f; // seconds without contact

engine::Transform* GameCamera() {
    GameUiController* ui = GameUiController::instance.get();
    return ui && ui->GameCamera ? &ui->GameCamera->transform() : nullptr;
}

} // namespace

// An index outside the list is ignored and the current station kept, so a list shorter than five
// never reaches kSlowStation.
void HelicopterControl::Station(int index) {
    if (index >= 0 && index < static_cast<int>(PositionOffsetList.size())) NewPosition = PositionOffsetList[index];
}

// The stations' frame on something: its position (higher while touching), its yaw alone.
void HelicopterControl::PlaceFrame(const engine::Transform& on) {
    if (!PositionOffsetListParent) return;
    Vec3 p = on.Position();
    if (isContact) p.y += kContactClimb;
    PositionOffsetListParent->transform().SetPositionAndRotation(p, engine::EulerToQuat(Vec3(0.0f, on.EulerAngles().y, 0.0f)));
}

void HelicopterControl::Update() {
    const float dt = engine::Time::deltaTime();
    GarageController* garage = GarageController::instance.get();
    if (garage && garage->isPoliceModeOn) {
        Station(kSlowStation);
        MoveToStation(dt);
        if (AiPlayerControl* offender = AiPlayerControl::instance.get()) PlaceFrame(offender->transform());
    } else {
        PositionTimer += dt;
        if (PositionTimer > kStationChangeSeconds) {
            // The last station is never drawn.
            Station(engine::Random::Range(0, static_cast<int>(PositionOffsetList.size()) - 1));
            PositionTimer = 0.0f;
        }
        // Comes after the random draw so that it overrides it. Once the player is fast again,
        // station 4 holds until the next draw, at most about 4 seconds later.
        if (CarAssistant::instance && CarAssistant::instance->Speed < kSlowSpeed) Station(kSlowStation);
        if (engine::Transform* camera = GameCamera()) PlaceFrame(*camera);
        MoveToStation(dt);
        Marker(dt);
        Leaving(dt);
    }
    if (LightHelicopter && Target) LightHelicopter->transform().LookAt(Target->transform().Position());
}

void HelicopterControl::MoveToStation(float dt) {
    if (!NewPosition) return;
    engine::Transform& t = transform();
    // Covers a share of the remaining gap, so it slows as it closes in: at dt 0.02 and FollowSpeed
    // 1, 2 percent a frame. The clamp prevents overshooting on a long frame. Rotation turns by
    // half of dt, without regard to FollowSpeed.
    Vec3 p = t.Position() + (NewPosition->transform().Position() - t.Position()) * std::clamp(dt * FollowSpeed, 0.0f, 1.0f);
    t.SetPositionAndRotation(p, engine::NLerp(t.Rotation(), NewPosition->transform().Rotation(), dt * 0.5f));
}

void HelicopterControl::Marker(float dt) {
    GameControl* control = GameControl::instance.get();
    engine::GameObject* marker = control ? control->HelicopterTargetImage.get() : nullptr;
    engine::Transform* camera = GameCamera();
    PoliceCarControl* police = PoliceCarControl::instance.get();
    const bool marking = police && police->Active() && !police->CanEscape && police->LastContactTimer > kMarkAfter;
    // Set before the early return, so the marker also goes off when the conditions end.
    if (marker) marker->SetActive(marking);
    if (!marking) return;
    if (camera) {
        DistanceToPlayer = glm::distance(camera->Position(), transform().Position());
        if (marker) {
            // Grows with distance to stay readable from afar: 120 away gives 2.0. Aiming at the
            // camera's x and z but the marker's own height keeps it upright.
            marker->transform().SetLocalScale(Vec3(DistanceToPlayer / 100.0f + 0.8f));
            Vec3 c = camera->Position();
            marker->transform().LookAt(Vec3(c.x, marker->transform().Position().y, c.z));
        }
    }
    // Scaled by dt, so one second adds 20 at any frame rate.
    police->TargetHealth += kPressurePerSecond * dt;
}

void HelicopterControl::Leaving(float dt) {
    if (!HelicopterDeactivate) {
        DeactivateTimer = 0.0f;
        return;
    }
    Station(kSlowStation);
    DeactivateTimer += dt;
    if (DeactivateTimer > kLeaveSeconds) {
        // Both are reset before hiding, so the helicopter does not start leaving again when it is
        // next activated.
        HelicopterDeactivate = false;
        DeactivateTimer = 0.0f;
        gameObject().SetActive(false);
    }
}

void HelicopterControl::OnTriggerStay(engine::Collider& other) {
    // Checkpoints and race points are excluded because they are markers to pass through, not
    // something to climb over.
    if (!other.gameObject().CompareTag("CheckPoint") && !other.gameObject().CompareTag("RacePoint")) isContact = true;
}

// Clears the flag whichever collider was left; if another is still inside, the next OnTriggerStay
// sets it again.
void HelicopterControl::OnTriggerExit(engine::Collider&) { isContact = false; }
