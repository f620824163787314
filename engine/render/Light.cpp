/*
 * Takes a light's direction from its object's transform, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

Vec3 Light::Direction() const { return transform().Forward(); }

} // namespace engine
