#pragma once
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

// The city's materials, shared by every tile, prop and tree so that each draws in one call per
// material. Colours come mostly from the vertices (engine "Lit" multiplies texture, material
// colour and vertex colour); the textures are small patterns made here, repeated in metres.
struct CityMaterials {
    std::shared_ptr<engine::Material> road;       // asphalt, and the white and yellow markings on it
    std::shared_ptr<engine::Material> paving;     // sidewalks, kerbs, quays, plazas
    std::shared_ptr<engine::Material> facade;     // building walls, roofs and windows
    std::shared_ptr<engine::Material> litWindows; // the window panes that light up at night (raise "_EmissionColor")
    std::shared_ptr<engine::Material> ground;     // grass and earth
    std::shared_ptr<engine::Material> water;
    std::shared_ptr<engine::Material> painted;    // props, rails, bridge, trees: plain vertex colours
    std::shared_ptr<engine::Material> lamps;      // street lamp heads (emissive)

    // What the colliders are made of; wheels look their grip up by these (the world's ground
    // material table).
    std::shared_ptr<const engine::PhysicsMaterial> asphalt, pavement, grass, hard, seaBed;
    // All of them, for the scene's ground friction table.
    std::vector<std::shared_ptr<const engine::PhysicsMaterial>> Surfaces() const { return {asphalt, pavement, grass, hard, seaBed}; }

    static CityMaterials Create();
};

// How many metres one repeat of each texture covers.
inline constexpr float kRoadTextureMetres = 8.0f;
inline constexpr float kPavingTextureMetres = 2.0f;
inline constexpr float kGroundTextureMetres = 12.0f;
