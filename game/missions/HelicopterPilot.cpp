#include "game/missions/HelicopterPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/HelicopterPlayerControl.h"
#include "game/ui/JoystickUI.h"
#include "game/world/CityData.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kCruise = 35;       // metres above the gate's foot: clear of trees, lamps and bridges
constexpr float kClearance = 12;    // metres above a roof
constexpr float kCorridor = 14;     // metres either side of the way that must be clear
constexpr float kClimbSlope = 0.4f; // metres up per metre on it plans (it can climb 0.5 at full speed)
constexpr float kGateMargin = 15;   // metres under the top of a gate's trigger it flies through
constexpr float kSinkSlope = 0.4f;  // metres down per metre on toward the gate
constexpr float kSlowUnder = 15;    // metres too low for a building ahead at which it stands
constexpr float kHeightGain = 0.8f; // metres per second climbed per metre off its height
constexpr float kTurnTime = 1;      // seconds to take out a heading error
constexpr float kResurvey = 20;     // metres off the surveyed way that ask for a new survey
constexpr float kTop = 112;         // metres: under the helicopter's ceiling
constexpr int kLeftFinger = 71, kRightFinger = 72; // pointer ids no screen gives a finger

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Metres from a point to the segment a..b in the ground plane.
float FromSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float u = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(a + ab * u - p);
}

Vec2 Xz(const Vec3& v) { return {v.x, v.z}; }

// A disc's value scaled back inside it, keeping `first` and fitting the other axis beside it.
float Beside(float first, float wanted) {
    const float room = std::sqrt(std::max(0.0f, 1 - first * first));
    return std::clamp(wanted, -room, room);
}

} // namespace

void HelicopterPilot::Survey(const Vec3& from, const Gate& gate) {
    obstacles_.clear();
    for (const BuildingData& b : city_.buildings) {
        const float radius = glm::length(b.size) * 0.5f;
        if (FromSegment(b.center, Xz(from), Xz(gate.foot)) < radius + kCorridor) obstacles_.push_back({b.center, radius, b.height});
    }
    surveyedFrom_ = from;
    surveyedTo_ = gate.foot;
    surveyed_ = true;
}

float HelicopterPilot::HeightNeeded(const Vec3& here, const Vec3& toward) const {
    Vec2 way = Xz(toward) - Xz(here);
    const float length = glm::length(way);
    way = length > 1e-3f ? way / length : Vec2(0, 1);
    float needed = -1e9f;
    for (const Obstacle& o : obstacles_) {
        const Vec2 d = o.centre - Xz(here);
        const float ahead = glm::dot(d, way);
        const float aside = std::abs(d.x * way.y - d.y * way.x);
        if (ahead < -o.radius || ahead > length + o.radius || aside > o.radius + kCorridor) continue;
        needed = std::max(needed, o.top + kClearance - kClimbSlope * std::max(0.0f, ahead - o.radius));
    }
    return needed;
}

HelicopterPilot::Sticks HelicopterPilot::Steer(const HelicopterPlayerControl& helicopter, const Gate& gate) {
    const engine::Transform& t = helicopter.transform();
    const Vec3 here = engine::WorldOrigin::ToCity(t.Position());
    const float power = std::max(helicopter.EnginePower, 1.0f);
    const float distance = Flat(here, gate.foot);
    Vec3 way(gate.foot.x - here.x, 0, gate.foot.z - here.z);
    way = distance > 1e-3f ? way / distance : t.Forward();

    // The height: the cruise, over the roofs ahead, and down into the gate as it comes near.
    const float needed = HeightNeeded(here, gate.foot);
    const float intoGate = gate.top - kGateMargin + kSinkSlope * distance;
    const float height = std::min(std::max(std::min(std::max(gate.foot.y + kCruise, needed), intoGate), needed), kTop);
    const float climb = std::clamp((height - here.y) * kHeightGain, -0.5f * power, 0.5f * power);
    // On toward the gate, slower the further under a roof ahead it still is, or over the gate
    // with no roof to keep it up there.
    float on = power * std::clamp(1 - (needed - here.y) / kSlowUnder, 0.0f, 1.0f);
    on *= std::clamp(1 - (here.y - std::max(intoGate, needed)) / kSlowUnder, 0.0f, 1.0f);
    const Vec3 velocity = way * on + Vec3(0, climb, 0);

    Sticks s;
    const float dt = engine::Time::deltaTime();
    const Vec3 f = t.Forward();
    const float heading = std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    const float bearing = std::atan2(way.x, way.z) * engine::Mathf::Rad2Deg;
    // The left stick's throw turns the nose 2 degrees a frame.
    s.left.x = std::clamp(engine::Mathf::DeltaAngle(heading, bearing) * dt / (2 * kTurnTime), -1.0f, 1.0f);
    s.left.y = Beside(s.left.x, glm::dot(velocity, f) / power);
    s.right.y = std::clamp(2 * glm::dot(velocity, t.Up()) / power, -1.0f, 1.0f);
    s.right.x = Beside(s.right.y, glm::dot(velocity, t.Right()) / power);
    return s;
}

void HelicopterPilot::FlyTo(HelicopterPlayerControl& helicopter, const Gate& gate) {
    const Vec3 here = engine::WorldOrigin::ToCity(helicopter.transform().Position());
    if (!surveyed_ || Flat(surveyedTo_, gate.foot) > 1 || FromSegment(Xz(here), Xz(surveyedFrom_), Xz(surveyedTo_)) > kResurvey)
        Survey(here, gate);
    const Sticks s = Steer(helicopter, gate);
    if (helicopter.LeftJoystick) Thumb(*helicopter.LeftJoystick, kLeftFinger, s.left);
    if (helicopter.RightJoystick) Thumb(*helicopter.RightJoystick, kRightFinger, s.right);
}

void HelicopterPilot::LetGo(HelicopterPlayerControl& helicopter) {
    for (auto [stick, finger] : {std::pair{helicopter.LeftJoystick.get(), kLeftFinger}, std::pair{helicopter.RightJoystick.get(), kRightFinger}})
        if (stick && stick->joystickeDokunuluyor && stick->joystickeDokunanParmakID == finger)
            stick->ParmakKalkti(engine::PointerEventData{finger, Vec2(stick->merkezNoktasi.x, stick->merkezNoktasi.y), {}, {}});
    surveyed_ = false;
}

// A thumb put down on the knob and moved to where the stick reads the value.
void HelicopterPilot::Thumb(JoystickUI& stick, int finger, Vec2 value) {
    if (!stick.joystickImageTR || !stick.gameObject().ActiveInHierarchy()) return;
    if (!stick.joystickeDokunuluyor) {
        const Vec3 knob = stick.joystickImageTR->transform().Position();
        stick.ParmakDokundu(engine::PointerEventData{finger, Vec2(knob.x, knob.y), {}, Vec2(knob.x, knob.y)});
    }
    if (stick.joystickeDokunanParmakID != finger) return; // a player's finger holds it
    const Vec2 at = Vec2(stick.merkezNoktasi.x, stick.merkezNoktasi.y) + value * stick.hareketAlaniYaricap();
    stick.ParmakSuruklendi(engine::PointerEventData{finger, at, {}, {}});
}
