/*
 * Turns a screen point and a distance into a world position by sizing the view at that distance,
 * then applies the camera's pose; without a main camera the object stays where it was.
 */
#include "game/ui/FollowCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

void FollowCamera::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    float aspect = 16.0f / 9.0f;
    if (auto* renderer = gameObject().engine().GetSystem<engine::Renderer>())
        aspect = float(renderer->ScreenWidth()) / float(std::max(1, renderer->ScreenHeight()));
    float halfHeight = distance * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    // A right-to-left UI puts its headline at the mirrored spot.
    const auto* ui = gameObject().engine().GetSystem<engine::UiSystem>();
    const float x = ui && ui->RightToLeft() ? 1.0f - viewportPoint.x : viewportPoint.x;
    // Maps 0..1 to -1..1 and scales it by the half extents, so the point (0.1, 0.9) lies 0.8 of
    // the half width left and 0.8 of the half height up.
    engine::Vec3 local{(x * 2.0f - 1.0f) * halfHeight * aspect, (viewportPoint.y * 2.0f - 1.0f) * halfHeight,
                       distance};
    const engine::Transform& view = camera->transform();
    transform().SetPositionAndRotation(view.Position() + view.Rotation() * local, view.Rotation());
}
