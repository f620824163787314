// The camber panel's viewpoint shows the wheels' tilt: it looks along the car from low down and
// beside it, so the near side's front and rear wheels stand clear of the body, high
// enough on the screen to stay above the item strip.
#include "GarageTest.h"

#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"

using CamberView = GarageTest;

TEST_F(CamberView, LooksAlongTheCarAtItsWheelsFromOutsideThem) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("CamberHubButton"));
    game.StepSeconds(3.0f); // the camera glides to the viewpoint
    engine::Transform& car = game.Find("PlayerCar")->transform();
    engine::Camera* camera = game.Find<engine::Camera>("MenuCamera");
    ASSERT_TRUE(camera);
    const engine::Transform& eye = camera->transform();

    const engine::Vec3 at = car.InverseTransformPoint(eye.Position());
    const engine::Vec3 look = car.InverseTransformDirection(eye.Forward());
    const float wheelX = std::abs(car.InverseTransformPoint(Car().WheelPhysics[0]->transform().Position()).x);
    EXPECT_GT(std::abs(at.x), wheelX + 0.5f) << "clear of the car's side";
    EXPECT_LT(at.y, 1.0f) << "at about the wheels' height";
    EXPECT_GT(std::abs(look.z), std::cos(glm::radians(30.0f))) << "along the car";

    // The near side's wheels: front-left and rear-left, or front-right and rear-right.
    const int side = at.x < 0 ? 0 : 1;
    const engine::Vec2 screen = game.Engine().GetSystem<engine::UiSystem>()->ScreenSize();
    for (int wheel : {side, side + 2}) {
        engine::Vec3 p = camera->WorldToScreenPoint(Car().WheelPhysics[size_t(wheel)]->transform().Position(), int(screen.x), int(screen.y));
        EXPECT_GT(p.z, 0.0f) << "wheel " << wheel << " in front of the camera";
        EXPECT_GT(p.x, 0.1f * screen.x) << "wheel " << wheel;
        EXPECT_LT(p.x, 0.9f * screen.x) << "wheel " << wheel;
        EXPECT_GT(p.y, 0.1f * screen.y) << "wheel " << wheel;
        EXPECT_LT(p.y, 0.62f * screen.y) << "wheel " << wheel << " above the item strip";
    }
}
