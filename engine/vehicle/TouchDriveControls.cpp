/*
 * Turns fingers on the on-screen elements into pedal, steering and nitro values, which
 * DriveControls::Read fetches through Current(). Pointer handlers keep a finger count and position
 * for each element in a Hold, and the getters work from these on demand. Window events switch the
 * drive mode, and Update lays the controls out again when it sees the mode or scheme differ from
 * what is shown. LateUpdate clears the boost flags, so they must be read earlier in the frame.
 */
#include "engine/vehicle/TouchDriveControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"

#include <cmath>

namespace engine {

namespace {

Ref<TouchDriveControls> g_current;

void Anchor(RectTransform& rt, const Vec2& min, const Vec2& max, const Vec2& pivot, const Vec2& position) {
    rt.SetAnchors(min, max);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
}

void Show(const Ref<GameObject>& element, bool shown) {
    if (element && element->ActiveSelf() != shown) element->SetActive(shown);
}

} // namespace

TouchDriveControls* TouchDriveControls::Current() { return g_current.get(); }

// One of two pedals counts, depending on dosedGas_. The plain one is all or nothing; the dosed one
// grows with the finger's height in its bounds. If dosedGasMinimum is 0.3, a finger halfway up
// gives 0.3 + 0.7 * 0.5 = 0.65. Without a RectTransform to measure, a held dosed pedal gives full
// gas.
float TouchDriveControls::Gas() const {
    if (!dosedGas_) return gasFull_.Down() ? 1.0f : 0.0f;
    if (!gas_.Down()) return 0.0f;
    float fraction = 1.0f;
    if (auto* rt = gas ? gas->GetComponent<RectTransform>() : nullptr) {
        Rect r = rt->ScreenBounds();
        fraction = Mathf::InverseLerp(r.min.y, r.max.y, gas_.position.y);
    }
    return dosedGasMinimum + (1.0f - dosedGasMinimum) * fraction;
}

float TouchDriveControls::Steer() const {
    switch (DriveControls::Scheme()) {
    // Both arrows held at once cancel out.
    case TouchScheme::Buttons: return (right_.Down() ? 1.0f : 0.0f) - (left_.Down() ? 1.0f : 0.0f);
    // A wheel turned 90 degrees of a maximum 180 steers 0.5. A maximum of zero gives no steering
    // instead of a division by zero.
    case TouchScheme::SteeringWheel: return maxWheelAngle > 0.0f ? Mathf::Clamp(wheelAngle_ / maxWheelAngle, -1.0f, 1.0f) : 0.0f;
    case TouchScheme::Tilt:
        return tiltFullLock > 0.0f ? Mathf::Clamp(-Input::acceleration().y / tiltFullLock, -1.0f, 1.0f) : 0.0f;
    }
    return 0.0f;
}

// The member pointer lets one set of handlers serve whichever Hold the element belongs to. An
// element that is not set is skipped, so its Hold stays released.
void TouchDriveControls::Watch(const Ref<GameObject>& element, Hold TouchDriveControls::*member, bool boost) {
    if (!element) return;
    auto* trigger = element->GetComponent<PointerEventTrigger>();
    if (!trigger) trigger = element->AddComponent<PointerEventTrigger>();
    // The handlers may outlive this component (they sit on the element): they reach it through a
    // reference that reads null once it is gone.
    Ref<TouchDriveControls> self(this);
    trigger->Add(PointerEventType::Down, [self, member, boost](const PointerEventData& e) {
        if (!self) return;
        Hold& h = self.get()->*member;
        // Only the first finger counts as a press; a second one on the same element raises no new
        // boost.
        if (++h.pointers == 1 && boost) self->boostPressed_ = true;
        h.position = e.position;
    });
    trigger->Add(PointerEventType::Drag, [self, member](const PointerEventData& e) {
        if (self) (self.get()->*member).position = e.position;
    });
    trigger->Add(PointerEventType::Up, [self, member, boost](const PointerEventData&) {
        if (!self) return;
        Hold& h = self.get()->*member;
        // ApplyLayout may have reset the Hold while a finger was still down. The check keeps the
        // late Up from taking the count below zero or reporting a second release.
        if (h.pointers > 0 && --h.pointers == 0 && boost) self->boostReleased_ = true;
    });
}

void TouchDriveControls::Awake() {
    g_current = this;
    if (Window* window = gameObject().engine().GetSystem<Window>())
        windowListener_ = window->AddEventListener([](const SDL_Event& e) {
            // SDL can report mouse clicks as touches under SDL_MOUSE_TOUCHID; those must not
            // switch a desktop player to touch mode.
            if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SDL_MOUSE_TOUCHID) DriveControls::SetMode(DriveInputMode::Touch);
            if (e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) DriveControls::SetMode(DriveInputMode::Desktop);
        });
    Watch(left, &TouchDriveControls::left_);
    Watch(right, &TouchDriveControls::right_);
    Watch(steeringWheel, &TouchDriveControls::wheel_);
    Watch(gas, &TouchDriveControls::gas_);
    Watch(gasFull, &TouchDriveControls::gasFull_);
    Watch(brake, &TouchDriveControls::brake_);
    Watch(handbrake, &TouchDriveControls::handbrake_);
    Watch(nitro, &TouchDriveControls::nitro_, true);
    // Notes the brake's authored place before Start or Update lays anything out, since the tilt
    // scheme moves it and PlaceBrake needs the way back.
    if (auto* rt = brake ? brake->GetComponent<RectTransform>() : nullptr) {
        brakeAnchorMin_ = rt->AnchorMin();
        brakeAnchorMax_ = rt->AnchorMax();
        brakePivot_ = rt->Pivot();
        brakePosition_ = rt->AnchoredPosition();
    }
}

void TouchDriveControls::Start() { CheckController(); }

void TouchDriveControls::OnDestroy() {
    // A newer instance may have registered itself since, and its entry must stay.
    if (g_current.get() == this) g_current = nullptr;
    if (Window* window = gameObject().engine().GetSystem<Window>(); window && windowListener_)
        window->RemoveEventListener(windowListener_);
}

void TouchDriveControls::CheckController() {
    if (!VehicleController::Player()) return;
    // A stored 0 selects the dosed pedal and any other number the plain one. Outside touch mode,
    // or with no key, the present choice stands.
    if (DriveControls::Mode() == DriveInputMode::Touch && !dosedGasKey.empty())
        dosedGas_ = PlayerPrefs::GetInt(dosedGasKey) == 0;
    ApplyLayout();
}

// From here on this world position takes the place of the authored anchors. Under the tilt scheme
// it is only stored, and used once another scheme is chosen.
void TouchDriveControls::RememberBrakeHome(const Vec3& worldPosition) {
    brakeHome_ = worldPosition;
    brakeHomeKnown_ = true;
    if (DriveControls::Scheme() != TouchScheme::Tilt) PlaceBrake();
}

void TouchDriveControls::ApplyLayout() {
    // What is being shown is recorded first, so Update does not lay out again until the mode or
    // scheme changes.
    shownMode_ = DriveControls::Mode();
    shownScheme_ = DriveControls::Scheme();
    laidOut_ = true;
    bool touch = shownMode_ == DriveInputMode::Touch;
    struct Entry {
        const Ref<GameObject>& element;
        Hold& hold;
        bool shown;
    };
    // In touch mode exactly one of the two gas pedals shows. Under tilt the arrows and the wheel
    // are hidden while the pedals, handbrake and nitro stay.
    Entry entries[] = {
        {left, left_, touch && shownScheme_ == TouchScheme::Buttons},
        {right, right_, touch && shownScheme_ == TouchScheme::Buttons},
        {steeringWheel, wheel_, touch && shownScheme_ == TouchScheme::SteeringWheel},
        {gas, gas_, touch && dosedGas_},
        {gasFull, gasFull_, touch && !dosedGas_},
        {brake, brake_, touch},
        {handbrake, handbrake_, touch},
        {nitro, nitro_, touch},
    };
    for (Entry& e : entries) {
        Show(e.element, e.shown);
        if (e.shown) continue;
        // A hidden control hears no more of its fingers: it is let go.
        if (&e.hold == &nitro_ && nitro_.Down()) boostReleased_ = true;
        // Clearing the finger count keeps a control hidden under a finger from reading as held for
        // good.
        e.hold = Hold{};
    }
    PlaceBrake();
}

void TouchDriveControls::PlaceBrake() {
    if (!brake) return;
    auto* rt = brake->GetComponent<RectTransform>();
    if (!rt) return;
    if (DriveControls::Scheme() == TouchScheme::Tilt) {
        // Under tilt the left arrow is hidden, so the brake takes over its anchors, pivot and
        // position. If there is no left arrow to copy, the brake stays where it is.
        if (auto* at = left ? left->GetComponent<RectTransform>() : nullptr)
            Anchor(*rt, at->AnchorMin(), at->AnchorMax(), at->Pivot(), at->AnchoredPosition());
    } else if (brakeHomeKnown_) {
        brake->transform().SetPosition(brakeHome_);
    } else {
        Anchor(*rt, brakeAnchorMin_, brakeAnchorMax_, brakePivot_, brakePosition_);
    }
}

// Needs steeringWheel to be set, which Update checks first. The wheel's position is used directly
// as screen coordinates.
float TouchDriveControls::WheelPointerAngle(const Vec2& screen) const {
    Vec3 centre = steeringWheel->transform().Position();
    return std::atan2(screen.y - centre.y, screen.x - centre.x) * Mathf::Rad2Deg;
}

void TouchDriveControls::Update() {
    if (!laidOut_ || shownMode_ != DriveControls::Mode() || shownScheme_ != DriveControls::Scheme()) ApplyLayout();
    if (!steeringWheel) return;
    if (wheel_.Down()) {
        float a = WheelPointerAngle(wheel_.position);
        // A new grab starts from the finger's present angle, so its first step is zero and the
        // wheel does not jump to the finger.
        if (!wheelGrabbed_) wheelGrabPointer_ = a;
        wheelGrabbed_ = true;
        // Counter-clockwise on screen is a positive pointer angle: the wheel turns the other way.
        wheelAngle_ = Mathf::Clamp(wheelAngle_ - Mathf::DeltaAngle(wheelGrabPointer_, a), -maxWheelAngle, maxWheelAngle);
        // Moving the reference each frame adds only the turn since the last one, so the wheel can
        // follow a finger past half a turn. A finger going from 170 to -170 degrees counts as 20,
        // not -340.
        wheelGrabPointer_ = a;
    } else {
        wheelGrabbed_ = false;
        // Once released, the wheel turns back to centre at a steady wheelReturnSpeed degrees per
        // second and stops there without overshooting.
        wheelAngle_ = Mathf::MoveTowards(wheelAngle_, 0.0f, wheelReturnSpeed * Time::deltaTime());
    }
    // A positive wheelAngle_ is a clockwise turn and steers right, while a positive z rotation is
    // counter-clockwise, hence the minus.
    steeringWheel->transform().SetLocalEulerAngles({0.0f, 0.0f, -wheelAngle_});
}

void TouchDriveControls::LateUpdate() {
    // A tap that goes down and up within one frame leaves both flags set until this point, so
    // neither edge hides the other.
    boostPressed_ = false;
    boostReleased_ = false;
}

} // namespace engine
