#pragma once
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"

#include <memory>
#include <string_view>

namespace engine {

// Materials and textures named by content, one shared copy of each: every car model's body
// names "CarBody", and painting that one material paints whichever car is built.
//   "CarBody"  resources/Materials/CarBody.json
//     {"shader": "Lit", "blend": "Opaque", "_Color": [r, g, b, a], "_Glossiness": 0.8,
//      "_EmissionColor": [r, g, b, a], "_MainTex": "Skins/0"}
// A property is a colour (4 numbers), a float (a number) or a texture (its name); "blend" is
// Opaque (the default), Transparent or Additive. Files come from AssetRegistry::Default().
class MaterialLibrary {
public:
    // Null (and an error in the log) when there is no such material; a damaged file throws an
    // AssetError naming it and the field.
    static std::shared_ptr<Material> Get(std::string_view name);
    // A texture of the asset folder ("Skins/3") as the renderer samples it; null when missing.
    static std::shared_ptr<Bitmap> GetTexture(std::string_view name);
    // Forgets what was loaded (after the asset folder changes).
    static void Clear();
};

} // namespace engine
