/*
 * Turns a camera's transform and lens settings into matrices, projects world points through them
 * to pixels, and picks the main camera from the live list.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Rotation and position only: a scaled camera still sees the world at its true size.
    Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed view space (+Z ahead) into clip space with depth -1..1.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const {
    float w = float(screenWidth) * rect.z, h = float(screenHeight) * rect.w;
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(h > 0 ? w / h : 1.0f) * view;
    // A point level with the camera has w 0 and lands at the centre of the rect; behind the camera
    // w is negative, which mirrors x and y, so z tells whether they are usable.
    float iw = clip.w != 0 ? 1.0f / clip.w : 0.0f;
    float ndcX = clip.x * iw, ndcY = clip.y * iw;
    float left = float(screenWidth) * rect.x;
    // rect.y counts from the bottom, the result from the top: y 0 and height 0.5 on 600 rows give
    // top 300.
    float top = float(screenHeight) * (1.0f - rect.y - rect.w);
    return {left + (ndcX * 0.5f + 0.5f) * w, top + (0.5f - ndcY * 0.5f) * h, view.z};
}

Camera* Camera::Main() {
    const Engine* engine = Engine::CurrentOrNull();
    Camera* first = nullptr;
    for (Camera* c : AllCameras()) {
        // Cameras of other engines are skipped; with no current engine that is all of them, and
        // the result is null.
        if (&c->gameObject().engine() != engine) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
