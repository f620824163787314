/*
 * Reads the other object's tag; a static string backs the returned reference when there is no
 * object.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::string& Collision::Tag() const {
    static const std::string none;
    return gameObject ? gameObject->Tag() : none;
}

} // namespace engine
