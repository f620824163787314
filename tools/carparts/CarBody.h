#pragma once
#include "Cars.h"

namespace carparts {

// The loft of a car body and what the details need to know about its surface. Distances s run
// from the nose (s = 0, z = +length/2) to the tail (s = length, z = -length/2).
class CarBody {
public:
    explicit CarBody(const BodyPlan& plan);

    const BodyPlan& Plan() const { return b_; }
    float Z(float s) const { return b_.length * 0.5f - s; }
    // The loft description (materials: 0 paint, 1 glass, 2 trim, 3 second colour).
    Json LoftDescription() const;

    // Half width of the body side and its shoulder line height at s.
    float HalfWidth(float s) const;
    float Belt(float s) const;
    // Centre-line top of the body at s.
    float Top(float s) const;
    // Underside at s.
    float Bottom(float s) const;
    // Axles (s) and the wheel centres' half track and height.
    float FrontAxle() const { return b_.frontOverhang; }
    float RearAxle() const { return b_.length - b_.rearOverhang; }
    float HalfTrack() const;
    float ArchRadius() const { return b_.wheelRadius + 0.06f; }
    // The ring at s (right half, bottom centre to top centre); bias -1 / +1 takes the side of a
    // step nearer the nose / the tail.
    std::vector<Vec2> Ring(float s, int bias = 0) const;

private:
    enum class Region { Hood, Windshield, Roof, RearGlass, Deck, Bed, Tailgate };
    Region RegionAt(float s) const;
    float GlassBlend(float s) const; // 0 on the hood and deck, 1 under the roof
    float PlainBelt(float s) const;  // the shoulder line before the fenders rise over the wheels
    float ArchTop(float s, int bias) const; // < 0 where there is no wheel arch
    float FlareAt(float s) const;
    std::vector<int> Materials(float s) const;
    std::vector<std::pair<float, int>> Stations() const;

    BodyPlan b_;
};

} // namespace carparts
