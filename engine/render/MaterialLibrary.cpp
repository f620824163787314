/*
 * Loads materials and textures by name and hands out one shared copy of each from two caches. Get
 * reads a material's JSON through ReadMaterial, which calls GetTexture for the textures it names,
 * so loading a material can fill both caches. Failed lookups are not cached, so a later call tries
 * again.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"

#include <map>
#include <string>

namespace engine {

namespace {

// A static inside a function is built on first use, so lookups work even during other static
// initialisation. The transparent std::less<> lets a string_view be looked up without making a
// string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Materials() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    return materials;
}

std::map<std::string, std::shared_ptr<Bitmap>, std::less<>>& Textures() {
    static std::map<std::string, std::shared_ptr<Bitmap>, std::less<>> textures;
    return textures;
}

std::shared_ptr<Material> ReadMaterial(const Json& json, const std::string& where) {
    FieldReader r(json, where);
    std::string shader = "Lit";
    r.Read("shader", shader);
    auto material = std::make_shared<Material>(shader);
    BlendMode blend = BlendMode::Opaque;
    r.ReadEnum("blend", blend,
               {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}});
    material->SetBlend(blend);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        // Only names with a leading underscore are shader properties; "shader" and "blend" were
        // read above.
        if (!key.starts_with('_')) continue;
        if (it->is_number()) {
            float value = 0;
            r.Read(key, value);
            material->SetFloat(key, value);
        } else if (it->is_string()) {
            std::string texture;
            r.Read(key, texture);
            auto bitmap = MaterialLibrary::GetTexture(texture);
            // A texture that can't be found counts as an error in the material's file, whereas
            // GetTexture on its own just returns null.
            if (!bitmap) r.Fail(key, "no texture '" + texture + "'");
            material->SetTexture(key, std::move(bitmap));
        } else {
            // Whatever is neither number nor string is read as a colour.
            Vec4 color(0.0f);
            r.Read(key, color);
            material->SetColor(key, color);
        }
    }
    r.Finish();
    return material;
}

} // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    if (auto it = Materials().find(name); it != Materials().end()) return it->second;
    const std::string resource = "Materials/" + std::string(name);
    const Json* json = AssetRegistry::Default().LoadResourceJson(resource);
    if (!json) {
        Log::Error("no material '", name, "' (", resource, ")");
        return nullptr;
    }
    auto file = AssetRegistry::Default().Root() / "resources" / (resource + ".json");
    // The file is parsed before the insertion, so when ReadMaterial throws, no half-read material
    // stays in the cache.
    return Materials().emplace(std::string(name), ReadMaterial(*json, file.generic_string() + ": ")).first->second;
}

std::shared_ptr<Bitmap> MaterialLibrary::GetTexture(std::string_view name) {
    if (auto it = Textures().find(name); it != Textures().end()) return it->second;
    const Texture* texture = AssetRegistry::Default().LoadTextureOrNull(name);
    if (!texture) return nullptr;
    return Textures().emplace(std::string(name), Bitmap::FromTexture(*texture)).first->second;
}

void MaterialLibrary::Clear() {
    // Holders of a shared pointer keep the old object; the next Get builds a separate one, so the
    // two no longer change together.
    Materials().clear();
    Textures().clear();
}

} // namespace engine
