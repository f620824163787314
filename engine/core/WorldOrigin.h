#pragma once
#include "engine/core/Math.h"

namespace engine {

// Far from (0, 0, 0) floats lose precision, so the game re-centres the scene now and then on the
// object that follows the player. The scene then no longer sits where the city data, the
// navigation mesh, the maps and the saves put things: those speak in city coordinates, and
// city = scene position + Offset(). Whatever turns one into the other goes through here; nothing
// reads raw scene x/z as a city position.
//
// Shift(move) moves every root object by move (horizontal only: heights never change), adds
// -move to the offset and then tells every component (OnOriginShift, of active and hidden objects
// alike) so that positions kept outside transforms (world-space particles and lines, skid marks)
// move along. Bodies, wheels and triggers keep their velocities and overlaps: the physics world
// takes the moved transforms as a teleport of everything at once, the same step.
//
// Without a running engine the offset is zero. A scene load starts the new scene at offset zero
// (objects that survive the load are moved back into city coordinates).
class WorldOrigin {
public:
    static Vec3 Offset();
    static Vec3 ToCity(const Vec3& scene) { return scene + Offset(); }
    static Vec3 FromCity(const Vec3& city) { return city - Offset(); }
    // How many times the running engine has re-centred its world.
    static int ShiftCount();
    static void Shift(const Vec3& move);
};

} // namespace engine
