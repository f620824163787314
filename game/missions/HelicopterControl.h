#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}

// The police helicopter (GameControl.Helicopter). It keeps station at one of the hover stations
// carried by PositionOffsetListParent, a frame put on the game camera each frame (on the fleeing
// offender in a cop chase), changing station every 4 seconds, holding station 4 while the player
// is slow; it climbs 16 higher while its trigger volume touches something (a bridge above it).
// The searchlight always looks at Target. During a pursuit, once the police car has lost touch for
// 8 s before the escape window opens, it marks the player with GameControl.HelicopterTargetImage
// and raises the police's pressure 20 a second; once the player escapes the police set
// HelicopterDeactivate and it leaves: 3 seconds at station 4, then hidden. In a cop chase
// (GarageController.isPoliceModeOn) it keeps station 4 over the fleeing offender instead.
class HelicopterControl : public engine::Component {
public:
    static constexpr int kSlowStation = 4;
    static constexpr float kContactClimb = 16.0f;

    float FollowSpeed = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> PositionOffsetList;
    engine::Ref<engine::GameObject> PositionOffsetListParent;
    engine::Ref<engine::GameObject> NewPosition;
    float PositionTimer = 100.0f; // so the first frame picks a station
    engine::Ref<engine::GameObject> LightHelicopter;
    engine::Ref<engine::GameObject> Target;
    bool isContact = false;
    float DistanceToPlayer = 0.0f;
    bool HelicopterDeactivate = false;
    float DeactivateTimer = 0.0f;

    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Station(int index);
    void PlaceFrame(const engine::Transform& on);
    void MoveToStation(float dt);
    void Marker(float dt);
    void Leaving(float dt);
};
