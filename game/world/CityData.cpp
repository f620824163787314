/*
 * Translates road kinds to and from their text names through one table, which keeps both
 * directions in step.
 */
#include "game/world/CityData.h"

namespace {
constexpr struct {
    RoadKind kind;
    const char* name;
} kRoadKinds[] = {
    {RoadKind::Lane, "lane"},
    {RoadKind::Street, "street"},
    {RoadKind::Avenue, "avenue"},
    {RoadKind::Highway, "highway"},
};
} // namespace

const char* RoadKindName(RoadKind kind) {
    for (const auto& k : kRoadKinds)
        if (k.kind == kind) return k.name;
    // Reached only by a kind without a table row; unknown names give nullopt instead.
    return "street";
}

std::optional<RoadKind> RoadKindFromName(const std::string& name) {
    for (const auto& k : kRoadKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}
