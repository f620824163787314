#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/nav/NavMesh.h"

#include <memory>

namespace engine {

// Holds the navigation mesh of the running game (loaded once at start); agents walk on it.
class NavMeshSystem : public EngineSystem {
public:
    explicit NavMeshSystem(std::unique_ptr<NavMesh> mesh) : mesh_(std::move(mesh)) {}

    const NavMesh* Mesh() const { return mesh_.get(); }

    // The mesh of the running engine; null when there is no engine, no system or no mesh.
    static const NavMesh* Current();

private:
    std::unique_ptr<NavMesh> mesh_;
};

} // namespace engine
