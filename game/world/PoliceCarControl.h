#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class ColorGrading;
class GameObject;
class Light;
class Image;
class Material;
class MeshRenderer;
class RectTransform;
class RigidBody;
class VehicleController;
} // namespace engine

// The single police car that chases the player between missions. It steers straight at an aim
// point 4 m ahead of and 3 m beside the player's car (the side switches every 5 s), its tyres grip
// harder the farther it is from that point, and beyond 60 m it is put down 10 m behind the player.
// The pressure (TargetHealth) rises with rams and while the player stands still beside it; above
// 1000 the player is busted (PoliceCarControlBusted.cpp). After 30 s the player may escape: with
// no contact for 10 s and the car more than 12 m off its aim point the pressure drains, and at 0
// the escape pays 1200 coins and 1200 experience. The player's final drive falls from 4 to 2 as
// the pressure rises to 1000.
//
// It drives on its own VehicleController (not player-controlled) at full throttle and never
// brakes; once the player is busted it lets go and brakes, and bumps no longer count. Each pursuit
// it wears the next of the catalogue's police cars (Looks). Its roof bar's red and blue lamps
// flash in turn with the HUD's police light, on through the busted sequence, and its siren wails,
// or yelps once the car is close. One instance, registered as PoliceCarControl::instance;
// inactive until a pursuit starts.
class PoliceCarControl : public engine::Component {
public:
    static engine::Ref<PoliceCarControl> instance;

    engine::Ref<engine::RigidBody> RB;
    engine::Ref<engine::VehicleController> Car;
    engine::Ref<engine::GameObject> Target;       // the player's car
    engine::Ref<engine::GameObject> LookAtObject; // child turned to the aim point: its yaw steers
    engine::Ref<engine::GameObject> FollowObj;    // copy of Target's pose
    engine::Ref<engine::GameObject> FollowPoint;  // the aim point, under FollowObj
    float SideOffset = 1;       // metres beside the player; alternates between -3 and +3
    float DistanceToPlayer = 0; // metres from the police car to the aim point
    float SideOffsetTimer = 5;  // seconds between side switches
    bool CanEscape = false;
    float TargetHealth = 0;     // the pressure
    float LastContactTimer = 0; // seconds since the police car last touched the player
    float EscapeTrashold = 200;
    engine::Ref<engine::ColorGrading> ColorEffectPolice;
    engine::Ref<engine::AudioSource> Siren;
    bool BustedPlayer = false;
    float PoliceCarSpeed = 0; // km/h
    float EscapeTimer = 0;    // seconds since the pursuit started
    float FinishSteerTimer = 0;
    // Seconds the car has crawled while 10 m or more off its aim point: a car that never brakes
    // nor reverses
    // stays pinned against a wall, so after a while it is put down behind the player again.
    float StuckTimer = 0;
    // A roof-bar lamp: its lens and its point light. The lens swaps between its own material, lit,
    // and a darker copy without the glow made at start (the lit one is shared with every car of
    // the model, so it is never changed).
    struct Lamp {
        engine::Ref<engine::MeshRenderer> Lens;
        engine::Ref<engine::Light> Glow;
        std::shared_ptr<engine::Material> Lit, Dark;
    };
    // A catalogue police car the rig can wear: its body under the rig's BodyMount, with the lamps
    // on its own light bar, and the scale of its drawn wheels.
    struct Look {
        engine::Ref<engine::GameObject> Body;
        engine::Vec3 WheelScale{1.0f};
        std::array<Lamp, 2> LightBar; // red, blue
    };
    // Worn in turn, one a pursuit; the others hidden.
    std::vector<Look> Looks;
    size_t WornLook = 0;
    // Looped on Siren: the wail, and the yelp while the car is close.
    std::shared_ptr<engine::AudioClip> SirenWail, SirenYelp;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Starts (true) or ends (false) a pursuit; a start during a pursuit keeps the pressure.
    void PoliceActivating(bool Status);
    bool Active() const;
    // Shows that look and hides the others; the drawn wheels take its scale.
    void Wear(size_t look);
    void ClosePoliceWarning();
    void SideOffsetChange();
    void BackOrjColor();
    void CarMove();
    // The busted sequence (PoliceCarControlBusted.cpp).
    void Busted();
    void PoliceBustedNextButton();

    CD_OPERATIONS(PoliceCarControl, {"ClosePoliceWarning", &PoliceCarControl::ClosePoliceWarning},
                  {"SideOffsetChange", &PoliceCarControl::SideOffsetChange},
                  {"BackOrjColor", &PoliceCarControl::BackOrjColor})

private:
    void FlashLightBar(bool redLit);
    void SirenFollow();
    void Escape();
    void FollowTarget(); // FollowObj takes the player's pose, FollowPoint the aim point's place
    void ShowWarning(const char* wordId, bool green);
    void Teleport();
    bool started_ = false;
    // Found when a pursuit starts, not looked up every step: the minimap's player marker (tinted)
    // and the police icon's rectangle.
    engine::Ref<engine::Image> minimapMarker_;
    engine::Ref<engine::RectTransform> minimapIcon_;
    int litLamp_ = -1;  // the light bar's lamp lit now (0 red, 1 blue); -1 until the first flash
    float yaw_ = 0;     // degrees, the car's heading after the last CarMove
    size_t pursuits_ = 0; // started so far: which look the next one wears
};
