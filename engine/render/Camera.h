#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveSet.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClear : uint8_t { Sky, SolidColor, DepthOnly, Nothing };

// A view of the scene from its object's transform, looking along +Z. Enabled cameras draw in
// order of depth (lowest first), each over what the ones before it drew. Post effects (Bloom,
// ColorGrading) on the same object apply to the picture once this camera has drawn.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Sky; // Sky falls back to backgroundColor without a sky
    Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    uint32_t cullingMask = ~0u; // bit n: draw objects on layer n
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y (from the bottom left), width, height as screen fractions

    Mat4 ViewMatrix() const;
    // Into the GPU's clip space; aspect is width / height of the camera's part of the screen.
    Mat4 ProjectionMatrix(float aspect) const;
    // Pixels from the top left of a screen of that size; z is the distance along the view
    // (negative behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;

    // The running engine's enabled camera tagged "MainCamera", else its first enabled one; null when none.
    static Camera* Main();
    static const std::vector<Camera*>& AllCameras() { return LiveSet<Camera>::Items(); }

    void OnEnable() override { LiveSet<Camera>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<Camera>::Erase(liveEntry_); }

private:
    friend class LiveSet<Camera>;
    LiveSet<Camera>::Entry liveEntry_;
};

} // namespace engine
