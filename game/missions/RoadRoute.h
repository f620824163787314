#pragma once
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

struct CityData;

// Routes over the city's road network for the autopilot, as lines of lane points in city
// coordinates (the inner lane of the way the car drives, or the road's centre line).
namespace roadroute {

// Where across the road a line runs: the inner lane of the way driven, or down the middle, where
// the traffic of both ways goes by on either side (a fast run past it).
enum class Keep { Lane, Centre };

// The shortest way along the roads from `from` to `to`, joining each end to its nearest road;
// ends with `to` itself. Empty when the two lie on roads that do not connect.
std::vector<engine::Vec3> Between(const CityData& city, const engine::Vec3& from, const engine::Vec3& to);

// From the nearest road to `from`, setting off the way closest to `heading` (degrees from +Z):
// roads chained end to end, at each junction the straightest road not driven yet, until `metres`
// are driven or no road goes on within `maxTurn` degrees. Only avenues and highways when `bigRoads`.
std::vector<engine::Vec3> Straightest(const CityData& city, const engine::Vec3& from, float heading, float metres,
                                      bool bigRoads, float maxTurn = 91, Keep keep = Keep::Lane);

// Where a line first passes near its own end again (the point after), so it can go round;
// none when it never does.
std::size_t LoopStart(const std::vector<engine::Vec3>& line);

// How far the asphalt reaches either side of each point of a line (metres left, right of the way
// it goes there), from the road the point lies on; across a junction, as far as a street's.
std::vector<glm::vec2> Room(const CityData& city, const std::vector<engine::Vec3>& line);

// The length of a line in the ground plane (metres).
float Length(const std::vector<engine::Vec3>& line);

} // namespace roadroute
