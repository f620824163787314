#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSettings.h"

#include <optional>
#include <vector>

namespace engine {
class BoxCollider;
class Camera;
} // namespace engine

// Water seen from inside, on the object of the sea's trigger boxes: while the main camera is in
// one of them (after all per-frame work), the renderer's fog turns to thick water of `color`
// that hides everything beyond `visibility`, and the camera clears to the same colour instead of
// the sky. Surfacing (or this component going away) puts back what was there.
class UnderwaterView : public engine::Component {
public:
    engine::Vec4 color{0.07f, 0.22f, 0.26f, 1.0f};
    float visibility = 16.0f; // metres

    bool Submerged() const { return under_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override { Surface(); }

private:
    bool Inside(const engine::Vec3& at) const;
    void Dive(engine::Camera& camera);
    void Surface();

    bool under_ = false;
    engine::Ref<engine::Camera> camera_;
    engine::Vec4 background_{0.0f};               // the camera's own clear colour
    std::optional<engine::RenderSettings> above_; // the fog and sky the dive replaced
    std::vector<engine::Ref<engine::BoxCollider>> boxes_; // the trigger volumes
};
