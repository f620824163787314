#pragma once
#include "game/world/CityData.h"
#include "tools/citygen/CityParams.h"
#include "tools/citygen/Geometry2D.h"

#include <string>
#include <vector>

// A place the later steps put a map destination near.
struct NamedPlace {
    std::string name;
    glm::vec2 point;
};

// The town's plan: a jittered grid of streets with two avenues, curved and missing segments,
// one-lane side streets and dead ends; a ring road (the highway) that runs along the harbour
// and crosses the railway on an overpass; the sea with its harbour basin and piers; the park with
// the football pitch; the railway with its station and level crossing; the garage; the city wall
// along the land edges.
class CityLayout {
public:
    explicit CityLayout(const CityParams& params) : params_(params) {}

    // Fills roads, junctions, sea, boundary, parks, pitch, railway, bridges, garage and the two
    // landmark buildings (station, garage).
    void Build(CityData& city);

    const Line2& RingLoop() const { return ringLoop_; }         // the highway's centre line, closed
    const std::vector<Line2>& Reserved() const { return reserved_; } // lots nothing else may use
    const std::vector<NamedPlace>& Places() const { return places_; }

private:
    const CityParams& params_;
    Line2 ringLoop_;
    std::vector<Line2> reserved_;
    std::vector<NamedPlace> places_;
};
