/*
 * Passes each call on to the current engine; with none, the offset and the count read as zero and
 * Shift does nothing.
 */
#include "engine/core/WorldOrigin.h"

#include "engine/core/Engine.h"

namespace engine {

Vec3 WorldOrigin::Offset() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->OriginOffset() : Vec3(0.0f);
}

int WorldOrigin::ShiftCount() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->OriginShifts() : 0;
}

void WorldOrigin::Shift(const Vec3& move) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->ShiftOrigin(move);
}

} // namespace engine
