#pragma once
#include "tools/citygen/Geometry2D.h"

#include <cstdint>
#include <vector>

// What already stands on the ground, so that new buildings, props and trees keep clear of it:
// capsules (road centre lines with their clearance), convex shapes (buildings, plates, reserved
// lots) and areas (sea, parks: any polygon, entered or touched). Bucketed on a coarse grid.
class Obstacles {
public:
    Obstacles(glm::vec2 minimum, glm::vec2 maximum, float cellSize = 40.0f);

    void AddCapsule(glm::vec2 a, glm::vec2 b, float radius);
    void AddConvex(const Line2& polygon);
    void AddArea(const Line2& polygon, float margin);

    // True when a convex footprint comes closer than `gap` to anything (capsules count their radius).
    bool Blocks(const Line2& footprint, float gap = 0.0f) const;
    bool BlocksCircle(glm::vec2 center, float radius) const;

private:
    struct Capsule {
        glm::vec2 a, b;
        float radius;
    };
    struct Area {
        Line2 polygon;
    };
    enum class Kind : std::uint8_t { Capsule, Convex, Area };
    struct Item {
        Kind kind;
        std::uint32_t index;
    };

    void Insert(Item item, glm::vec2 lo, glm::vec2 hi);
    template <class F> bool AnyNear(glm::vec2 lo, glm::vec2 hi, F hit) const;

    glm::vec2 minimum_;
    float cellSize_;
    int columns_, rows_;
    std::vector<std::vector<Item>> cells_;
    std::vector<Capsule> capsules_;
    std::vector<Line2> convex_;
    std::vector<Area> areas_;
    mutable std::vector<std::uint32_t> stamps_[3];
    mutable std::uint32_t query_ = 0;
};
