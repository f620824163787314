// Pictures of the car driving on the test ground, drawn through OpenGL ES on SDL's offscreen
// driver while a script drives: at speed on the straight, in a handbrake drift, on the banked
// curve, over a ramp, and with the touch controls up. Each is written as
// <test temp dir>/drive-<name>.png and must show the red car.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DriveControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/GameScenes.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

class DriveShots : public ::testing::Test {
protected:
    TestProfile profile;
    Engine engine;
    Renderer* renderer = nullptr;
    std::unique_ptr<TextEngine> text;
    std::unique_ptr<ShapedTextMeasurer> measurer;
    VehicleController* car = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        WindowSettings s;
        s.vsync = false;
        auto window = Window::Create(s);
        ASSERT_TRUE(window) << "no offscreen GL ES 3.0 context";
        Window* w = engine.AddSystem(std::move(window));
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        UiSystem::Of(engine);
        renderer = engine.AddSystem(Renderer::Create(w));
        ASSERT_TRUE(renderer);
        text = std::make_unique<TextEngine>();
        measurer = std::make_unique<ShapedTextMeasurer>(*text);
        TextMeasurer::SetCurrent(measurer.get());
        renderer->SetTextEngine(text.get());
        RegisterGameScenes(engine);
        engine.LoadSceneNow(GameSceneIndex("drive"));
        car = VehicleController::Player();
        ASSERT_NE(car, nullptr);
        Steps(10);
    }
    void TearDown() override {
        DriveControls::SetMode(DriveInputMode::Desktop);
        TextMeasurer::SetCurrent(nullptr);
    }
    void Steps(int count, const std::function<void()>& drive = [] {}) {
        for (int i = 0; i < count; ++i) {
            drive();
            engine.Frame(0.02f);
        }
    }
    void Pedals(float gas, float brake, float steer = 0, float handbrake = 0) {
        car->gasInput = gas;
        car->brakeInput = brake;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
    }
    void Place(const Vec3& at, float heading, float kmh) {
        RigidBody& body = *car->Body();
        body.transform().SetPositionAndRotation(at, EulerToQuat({0, heading, 0}));
        body.SetVelocity(body.transform().Forward() * (kmh / 3.6f));
        body.SetAngularVelocity(Vec3(0.0f));
        engine.FindObjectOfType<ChaseCamera>()->Snap();
    }
    // Draws the next frame into a PNG and checks the car is in it.
    void Shot(const std::string& name) {
        fs::path file = fs::path(testing::TempDir()) / ("drive-" + name + ".png");
        fs::remove(file);
        renderer->RequestScreenshot(file.string());
        engine.Frame(0.02f);
        int w = 0, h = 0, n = 0;
        uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr) << "no picture at " << file;
        int red = 0;
        for (int y = h / 4; y < h; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                const uint8_t* p = data + (size_t(y) * size_t(w) + size_t(x)) * 3;
                red += p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
            }
        stbi_image_free(data);
        EXPECT_GT(red, w * h / 200) << name << ": the red car should be in the middle of the picture";
        std::printf("picture: %s\n", file.c_str());
    }
};

} // namespace

TEST_F(DriveShots, TheCarDrivingOnTheTestGround) {
    // Flat out down the straight, past the distance boards.
    Steps(300, [&] { Pedals(1, 0); });
    Shot("straight");

    // A handbrake turn at about 90 km/h: sliding, laying marks and smoke.
    Steps(20, [&] { Pedals(0, 0, 1, 1); });
    Steps(12, [&] { Pedals(0, 0.3f, 1, 1); });
    EXPECT_TRUE(car->IsDrifting());
    Shot("drift");

    // Round the banked curve of the oval, following its centre line.
    Place({207, 0.1f, 600}, 0, 100);
    Steps(150, [&] {
        Vec3 p = car->transform().Position();
        float phi = std::atan2(p.z - 650.0f, p.x - 150.0f);
        float radius = glm::length(Vec2(p.x - 150.0f, p.z - 650.0f));
        float along = p.z < 650.0f ? 0.0f : std::atan2(-std::sin(phi), std::cos(phi)) * Mathf::Rad2Deg;
        float wanted = along - (p.z < 650.0f ? 0.0f : (radius - 57.0f) * 2.0f);
        Vec3 f = car->transform().Forward();
        float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        Pedals(0.75f, 0, Mathf::Clamp(Mathf::DeltaAngle(yaw, wanted) / 15.0f, -1.0f, 1.0f));
    });
    Shot("banked");

    // Over the kicker ramp, in the air.
    Place({40, 0.1f, 70}, 0, 95);
    for (int i = 0; i < 200 && car->transform().Position().z < 126; ++i) Steps(1, [&] { Pedals(1, 0); });
    Steps(4, [&] { Pedals(1, 0); });
    EXPECT_GT(car->transform().Position().y, 1.0f) << "flying off the ramp";
    Shot("jump");

    // On a touch screen: the touch-button set over the picture.
    DriveControls::SetMode(DriveInputMode::Touch);
    Place({-30, 0.1f, 10}, 0, 40);
    Steps(60, [&] { Pedals(0.5f, 0, std::sin(static_cast<float>(engine.GetClock().frameCount) * 0.08f) * 0.8f); });
    Shot("touch");
}
