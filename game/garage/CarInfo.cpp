/*
 * Animates the special parts of the car in use and lists the objects that must stay separate when
 * a model is merged. Update first checks that the garage's current car is this one, then runs the
 * motorcycle, trailer and passenger steps, which depend on the parts the model has. The trailer
 * step also hands its camera numbers to the car assistant, and the passenger step keeps its
 * progress in a timer between frames.
 */
#include "game/garage/CarInfo.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/vehicle/CarAssistant.h"

#include <algorithm>

namespace {

constexpr int kRearLeft = 2; // wheel order: front-left, front-right, rear-left, rear-right

// A missing rider or one without an animator is passed over silently.
void RiderFloats(engine::GameObject* rider, const engine::VehicleController& car) {
    auto* animator = rider ? rider->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    animator->SetFloat("MotorSpeed", car.Speed());
    animator->SetFloat("MotorAngle", car.steerInput);
}

} // namespace

// Unset references are skipped, and the tail lights are added apart because that field holds a
// renderer, not an object. A new field for an object that moves or hides at run time belongs in
// this list too.
std::vector<const engine::GameObject*> CarInfo::ChangingParts() const {
    std::vector<const engine::GameObject*> parts;
    for (const auto* ref : {&SpoilerPosition, &PlatePosition, &FlameParent, &ExhaustFlame, &NitroFlame, &MotoWheel1, &MotoWheel2,
                            &MotorRider, &TruckTrailer, &LimousinePassanger, &MotorPassangerRider})
        if (const engine::GameObject* o = ref->get()) parts.push_back(o);
    if (const engine::MeshRenderer* lights = CarLightMesh.get()) parts.push_back(&lights->gameObject());
    return parts;
}

void CarInfo::Update() {
    CarAndUpgrades* garage = CarAndUpgrades::instance.get();
    if (!garage || garage->SelectedCarInfo.get() != this) return;
    if (isMotorcycle) Motorcycle();
    // This test is the null check for TrailerCamera, which uses the trailer directly.
    if (TruckTrailer) TrailerCamera();
    Passenger(engine::Time::deltaTime());
}

void CarInfo::Motorcycle() {
    const engine::VehicleController* car = engine::VehicleController::Player();
    if (!car) return;
    // A velocity angle of 90 gives a lean of 15, applied as -15 about z; 300 would give 50 and is
    // held at 40.
    const float lean = std::clamp(car->VelocityAngle() / 6.0f, -40.0f, 40.0f);
    transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, -lean));
    RiderFloats(MotorRider.get(), *car);
    if (MotorPassangerRider && MotorPassangerRider->ActiveSelf()) RiderFloats(MotorPassangerRider.get(), *car);
    const engine::GameObject* rearLeft = car->wheelMounts[kRearLeft].get();
    if (!MotoWheel1 || !rearLeft) return;
    // Only the rear-left wheel's x angle is taken over, with y and z set to zero. The second wheel
    // then copies the first one's world rotation, so it has to be set afterwards.
    MotoWheel1->transform().SetLocalEulerAngles(engine::Vec3(rearLeft->transform().LocalEulerAngles().x, 0.0f, 0.0f));
    if (MotoWheel2) MotoWheel2->transform().SetRotation(MotoWheel1->transform().Rotation());
}

void CarInfo::TrailerCamera() {
    const bool hitched = TruckTrailer->ActiveSelf();
    if (hitched) TruckTrailer->transform().SetLocalPosition(engine::Vec3(0.0f));
    // These overwrite the car's own camera numbers every frame, so values loaded from the model do
    // not last on a car with a trailer.
    CarCameraDistance = hitched ? 12.0f : 6.6f;
    CarCameraHeight = hitched ? 2.8f : 2.4f;
    // The assistant steers the chase camera by the current car's numbers.
    if (CarAssistant* assistant = CarAssistant::instance.get()) {
        assistant->car.cameraDistance = CarCameraDistance;
        assistant->car.cameraHeight = CarCameraHeight;
    }
}

void CarInfo::Passenger(float dt) {
    engine::GameObject* passenger = LimousinePassanger.get();
    if (!passenger || !passenger->ActiveSelf()) return;
    // Seven seconds at 0.72 m/s cover about 5 m. The first frame that finds the timer at 7 or more
    // hides the passenger and zeroes the timer, so showing it again starts a new walk from
    // wherever it stands.
    if (PassengerInCarTimer < 7.0f) {
        PassengerInCarTimer += dt;
        engine::Transform& t = passenger->transform();
        t.SetPosition(t.Position() + t.Forward() * (dt * 0.72f));
        return;
    }
    passenger->SetActive(false);
    PassengerInCarTimer = 0.0f;
}
