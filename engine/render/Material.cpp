/*
 * Keeps a material's properties in maps by name and boils them down to a number that tells which
 * materials can be drawn together. Setters store the value and, except for "_Color", clear the
 * cached number; Look builds it again on the next request. Getters return a neutral value for a
 * missing name and add nothing to the maps.
 */
#include "engine/render/Material.h"

#include <unordered_map>

namespace engine {

Material::Material(std::string shader) : shader_(std::move(shader)) {
    if (shader_ == "Sky") {
        colors_["_TopColor"] = {0.25f, 0.45f, 0.85f, 1.0f};
        colors_["_HorizonColor"] = {0.75f, 0.85f, 0.95f, 1.0f};
        colors_["_GroundColor"] = {0.35f, 0.33f, 0.3f, 1.0f};
        floats_["_Exponent"] = 1.5f;
        floats_["_SunSize"] = 0.04f;
        // Sky materials get neither "_Color" nor "_MainTex", so HasProperty denies both until they
        // are set.
        return;
    }
    colors_["_Color"] = color_ = Vec4(1.0f);
    if (shader_ == "Lit") {
        colors_["_EmissionColor"] = {0.0f, 0.0f, 0.0f, 1.0f};
        floats_["_Glossiness"] = 0.5f;
    }
    // A null entry makes HasProperty true for "_MainTex" even though no texture is assigned yet.
    textures_["_MainTex"] = nullptr;
}

void Material::SetColor(std::string_view name, const Vec4& color) {
    // "_Color" is left out of the look, so changing it keeps the cached number. The copy in color_
    // must follow the map entry, as Color() reads only the copy.
    if (name == "_Color") color_ = color;
    else look_ = 0;
    auto it = colors_.find(name);
    if (it != colors_.end()) it->second = color;
    else colors_.emplace(std::string(name), color);
}

Vec4 Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Vec4(0.0f) : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    look_ = 0;
    auto it = floats_.find(name);
    if (it != floats_.end()) it->second = value;
    else floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Bitmap> texture) {
    look_ = 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) it->second = std::move(texture);
    else textures_.emplace(std::string(name), std::move(texture));
}

const std::shared_ptr<Bitmap>& Material::GetTexture(std::string_view name) const {
    // The result is a reference, so a missing name needs a null pointer that outlives the call.
    static const std::shared_ptr<Bitmap> none;
    auto it = textures_.find(name);
    return it == textures_.end() ? none : it->second;
}

bool Material::HasProperty(std::string_view name) const {
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) {
    look_ = 0;
    auto it = placements_.find(name);
    // Setting only the offset leaves the scale at 1, the Placement default.
    if (it == placements_.end()) it = placements_.emplace(std::string(name), Placement{}).first;
    it->second.offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    auto it = placements_.find(name);
    return it == placements_.end() ? Vec2(0.0f) : it->second.offset;
}

void Material::SetTextureScale(std::string_view name, const Vec2& scale) {
    look_ = 0;
    auto it = placements_.find(name);
    if (it == placements_.end()) it = placements_.emplace(std::string(name), Placement{}).first;
    it->second.scale = scale;
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    auto it = placements_.find(name);
    return it == placements_.end() ? Vec2(1.0f) : it->second.scale;
}

uint32_t Material::Look() const {
    if (look_) return look_;
    // Every property but "_Color", written out; equal texts are one look.
    std::string key = shader_;
    // Values go in as raw bytes, so floats must match bit for bit to give one look.
    auto add = [&key](std::string_view name, const auto& value) {
        key.append(name).push_back('\0');
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add("blend", blend_);
    // The maps are sorted by name, so the order in which properties were set does not change the
    // key.
    for (const auto& [name, c] : colors_)
        if (name != "_Color") add(name, c);
    for (const auto& [name, f] : floats_) add(name, f);
    // A texture counts by its address: two materials share a look only if they share the same
    // Bitmap object, not merely equal pixels.
    for (const auto& [name, t] : textures_) add(name, t.get());
    for (const auto& [name, p] : placements_) add(name, p);
    static std::unordered_map<std::string, uint32_t> looks;
    // The size is read before the insertion, so the first look is 1 and 0 stays free to mean "not
    // known". A key seen before returns its earlier number.
    look_ = looks.try_emplace(std::move(key), uint32_t(looks.size() + 1)).first->second;
    return look_;
}

} // namespace engine
