// The orbit rig: taking over a camera where it stands, settling to its own distance and height,
// drifting round, and circling a target's point.
#include "engine/core/Engine.h"
#include "engine/render/OrbitCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

float Distance(const Transform& t, const Vec3& p) { return glm::distance(t.Position(), p); }

} // namespace

TEST(OrbitCamera, TakesOverWithoutAJumpThenSettlesAndDrifts) {
    Engine engine;
    GameObject* eye = GameObject::Create("Eye");
    eye->transform().SetPosition({0, 2, -10}); // where another screen left the camera
    auto* orbit = eye->AddComponent<OrbitCamera>();
    orbit->pivot = {0, 1, 0};
    orbit->distance = 6;
    orbit->pitch = 10;
    orbit->autoRotateSpeed = 20;
    orbit->easeSeconds = 0.5f;
    engine.Frame(0.02f);
    EXPECT_NEAR(Distance(eye->transform(), orbit->pivot), glm::length(Vec3(0, 1, -10)), 0.2f) << "no jump";
    EXPECT_NEAR(glm::dot(eye->transform().Forward(), glm::normalize(orbit->pivot - eye->transform().Position())), 1.0f, 1e-4f)
        << "it looks at the pivot";

    for (int i = 0; i < 250; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(orbit->CurrentDistance(), 6.0f, 0.01f);
    EXPECT_NEAR(orbit->CurrentPitch(), 10.0f, 0.01f);
    float yaw = orbit->Yaw();
    for (int i = 0; i < 25; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(orbit->Yaw() - yaw, 20.0f * 0.5f, 0.05f) << "it drifts round at its own rate";

    // With a target the point circled moves with it.
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({100, 0, 0});
    orbit->target = car;
    for (int i = 0; i < 250; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(Distance(eye->transform(), Vec3(100, 1, 0)), 6.0f, 0.05f);
}
