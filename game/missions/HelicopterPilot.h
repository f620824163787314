#pragma once
#include "engine/core/Math.h"

#include <vector>

struct CityData;
class HelicopterPlayerControl;
class JoystickUI;

// Flies the player's helicopter to a gate with a thumb on each of its on-screen sticks: turns the
// nose to the gate with the left stick's sideways throw and flies on with its forward throw, slides
// and climbs with the right one. It cruises above the trees, climbs over the buildings on the way
// soon enough to clear them (slowing when it is still too low), and comes down into the gate's
// height before it gets there. Call FlyTo after every frame; LetGo lifts both thumbs.
class HelicopterPilot {
public:
    // Where a gate is: its foot (city coordinates) and the top of its trigger (city height).
    struct Gate {
        engine::Vec3 foot{0.0f};
        float top = 0;
    };
    // The two sticks' values, each in the unit disc (x right, y up / forward).
    struct Sticks {
        engine::Vec2 left{0.0f}, right{0.0f};
    };

    explicit HelicopterPilot(const CityData& city) : city_(city) {}

    void FlyTo(HelicopterPlayerControl& helicopter, const Gate& gate);
    void LetGo(HelicopterPlayerControl& helicopter);
    // The sticks that fly the helicopter toward the gate now.
    Sticks Steer(const HelicopterPlayerControl& helicopter, const Gate& gate);

private:
    // A building near the way to the gate, as a circle round its footprint.
    struct Obstacle {
        engine::Vec2 centre{0.0f};
        float radius = 0, top = 0; // metres, city height
    };
    void Survey(const engine::Vec3& from, const Gate& gate);
    // The height it should be at by now to clear the buildings ahead in time (city height).
    float HeightNeeded(const engine::Vec3& here, const engine::Vec3& toward) const;
    static void Thumb(JoystickUI& stick, int finger, engine::Vec2 value);

    const CityData& city_;
    std::vector<Obstacle> obstacles_; // on the way surveyed
    engine::Vec3 surveyedFrom_{0.0f}, surveyedTo_{0.0f};
    bool surveyed_ = false;
};
