/*
 * Answers whether a footprint or circle would stand too near something already placed, without
 * testing every shape. The Add methods store a shape in the list of its kind, then file a small
 * kind-and-index item in the grid cells its bounding box touches. Both queries go through AnyNear,
 * which gathers items from the cells around the probe and hands them to a lambda for the exact
 * test. The grid thus decides what is tested, the lambda what blocks.
 */
#include "tools/citygen/Obstacles.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

// The extra column and row hold the maximum edge: 100 m over 40 m cells truncates to 2, plus 1
// makes 3. cells_ is sized from columns_ and rows_, so those must stay declared before it.
Obstacles::Obstacles(glm::vec2 minimum, glm::vec2 maximum, float cellSize)
    : minimum_(minimum), cellSize_(cellSize),
      columns_(static_cast<int>((maximum.x - minimum.x) / cellSize) + 1),
      rows_(static_cast<int>((maximum.y - minimum.y) / cellSize) + 1),
      cells_(static_cast<std::size_t>(columns_) * rows_) {}

void Obstacles::Insert(Item item, glm::vec2 lo, glm::vec2 hi) {
    // Clamping files a shape that reaches past the grid in the border cells, and AnyNear clamps
    // the same way, so the two still meet there. With minimum -100 and 40 m cells, x from -30 to
    // 50 gives columns 1 to 3.
    const int c0 = std::clamp(static_cast<int>((lo.x - minimum_.x) / cellSize_), 0, columns_ - 1);
    const int c1 = std::clamp(static_cast<int>((hi.x - minimum_.x) / cellSize_), 0, columns_ - 1);
    const int r0 = std::clamp(static_cast<int>((lo.y - minimum_.y) / cellSize_), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>((hi.y - minimum_.y) / cellSize_), 0, rows_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[static_cast<std::size_t>(r) * columns_ + c].push_back(item);
    // One stamp per shape keeps stamps_ indexed like the shape lists, as long as each shape is
    // inserted exactly once. Zero means not yet visited, since query_ is raised before its first
    // use.
    stamps_[static_cast<int>(item.kind)].push_back(0);
}

void Obstacles::AddCapsule(glm::vec2 a, glm::vec2 b, float radius) {
    capsules_.push_back({a, b, radius});
    Insert({Kind::Capsule, static_cast<std::uint32_t>(capsules_.size() - 1)}, glm::min(a, b) - radius,
           glm::max(a, b) + radius);
}

void Obstacles::AddConvex(const Line2& polygon) {
    convex_.push_back(polygon);
    glm::vec2 lo = polygon[0], hi = polygon[0];
    for (const glm::vec2& p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Insert({Kind::Convex, static_cast<std::uint32_t>(convex_.size() - 1)}, lo, hi);
}

void Obstacles::AddArea(const Line2& polygon, float margin) {
    areas_.push_back({polygon});
    glm::vec2 lo = polygon[0], hi = polygon[0];
    for (const glm::vec2& p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Insert({Kind::Area, static_cast<std::uint32_t>(areas_.size() - 1)}, lo, hi);
    // The area itself blocks only by containment; the margin comes from capsules laid along its
    // edges, the modulo closing the last edge.
    if (margin > 0.0f)
        for (std::size_t i = 0; i < polygon.size(); ++i) AddCapsule(polygon[i], polygon[(i + 1) % polygon.size()], margin);
}

template <class F> bool Obstacles::AnyNear(glm::vec2 lo, glm::vec2 hi, F hit) const {
    ++query_;
    const int c0 = std::clamp(static_cast<int>((lo.x - minimum_.x) / cellSize_), 0, columns_ - 1);
    const int c1 = std::clamp(static_cast<int>((hi.x - minimum_.x) / cellSize_), 0, columns_ - 1);
    const int r0 = std::clamp(static_cast<int>((lo.y - minimum_.y) / cellSize_), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>((hi.y - minimum_.y) / cellSize_), 0, rows_ - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            for (const Item& item : cells_[static_cast<std::size_t>(r) * columns_ + c]) {
                // A shape spanning several cells turns up in each; the stamp lets it be tested
                // once per query. These writes happen in a const method, so queries on one object
                // must not run at the same time.
                std::uint32_t& stamp = stamps_[static_cast<int>(item.kind)][item.index];
                if (stamp == query_) continue;
                stamp = query_;
                if (hit(item)) return true;
            }
        }
    }
    return false;
}

bool Obstacles::Blocks(const Line2& footprint, float gap) const {
    glm::vec2 lo = footprint[0], hi = footprint[0];
    for (const glm::vec2& p : footprint) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 centre = Centroid(footprint);
    return AnyNear(lo - gap, hi + gap, [&](const Item& item) {
        switch (item.kind) {
        case Kind::Capsule: {
            const Capsule& c = capsules_[item.index];
            return ConvexSegmentDistance(footprint, c.a, c.b) < c.radius + gap;
        }
        case Kind::Convex: return ConvexOverlap(footprint, convex_[item.index], gap);
        case Kind::Area: {
            const Line2& area = areas_[item.index].polygon;
            if (InsidePolygon(area, centre)) return true;
            for (const glm::vec2& p : footprint)
                if (InsidePolygon(area, p)) return true;
            return false;
        }
        }
        return false;
    });
}

bool Obstacles::BlocksCircle(glm::vec2 center, float radius) const {
    return AnyNear(center - radius, center + radius, [&](const Item& item) {
        switch (item.kind) {
        case Kind::Capsule: {
            const Capsule& c = capsules_[item.index];
            return DistanceToSegment(center, c.a, c.b) < c.radius + radius;
        }
        case Kind::Convex: {
            const Line2& polygon = convex_[item.index];
            // A small circle deep inside a large polygon is far from its edges, so the centre is
            // tested first.
            if (InsideConvex(polygon, center)) return true;
            for (std::size_t i = 0; i < polygon.size(); ++i)
                if (DistanceToSegment(center, polygon[i], polygon[(i + 1) % polygon.size()]) < radius) return true;
            return false;
        }
        case Kind::Area: return InsidePolygon(areas_[item.index].polygon, center);
        }
        return false;
    });
}
