/*
 * Finds the mesh through the current engine on each call, so no pointer is kept here.
 */
#include "engine/nav/NavMeshSystem.h"

#include "engine/core/Engine.h"

namespace engine {

const NavMesh* NavMeshSystem::Current() {
    const Engine* engine = Engine::CurrentOrNull();
    const NavMeshSystem* system = engine ? engine->GetSystem<NavMeshSystem>() : nullptr;
    return system ? system->Mesh() : nullptr;
}

} // namespace engine
