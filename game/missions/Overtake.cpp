#include "game/missions/Overtake.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vec3;

namespace {

constexpr float kLines[] = {0, 4, -5.2f, -2.6f, 2, -9.2f}; // metres right of the route: its lane, the outer, the oncoming ones
constexpr float kHalfLength = 4.4f; // metres along the way two cars overlap, centre to centre
constexpr float kHalfWidth = 2.2f;  // metres across
constexpr float kKerb = 1.3f;       // metres from a car's centre to the edge of the asphalt
constexpr float kForesee = 4;       // seconds the other cars are foreseen for
constexpr float kSlowest = 6;       // m/s the car is reckoned to get on at, from a standstill too
constexpr float kSpeedingUp = 4;    // m/s² it gains speed by, at worst
constexpr float kPerMetre = 1.5f;   // metres of clear way a metre off the own lane is worth
constexpr float kOncoming = 6;      // metres more for the oncoming side
constexpr float kSwitch = 1;        // metres per metre of swinging over

Vec3 RightOf(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

// Seconds the car takes to cover `d` metres from `speed`, speeding up to `pace` (m/s).
float SecondsTo(float d, float speed, float pace) {
    const float reached = pace > speed ? std::min(pace, std::sqrt(speed * speed + 2 * kSpeedingUp * d)) : pace;
    return std::min(d / std::max(0.5f * (speed + reached), kSlowest), kForesee);
}

} // namespace

float Overtake::ClearFor(const Ahead& ahead, float lateral, float offset, float speed, float pace, std::span<const Car> cars,
                         Blocker& blocker) const {
    const std::size_t n = ahead.points.size();
    const float swing = std::clamp(speed * 1.2f, 10.0f, 30.0f); // metres to swing over in
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float d = kStep * static_cast<float>(i);
        Vec3 along = ahead.points[i + 1] - ahead.points[i];
        along.y = 0;
        const float length = glm::length(along);
        if (length < 0.1f) { // the route ends here: the follower slows for that itself
            blocker = {0, std::numeric_limits<float>::max()};
            return d;
        }
        along /= length;
        const Vec3 right = RightOf(along);
        const float u = std::min(1.0f, d / swing);
        const float o = lateral + (offset - lateral) * u * u * (3 - 2 * u);
        const glm::vec2 room = ahead.room[i];
        if (offset > room.y - kKerb || -offset > room.x - kKerb) {
            blocker = {0, d};
            return d; // off the asphalt
        }
        const Vec3 at = ahead.points[i] + right * o;
        const float t = SecondsTo(d, speed, pace);
        for (const Car& c : cars) {
            Vec3 rel = c.position + c.velocity * t - at;
            rel.y = 0;
            const float a = glm::dot(rel, along);
            if (a < -kHalfLength || a > kHalfLength || std::abs(glm::dot(rel, right)) > kHalfWidth) continue;
            const Vec3 gap = c.position - ahead.points[0];
            blocker = {glm::dot(c.velocity, along), glm::length(glm::vec2(gap.x, gap.z))};
            return d;
        }
    }
    blocker = {};
    return kStep * static_cast<float>(n - 1);
}

float Overtake::Choose(const Ahead& ahead, float lateral, float speed, float pace, std::span<const Car> cars) {
    const float was = offset_;
    float best = -1e9f;
    for (float line : kLines) {
        Blocker blocker;
        const float clear = ClearFor(ahead, lateral, line, speed, pace, cars, blocker);
        const float score = clear - kPerMetre * std::abs(line) - (line < -1 ? kOncoming : 0) - kSwitch * std::abs(line - was);
        if (score <= best) continue;
        best = score;
        offset_ = line;
        clear_ = clear;
        blocker_ = blocker;
    }
    return offset_;
}
