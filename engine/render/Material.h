#pragma once
#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// How a material's pixels meet what is already drawn. Transparent and Additive materials are drawn
// after the opaque ones, farthest first, without writing depth.
enum class BlendMode : uint8_t { Opaque, Transparent, Additive };

// A shader and its properties by name, shared by every renderer that uses it. The shaders:
//   "Lit"   sun, ambient and fog: "_Color" (alpha for Transparent), "_MainTex", "_EmissionColor"
//           (added light), "_Glossiness" (0 matte .. 1 mirror-like highlight), "_Reflection" (0 none
//           .. 1: how much of the sky's gradient the surface mirrors, most at grazing angles)
//   "Unlit" "_Color" and "_MainTex" only, with fog
//   "Sky"   a gradient sky with a sun disc: "_TopColor", "_HorizonColor", "_GroundColor",
//           "_Exponent" (how fast the horizon colour gives way), "_SunSize"
// A new material holds its shader's properties at their defaults. Properties of other names are
// kept and read back too (the game's own material floats).
class Material {
public:
    explicit Material(std::string shader = "Lit");

    const std::string& Shader() const { return shader_; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) {
        blend_ = blend;
        look_ = 0;
    }

    void SetColor(std::string_view name, const Vec4& color);
    // Black with zero alpha when the material has no colour of that name.
    Vec4 GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const; // 0 when absent
    void SetTexture(std::string_view name, std::shared_ptr<Bitmap> texture);
    const std::shared_ptr<Bitmap>& GetTexture(std::string_view name) const; // null when absent
    bool HasProperty(std::string_view name) const;

    // Placement of a texture: uv' = uv * scale + offset.
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vec2& scale);
    Vec2 GetTextureScale(std::string_view name) const;

    // "_Color" and "_MainTex".
    const Vec4& Color() const { return color_; }
    void SetColor(const Vec4& color) { SetColor("_Color", color); }

    // Materials of one look differ at most in "_Color": the renderer draws their meshes together,
    // each instance in its own colour. Never 0.
    uint32_t Look() const;

private:
    struct Placement {
        Vec2 scale{1.0f};
        Vec2 offset{0.0f};
    };

    std::string shader_;
    BlendMode blend_ = BlendMode::Opaque;
    std::map<std::string, Vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Bitmap>, std::less<>> textures_;
    std::map<std::string, Placement, std::less<>> placements_;
    Vec4 color_{0.0f};         // "_Color", read for every instance drawn
    mutable uint32_t look_ = 0; // 0: to be found again
};

} // namespace engine
