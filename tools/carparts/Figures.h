#pragma once
#include "Content.h"

namespace carparts {

// Low-poly people: the limousine's passenger (standing, feet at the origin, facing +z) and the
// motorcycle's rider and pillion (sitting, hips at the origin, hands reaching forward by reach).
Json StandingPerson(const std::string& name, const std::string& clothes);
Json SittingRider(const std::string& name, const std::string& clothes, float reach, float lean);

// A box from a to b, thick across.
Json Limb(const std::string& name, const Vec3& a, const Vec3& b, float thickness, const std::string& material);

} // namespace carparts
