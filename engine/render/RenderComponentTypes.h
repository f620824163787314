#pragma once

namespace engine {

// Registers the rendering components that content files may carry with ComponentTypes:
//   "MeshRenderer": {"mesh": {a MeshBuilder description}, "materials": ["CarBody", ...],
//                    "castShadows": true}   materials by MaterialLibrary name, one per submesh
//   "Light":        {"color": [r, g, b, a], "intensity": 1, "shadows": false}
// Renderers built from the same description share one mesh, so copies of a model draw together.
// Called at start-up before content is loaded; calling it again does no harm.
void RegisterRenderComponentTypes();

} // namespace engine
