#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
} // namespace engine

// What a car model says about itself: where its wheels, plate, spoiler and underglow go, its
// lights and flames, its camera numbers and what kind of vehicle it is. Every "Cars/<code>" model
// carries one on its root; the appearance applier reads it when it builds the car. Transforms are
// the objects that carry them.
//
// Each frame, on the garage's current car only: a motorcycle leans into its slide (at most 40
// degrees) and its riders' animators get "MotorSpeed" (km/h) and "MotorAngle" (steer input); a
// shown truck trailer sits on its hitch and pulls the chase camera out to 12 m and up to 2.8 m
// (6.6 and 2.4 without it); a shown limousine passenger walks forward at 0.72 m/s for 7 s and
// is then hidden.
class CarInfo : public engine::Component {
public:
    engine::Vec3 BodyPos{0.0f};
    engine::Vec3 BodyScale{1.0f};
    engine::Ref<engine::GameObject> SpoilerPosition;
    engine::Ref<engine::GameObject> PlatePosition;
    engine::Ref<engine::GameObject> FlameParent;
    engine::Ref<engine::GameObject> ExhaustFlame;
    engine::Ref<engine::GameObject> NitroFlame;
    engine::Vec3 SpoilerScale{1.0f};
    engine::Vec3 FRWheelPosition{0.0f};
    engine::Vec3 FLWheelPosition{0.0f};
    engine::Vec3 RRWheelPosition{0.0f};
    engine::Vec3 RLWheelPosition{0.0f};
    engine::Vec3 WheelScale{1.0f};
    engine::Vec3 NeonPosition{0.0f};
    engine::Vec3 NeonScale{1.0f};
    bool isSpecialCar = false;
    engine::Ref<engine::MeshRenderer> CarLightMesh;
    std::shared_ptr<engine::Material> LightNormal;
    std::shared_ptr<engine::Material> LightBrake;
    bool isMotorcycle = false;
    engine::Vec3 CarColliderScale{1.0f};
    engine::Ref<engine::GameObject> MotoWheel1;
    engine::Ref<engine::GameObject> MotoWheel2;
    engine::Ref<engine::GameObject> MotorRider;
    engine::Ref<engine::GameObject> TruckTrailer;
    engine::Ref<engine::GameObject> LimousinePassanger;
    engine::Ref<engine::GameObject> MotorPassangerRider;
    float PassengerInCarTimer = 0.0f;
    float CarCameraDistance = 5.4f;
    float CarCameraHeight = 1.0f;

    // The objects the game moves, hides, lights or swaps while it runs (with what they hold): the
    // places parts are put at, the flames, the tail lights, a motorcycle's wheels and riders, a
    // trailer and a passenger. Merging a model's rigid parts leaves them be.
    std::vector<const engine::GameObject*> ChangingParts() const;

    void Update() override;

private:
    void Motorcycle();
    void TrailerCamera();
    void Passenger(float dt);
};
