#pragma once

namespace engine {

// Registers the renderer's components with ComponentTypes, so content files can describe what is
// drawn:
//   "MeshRenderer":   mesh (a MeshBuilder shape description), material or materials (see below),
//                     castShadows
//   "ParticleSystem": look (Smoke, Flame, Spark, Rain: its settings first), then simulationSpace
//                     (Local, World), maxParticles, emissionRate, minLifetime, maxLifetime,
//                     minSpeed, maxSpeed, minSize, maxSize, endSize, startColor, endColor,
//                     tint (a material), gravity, drag, direction, coneAngle, radius, playing
//   "Light":          color, intensity, shadows
//   "Camera":         fieldOfView, nearClip, farClip, depth, clearFlags (Sky, SolidColor,
//                     DepthOnly, Nothing), backgroundColor
// A material is a name of the MaterialLibrary ("CarBody": the one shared material of that name,
// which the game may recolour), or a description {"shader": "Lit", "color": [r, g, b, a],
// "emission": [r, g, b, a], "glossiness": g, "blend": "Opaque" | "Transparent" | "Additive"}.
// Equal mesh descriptions give one shared mesh, and equal material descriptions one shared
// material, so they draw together. Calling it again does no harm.
void RegisterRenderComponentTypes();

} // namespace engine
