#pragma once
#include "engine/core/Math.h"

#include <span>

// Where across the road the autopilot's car drives to get past traffic: each frame it tries a
// few lines beside the route (its own lane, the outer lane, the oncoming lanes, the centre),
// each swinging over from where the car is now, against where every car near it will be by the
// time it gets there at the pace it means to go (not the pace of the car it is stuck behind:
// that one would never be in the way); it keeps to the one that stays clear the longest, its own
// lane when that is as good, and says what blocks even that one, and how far off it is now.
class Overtake {
public:
    struct Car {
        engine::Vec3 position; // city coordinates
        engine::Vec3 velocity; // m/s
    };
    // The route from beside the car on, a point every kStep metres, with the asphalt either side of
    // each (metres left, right).
    struct Ahead {
        std::span<const engine::Vec3> points;
        std::span<const glm::vec2> room;
    };
    static constexpr float kStep = 3;

    // lateral: how far right of the route the car is now (metres); speed: m/s now; pace: m/s the
    // car would go for the road; cars: those near it. Returns the chosen offset right of the route (metres).
    float Choose(const Ahead& ahead, float lateral, float speed, float pace, std::span<const Car> cars);
    // Metres the chosen line stays clear; how fast (m/s, along the route) what blocks it goes, and
    // how far (metres) it is from the car now.
    float Clear() const { return clear_; }
    float BlockerSpeed() const { return blocker_.speed; }
    float BlockerGap() const { return blocker_.gap; }
    float Offset() const { return offset_; }

private:
    struct Blocker {
        float speed = 0; // m/s along the route
        float gap = 0;   // metres from the car now
    };
    // Metres a line reaching `offset` stays clear; `blocker` gets what ends it.
    float ClearFor(const Ahead& ahead, float lateral, float offset, float speed, float pace, std::span<const Car> cars,
                   Blocker& blocker) const;

    float offset_ = 0;
    float clear_ = 0;
    Blocker blocker_;
};
