// Rendering through OpenGL ES on SDL's offscreen driver (EGL, Mesa's software rasterizer when
// there is no GPU): no display needed.
#include "engine/assets/MeshBuilder.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// The pixel positions in the tests are worked out for this size; changing it means going through
// the fixed ones again, such as the 10 pixels beside the box in the bloom test.
constexpr int kWidth = 160, kHeight = 90;

// A decoded screenshot: four bytes per pixel, top row first, so y grows downwards as in the UI's
// coordinates.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Gives the colour as 0 to 1 and drops alpha. At 160 pixels wide, (150, 5) starts at byte (5 *
    // 160 + 150) * 4 = 3800. Nothing checks the range, so a projected point must lie inside the
    // picture.
    Vec3 At(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

// One engine, window and renderer serve the whole suite, while the scene belongs to a single test:
// SetUp resets the render settings and makes a camera, the test adds its objects and calls Draw,
// and TearDown destroys every root object. State set elsewhere, such as the renderer's text
// engine, must be undone by the test that set it.
class GpuRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL reads this when its video part starts, so it must be set before the window is
        // created. It replaces any value from outside, whereas the next line keeps one that is
        // already set, so a caller can choose otherwise for Mesa.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        engine_ = new Engine();
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        auto window = Window::Create(s);
        // A failed ASSERT only leaves this function. renderer_ then stays null, and the check in
        // SetUp fails each test instead of letting it run on a null pointer.
        ASSERT_TRUE(window) << "no offscreen GL ES 3.0 context";
        // The engine takes the window over; the plain pointer kept here is for use while the
        // engine lives.
        window_ = engine_->AddSystem(std::move(window));
        auto renderer = Renderer::Create(window_);
        ASSERT_TRUE(renderer) << "the shaders do not build";
        renderer_ = engine_->AddSystem(std::move(renderer));
    }
    static void TearDownTestSuite() {
        // The window and renderer were handed to the engine, so they are not deleted separately.
        delete engine_;
        engine_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(renderer_);
        // Fog, shadows, ambient light or render scale from the previous test would otherwise
        // colour this one's picture.
        renderer_->Settings() = RenderSettings{};
        GameObject* c = GameObject::Create("Camera");
        camera = c->AddComponent<Camera>();
        // Blue is the background the tests expect wherever nothing is drawn, unless they set
        // another colour. The camera is left where it was created, looking along +Z, so a box at
        // (0, 0, 5) fills the centre.
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override {
        if (!engine_) return;
        for (GameObject* o : engine_->RootObjects()) Destroy(o);
        // A frame of zero length follows the destroying, so the engine gets to run once without
        // moving time on before the next test builds its scene.
        engine_->Frame(0.0f);
    }

    // Draws a frame and reads it back through a screenshot.
    Picture Draw() {
        // One file per picture, named after the test, to look at when a test fails.
        std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                           std::to_string(++pictures_) + ".png";
        std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
        // The request has to come before Render, which writes the file; it is read back straight
        // afterwards.
        renderer_->RequestScreenshot(path);
        renderer_->Render();
        Picture p;
        int channels = 0;
        // Asking for four channels keeps the byte layout that Picture::At counts on, whatever the
        // PNG holds.
        uint8_t* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
        // ADD_FAILURE marks the test as failed but lets it go on. The caller therefore gets a
        // black picture of the expected size, 160 * 90 * 4 = 57600 bytes, so that its pixel reads
        // stay in range.
        if (!data) {
            ADD_FAILURE() << "no screenshot at " << path;
            p.width = kWidth;
            p.height = kHeight;
            p.rgba.assign(size_t(kWidth * kHeight * 4), 0);
            return p;
        }
        p.rgba.assign(data, data + size_t(p.width) * size_t(p.height) * 4);
        stbi_image_free(data);
        return p;
    }

    // All boxes of a test share one unit mesh, so `scale` is the size in metres and the near face
    // lies half of scale.z before `at`. The object is named "Box", which tests use to find it
    // again; with several boxes that name is not unique.
    MeshRenderer* Box(const Vec3& at, std::shared_ptr<Material> m, const Vec3& scale = Vec3(1.0f)) {
        GameObject* o = GameObject::Create("Box");
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(scale);
        return o->AddComponent<MeshRenderer>(box, std::move(m));
    }

    // A matt white floor at height 0 in a dim ambient light (0.1), and a lamp above it.
    Light* LampOverAFloor(LightType type, const Vec3& at) {
        renderer_->Settings().ambientLight = {0.1f, 0.1f, 0.1f, 1};
        auto floor = std::make_shared<Material>("Lit");
        // Without gloss there is no highlight, so a floor pixel the lamp does not reach shows just
        // the ambient 0.1.
        floor->SetFloat("_Glossiness", 0);
        GameObject::Create("Floor")->AddComponent<MeshRenderer>(Mesh::Plane(100, 100), floor);
        GameObject* o = GameObject::Create("Lamp");
        o->transform().SetPosition(at);
        auto* lamp = o->AddComponent<Light>();
        lamp->type = type;
        return lamp;
    }

    // Lights do not change this material, so a pixel shows the colour as given. Each call makes a
    // new material, which the instancing test depends on.
    static std::shared_ptr<Material> Unlit(const Vec4& color) {
        auto m = std::make_shared<Material>("Unlit");
        m->SetColor(color);
        return m;
    }

    // The default tolerance of 0.03 is between 7 and 8 steps of 255.
    static void ExpectColor(const Vec3& got, const Vec3& want, float tolerance = 0.03f) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    static Engine* engine_;
    static Window* window_;
    static Renderer* renderer_;
    Camera* camera = nullptr;
    // GoogleTest builds a new fixture object for each test, so this mesh is made afresh and the
    // picture count starts again at 1; the static members carry over.
    std::shared_ptr<Mesh> box = Mesh::FromData(MeshBuilder::Box(Vec3(1.0f)));
    int pictures_ = 0;
};

Engine* GpuRenderTest::engine_ = nullptr;
Window* GpuRenderTest::window_ = nullptr;
Renderer* GpuRenderTest::renderer_ = nullptr;

} // namespace

TEST_F(GpuRenderTest, ClearsToTheCameraColourAndDrawsMeshesWhereTheyAre) {
    Box({0, 0, 5}, Unlit({1, 0, 0, 1}));
    Picture p = Draw();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    ExpectColor(p.At(kWidth / 2, kHeight / 2), {1, 0, 0});
    ExpectColor(p.At(2, 2), {0, 0, 1});
    // A box to the right shows right of the centre (+X is right).
    GameObject::Find("Box")->transform().SetPosition({2.0f, 0, 5});
    // The same scene is drawn a second time, so this also shows that a moved object leaves nothing
    // behind at its old place.
    p = Draw();
    ExpectColor(p.At(kWidth / 2, kHeight / 2), {0, 0, 1});
    ExpectColor(p.At(kWidth * 3 / 4, kHeight / 2), {1, 0, 0});
}

TEST_F(GpuRenderTest, InstancesOfOneMeshAndMaterialLookAreOneDrawCallEachInItsColour) {
    // Each box has a material of its own; they differ only in colour.
    auto colour = [](int i) { return i % 3 == 0 ? Vec3(0, 1, 0) : i % 3 == 1 ? Vec3(0, 0, 1) : Vec3(1, 0, 0); };
    // Ten columns and five rows, 1 m apart with boxes half a metre wide, so none overlap. Box 13,
    // for example, stands at (-1.5, -1) and is blue, since 13 % 3 is 1.
    for (int i = 0; i < 50; ++i)
        Box({float(i % 10) - 4.5f, float(i / 10) - 2.0f, 20}, Unlit(Vec4(colour(i), 1)), Vec3(0.5f));
    Picture p = Draw();
    // Fifty separate materials must still end up in one batch: grouping has to go by how a
    // material looks, with the colour carried per instance, and not by which object it is.
    EXPECT_EQ(renderer_->Stats().batches, 1);
    EXPECT_EQ(renderer_->Stats().instances, 50);
    EXPECT_EQ(renderer_->Stats().drawCalls, 2); // the batch and the copy to the window
    // Every instance drew at its own place in its own colour, not just the first.
    for (int i = 0; i < 50; ++i) {
        // The camera's projection gives pixels counted from the top left, the same way as At, so
        // the result can be used directly.
        Vec3 at = camera->WorldToScreenPoint({float(i % 10) - 4.5f, float(i / 10) - 2.0f, 20}, p.width, p.height);
        ExpectColor(p.At(int(at.x), int(at.y)), colour(i));
    }
}

TEST_F(GpuRenderTest, TheSunLightsFacesTurnedToIt) {
    GameObject* s = GameObject::Create("Sun");
    s->transform().SetLocalEulerAngles({0, -90, 0}); // shining along -X: lights the +X faces
    s->AddComponent<Light>()->intensity = 1.0f;
    renderer_->Settings().ambientLight = {0.1f, 0.1f, 0.1f, 1};
    auto white = std::make_shared<Material>("Lit");
    white->SetFloat("_Glossiness", 0);
    // Turned by 45 degrees: its +X face shows on the right, its -Z face on the left.
    Box({0, 0, 4}, white, Vec3(2.0f))->transform().SetLocalEulerAngles({0, 45, 0});
    Picture p = Draw();
    // The turned box has its edge in the middle of the picture, so 8 pixels to either side fall on
    // different faces. The right one is 45 degrees off the light, whose cosine is about 0.71; the
    // left one faces away.
    Vec3 left = p.At(kWidth / 2 - 8, kHeight / 2), right = p.At(kWidth / 2 + 8, kHeight / 2);
    EXPECT_GT(right.r, left.r + 0.3f) << "the face turned to the sun is the bright one";
    EXPECT_NEAR(left.r, 0.1f, 0.03f); // ambient only
}

TEST_F(GpuRenderTest, FogFadesDistantMeshesIntoItsColour) {
    RenderSettings& s = renderer_->Settings();
    s.fog = true;
    s.fogColor = {0, 1, 0, 1};
    s.fogStart = 10;
    s.fogEnd = 30;
    // The farthest box has its centre at 42 m and must stay inside the view.
    camera->farClip = 200;
    GameObject* b = &Box({0, 0, 5}, Unlit({1, 0, 0, 1}), Vec3(4))->gameObject();
    struct Case {
        float distance; // to the box's near face, 2 m before its centre
        float red;
    };
    // Fog grows evenly from 10 to 30 m: at 20 m it is (20 - 10) / (30 - 10) = 0.5, at 5 m none, at
    // 40 m full. Red is what is left of the box and green is the fog, so the two add up to 1.
    for (Case c : {Case{5, 1.0f}, Case{20, 0.5f}, Case{40, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        b->transform().SetPosition({0, 0, c.distance + 2});
        Vec3 centre = Draw().At(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(centre.r, c.red, 0.04f);
        EXPECT_NEAR(centre.g, 1.0f - c.red, 0.04f);
    }
}

TEST_F(GpuRenderTest, GlassBlendsOverWhatIsBehindIt) {
    Box({0, 0, 10}, Unlit({1, 0, 0, 1}), Vec3(4));
    auto glass = Unlit({0, 1, 0, 0.5f});
    glass->SetBlend(BlendMode::Transparent);
    Box({0, 0, 5}, glass, {1, 1, 0.1f});
    Vec3 c = Draw().At(kWidth / 2, kHeight / 2);
    // Half green over red gives (0.5, 0.5, 0). Blending the pane's back face in as well would give
    // (0.25, 0.75, 0), and blending before the red box is drawn would let the blue background in.
    ExpectColor(c, {0.5f, 0.5f, 0.0f}, 0.05f);
}

TEST_F(GpuRenderTest, ColourGradingWarmsAndDesaturatesThePicture) {
    // Grey has three equal channels, so any difference between them comes from the grading.
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    auto* grading = camera->gameObject().AddComponent<ColorGrading>();
    grading->temperature = -1.2f;
    Vec3 warm = Draw().At(10, 10);
    EXPECT_GT(warm.r, warm.g + 0.04f);
    EXPECT_LT(warm.b, warm.g - 0.04f);

    // The temperature goes back to 0 first, so that only the saturation acts on the red.
    grading->temperature = 0;
    grading->saturation = 0;
    camera->backgroundColor = {1, 0, 0, 1};
    Vec3 grey = Draw().At(10, 10);
    EXPECT_NEAR(grey.r, grey.g, 0.02f);
    EXPECT_NEAR(grey.g, grey.b, 0.02f);

    grading->saturation = 1;
    // This curve halves its input, so red 1 becomes 0.5 and the two zero channels stay 0.
    grading->rgbCurve = Curve{{0, 0}, {1, 0.5f}};
    ExpectColor(Draw().At(10, 10), {0.5f, 0, 0});
    // Switching the component off must bring back the plain background without removing it.
    grading->SetEnabled(false);
    ExpectColor(Draw().At(10, 10), {1, 0, 0});
}

TEST_F(GpuRenderTest, BloomGlowsAroundBrightPixelsOnlyWhenEnabled) {
    camera->backgroundColor = {0, 0, 0, 1};
    Box({0, 0, 10}, Unlit({1, 1, 1, 1}), Vec3(1.5f)); // 12 pixels wide
    auto* bloom = camera->gameObject().AddComponent<Bloom>();
    bloom->SetEnabled(false);
    // The box reaches 6 pixels from the centre, so 10 pixels out is background 4 pixels past its
    // edge. It is black without bloom, and any light there later is the glow.
    Vec3 beside = Draw().At(kWidth / 2 + 10, kHeight / 2);
    EXPECT_LT(beside.r, 0.01f);
    bloom->SetEnabled(true);
    Picture p = Draw();
    EXPECT_GT(p.At(kWidth / 2 + 10, kHeight / 2).r, 0.05f);
    EXPECT_LT(p.At(2, 2).r, 0.01f); // the glow stays local
    EXPECT_EQ(renderer_->Stats().drawCalls, 5); // mesh, bright pass, two blurs, composite
}

TEST_F(GpuRenderTest, TheSkyFillsWhatNothingCovers) {
    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor("_TopColor", {0, 0, 1, 1});
    sky->SetColor("_HorizonColor", {1, 1, 1, 1});
    sky->SetColor("_GroundColor", {0, 1, 0, 1});
    sky->SetFloat("_SunSize", 0);
    renderer_->Settings().skybox = sky;
    camera->clearFlags = CameraClear::Sky;
    camera->transform().SetLocalEulerAngles({0, 0, 0}); // looking at the horizon
    Picture p = Draw();
    // Rows 2, 45 and 87. White has red in it while the top and ground colours have none, so the
    // lead of blue or green over red tells how far the sky has moved from the horizon's white.
    Vec3 top = p.At(kWidth / 2, 2), middle = p.At(kWidth / 2, kHeight / 2), bottom = p.At(kWidth / 2, kHeight - 3);
    EXPECT_GT(top.b - top.r, 0.2f);     // blue above
    ExpectColor(middle, {1, 1, 1}, 0.1f); // white at the horizon
    EXPECT_GT(bottom.g - bottom.r, 0.2f); // green below
}

TEST_F(GpuRenderTest, SunShadowsDarkenWhatIsUnderABox) {
    renderer_->Settings().shadows = true;
    renderer_->Settings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject* s = GameObject::Create("Sun");
    s->transform().SetLocalEulerAngles({90, 0, 0}); // straight down
    auto* sun = s->AddComponent<Light>();
    sun->shadows = true;
    auto ground = std::make_shared<Material>("Lit");
    ground->SetFloat("_Glossiness", 0);
    GameObject* g = GameObject::Create("Ground");
    g->AddComponent<MeshRenderer>(Mesh::Plane(100, 100), ground);
    // With the sun straight above, its shadow covers x -1 to 1 and z 9 to 11. The view line from
    // (0, 8, 0) to (0, 0, 10) is 3 m high at z 6.25, before the slab begins, so the camera sees
    // the shaded ground beneath it.
    Box({0, 3, 10}, ground, {2, 0.2f, 2}); // a slab above the ground
    camera->transform().SetPosition({0, 8, 0});
    camera->transform().LookAt({0, 0, 10});
    Picture p = Draw();
    Vec3 screen = camera->WorldToScreenPoint({0, 0, 10}, p.width, p.height);
    Vec3 shade = p.At(int(screen.x), int(screen.y)); // on the ground under the slab
    Vec3 open = p.At(5, p.height - 5);
    EXPECT_NEAR(shade.r, 0.2f, 0.05f); // ambient only
    EXPECT_GT(open.r, 0.9f);
    // The renderer's own shadow setting stays on: clearing the flag on the light is enough to
    // brighten the same pixel.
    sun->shadows = false;
    EXPECT_GT(Draw().At(int(screen.x), int(screen.y)).r, 0.9f);
}

TEST_F(GpuRenderTest, ASpotLightsTheFloorWhereItPointsAndNotBehindIt) {
    Light* spot = LampOverAFloor(LightType::Spot, {0, 3, 10});
    spot->transform().SetLocalEulerAngles({45, 0, 0}); // down and ahead: onto the floor 3 m ahead
    spot->range = 20;
    // The axis points 45 degrees down. The floor at z 13 lies on it, the floor right below at z 10
    // is 45 degrees off and that at z 7 is 90 degrees off, so a 40 degree cone lights just the
    // first.
    spot->spotAngle = 40;
    spot->intensity = 1.5f;
    camera->transform().SetPosition({0, 8, 0});
    camera->transform().LookAt({0, 0, 11});
    struct Case {
        const char* name;
        int lightsPerDraw;
        bool nightOnly, night;
        bool lit;
    };
    // A night light needs `night` to be set, and a limit of 0 lights per draw puts out any lamp.
    // The same spot is reused, so each case sets all three values again.
    const Case cases[] = {
        {"on", 4, false, false, true},
        {"dropped on low quality", 0, false, false, false},
        {"a night light by day", 4, true, false, false},
        {"a night light at night", 4, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_->Settings().lightsPerDraw = c.lightsPerDraw;
        renderer_->Settings().night = c.night;
        spot->nightOnly = c.nightOnly;
        Picture p = Draw();
        Vec3 ahead = camera->WorldToScreenPoint({0, 0, 13}, p.width, p.height);
        Vec3 below = camera->WorldToScreenPoint({0, 0, 10}, p.width, p.height);
        Vec3 behind = camera->WorldToScreenPoint({0, 0, 7}, p.width, p.height);
        if (c.lit) EXPECT_GT(p.At(int(ahead.x), int(ahead.y)).r, 0.5f);
        else EXPECT_NEAR(p.At(int(ahead.x), int(ahead.y)).r, 0.1f, 0.03f);
        EXPECT_NEAR(p.At(int(below.x), int(below.y)).r, 0.1f, 0.03f) << "outside the cone";
        EXPECT_NEAR(p.At(int(behind.x), int(behind.y)).r, 0.1f, 0.03f) << "behind the spot";
    }
}

TEST_F(GpuRenderTest, APointLightFallsOffToNothingAtItsRange) {
    Light* lamp = LampOverAFloor(LightType::Point, {0, 1, 10});
    lamp->range = 6;
    lamp->intensity = 2;
    camera->transform().SetPosition({0, 8, 0});
    camera->transform().LookAt({0, 0, 10});
    Picture p = Draw();
    // This starts above the brightest possible pixel, 1, so the first comparison holds.
    float last = 2.0f;
    // The lamp hangs 1 m up, so these points are 1, 1.8, 3.2 and 4.6 m from it, within its range
    // of 6. The last point below, at x 6.5, is about 6.6 m away. The lower limit of 0.12 means the
    // lamp still adds to the ambient 0.1.
    for (float x : {0.0f, 1.5f, 3.0f, 4.5f}) { // within the range: ever dimmer
        Vec3 at = camera->WorldToScreenPoint({x, 0, 10}, p.width, p.height);
        float r = p.At(int(at.x), int(at.y)).r;
        EXPECT_LT(r, last) << x;
        EXPECT_GT(r, 0.12f) << x;
        last = r;
    }
    Vec3 out = camera->WorldToScreenPoint({6.5f, 0, 10}, p.width, p.height);
    EXPECT_NEAR(p.At(int(out.x), int(out.y)).r, 0.1f, 0.02f) << "beyond its range: ambient only";
}

TEST_F(GpuRenderTest, LinesParticlesAndUiAreDrawn) {
    camera->backgroundColor = {0, 0, 0, 1};
    GameObject* l = GameObject::Create("Line");
    auto* line = l->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vec3>{{-10, 0, 10}, {10, 0, 10}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = {1, 1, 0, 1};
    GameObject* e = GameObject::Create("Sparks");
    e->transform().SetPosition({0, 2, 8});
    auto* sparks = e->AddComponent<ParticleSystem>(ParticleLook::Flame);
    sparks->minSize = sparks->maxSize = 1.5f;
    // Without speed the particles stay at the emitter, where the pixel above the centre is read.
    sparks->minSpeed = sparks->maxSpeed = 0;
    sparks->Emit(20);
    // Stopping after the burst keeps further particles from joining, so the count below is exactly
    // the 20 emitted.
    sparks->Stop();
    sparks->Simulate(0.01f);
    renderer_->ScreenUi().AddRect({0, 0, 20, 10}, {1, 0, 1, 1});
    // The clip covers x 140 to 160. Of the next rectangle, x 100 to 160, that leaves pixel 150
    // drawn and pixel 120 black; PopClip ends the cut for anything added later.
    renderer_->ScreenUi().PushClip({140, 0, 20, 20});
    renderer_->ScreenUi().AddRect({100, 0, 60, 10}, {0, 1, 1, 1}); // cut to x >= 140
    renderer_->ScreenUi().PopClip();
    Picture p = Draw();
    ExpectColor(p.At(kWidth / 2, kHeight / 2), {1, 1, 0});
    Vec3 flame = p.At(kWidth / 2, kHeight / 2 - 22);
    EXPECT_GT(flame.r, 0.2f);
    ExpectColor(p.At(5, 5), {1, 0, 1});
    ExpectColor(p.At(120, 5), {0, 0, 0});
    ExpectColor(p.At(150, 5), {0, 1, 1});
    EXPECT_EQ(renderer_->Stats().uiItems, 2);
    EXPECT_EQ(renderer_->Stats().particles, 20);
}

TEST_F(GpuRenderTest, WorldUiSitsInTheSceneBehindWhatIsInFront) {
    camera->backgroundColor = {0, 0, 0, 1};
    // A 2 x 2 m canvas facing the camera at 10 m, its top left at (-1, 1).
    Mat4 canvas = glm::translate(Mat4(1.0f), Vec3(-1, 1, 10)) * glm::scale(Mat4(1.0f), Vec3(0.01f, -0.01f, 1));
    // UI y runs down and world y up, hence the negative scale above: (0, 0) lands on (-1, 1, 10)
    // and (200, 200) on (1, -1, 10).
    renderer_->AddWorldUi(canvas).AddRect({0, 0, 200, 200}, {0, 1, 0, 1});
    Box({2, 0, 5}, Unlit({1, 0, 0, 1})); // right of the canvas, nearer
    Picture p = Draw();
    ExpectColor(p.At(kWidth / 2, kHeight / 2), {0, 1, 0});
    // The canvas is added again so that it competes with the box in this picture too; without it,
    // red at the centre would prove nothing.
    renderer_->AddWorldUi(canvas).AddRect({0, 0, 200, 200}, {0, 1, 0, 1});
    GameObject::Find("Box")->transform().SetPosition({0, 0, 5}); // now in front of it
    ExpectColor(Draw().At(kWidth / 2, kHeight / 2), {1, 0, 0});
}

TEST_F(GpuRenderTest, LaterCamerasDrawOverEarlierOnesAndRenderScaleKeepsTheFrame) {
    Box({0, 0, 5}, Unlit({1, 0, 0, 1}));
    GameObject* o = GameObject::Create("Overlay");
    auto* overlay = o->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->clearFlags = CameraClear::SolidColor;
    overlay->backgroundColor = {0, 1, 0, 1};
    // The rectangle is in fractions with y counted from the bottom, while pixel rows count from
    // the top: it covers x 120 to 160 and rows from about 67 down to 90.
    overlay->rect = {0.75f, 0.0f, 0.25f, 0.25f}; // bottom right corner
    renderer_->Settings().renderScale = 0.5f;
    Picture p = Draw();
    ExpectColor(p.At(kWidth / 2, kHeight / 2), {1, 0, 0});
    ExpectColor(p.At(2, 2), {0, 0, 1});
    // The overlay sees the red box too, in the middle of its own rectangle, so its background is
    // checked near the corner.
    ExpectColor(p.At(kWidth - 4, kHeight - 4), {0, 1, 0});
    ExpectColor(p.At(kWidth - 4, 4), {0, 0, 1});
}

TEST_F(GpuRenderTest, LabelsComeFromTheGlyphAtlasOnScreenAndInTheWorld) {
    TextEngine text;
    // The renderer holds a pointer to this local object, so it is cleared at the end of the test,
    // before the object goes.
    renderer_->SetTextEngine(&text);
    camera->backgroundColor = {0, 0, 0, 1};
    // Counts pixels with red above 0.6 in a box whose right and bottom edges are left out; white
    // text on black makes these the glyphs' pixels.
    auto brightIn = [](const Picture& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += p.At(x, y).r > 0.6f;
        return n;
    };
    LayoutOptions right;
    right.pixelSize = 20;
    right.language = "ar";
    right.horizontal = HorizontalAlign::Right;
    // Right-aligned Arabic in the top half's right part; nothing lands in its left part.
    renderer_->Text()->Paint("\u0645\u0631\u062d\u0628\u0627", right, {0, 0, 160, 30}, Vec4(1), renderer_->ScreenUi());
    Picture p = Draw();
    EXPECT_GT(brightIn(p, 100, 0, 160, 30), 20);
    EXPECT_EQ(brightIn(p, 0, 0, 60, 30), 0);
    EXPECT_EQ(renderer_->Stats().uiItems, 1); // a label counts once, whatever its glyphs

    // New glyphs in a later frame reach the page texture too; in the world the label stands where
    // its canvas is.
    LayoutOptions plain;
    plain.pixelSize = 40;
    plain.language = "ja";
    // At 0.02 m a unit, the 100 x 50 text box becomes 2 x 1 m, from (-1, 0.5) to (1, -0.5). Those
    // two corners are projected below to find the pixels to search.
    Mat4 canvas = glm::translate(Mat4(1.0f), Vec3(-1, 0.5f, 5)) * glm::scale(Mat4(1.0f), Vec3(0.02f, -0.02f, 1));
    renderer_->Text()->Paint("\u8857\u3078", plain, {0, 0, 100, 50}, Vec4(1), renderer_->AddWorldUi(canvas));
    p = Draw();
    Vec3 topLeft = camera->WorldToScreenPoint({-1, 0.5f, 5}, p.width, p.height);
    Vec3 bottomRight = camera->WorldToScreenPoint({1, -0.5f, 5}, p.width, p.height);
    EXPECT_GT(brightIn(p, int(topLeft.x), int(topLeft.y), int(bottomRight.x), int(bottomRight.y)), 40);
    EXPECT_EQ(brightIn(p, 0, 0, int(topLeft.x) - 1, p.height), 0);
    renderer_->SetTextEngine(nullptr);
}

TEST_F(GpuRenderTest, TheUiToolkitsDrawListIsDrawnWhereItsLayoutPutsIt) {
    // A 2 x 2 sprite: top row red, bottom row blue.
    std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "gpu-test-assets";
    std::filesystem::create_directories(root / "resources" / "Test");
    // Four RGBA pixels, row by row from the top: the first eight bytes are the red row, the last
    // eight the blue one.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // This ASSERT may leave the test early, so it stands before the shared state below is changed.
    ASSERT_TRUE(WritePng((root / "resources" / "Test" / "Flag.png").string(), 2, 2, pixels));
    // The default registry outlives this test, so its root is remembered here and put back at the
    // end.
    std::filesystem::path previousRoot = AssetRegistry::Default().Root();
    AssetRegistry::Default().SetRoot(root);

    TextEngine text;
    ShapedTextMeasurer measurer(text);
    TextMeasurer::SetCurrent(&measurer);
    renderer_->SetTextEngine(&text);
    camera->backgroundColor = {0, 0, 0, 1};
    UiSystem::Of(*engine_);
    GameObject* c = GameObject::Create("Canvas");
    // A reference size equal to the picture makes one canvas unit one pixel.
    c->AddComponent<Canvas>()->referenceResolution = {float(kWidth), float(kHeight)};
    // Elements pinned by their top-left corners, in pixels from the screen's top left.
    auto element = [&](float x, float y, float w, float h) {
        GameObject* o = GameObject::Create("Element", &c->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // Anchor and pivot at (0, 1) mean the top-left corner, since y runs up in the layout. The
        // position below therefore negates y: 10 pixels down is -10.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, -y});
        return o;
    };
    element(10, 10, 40, 20)->AddComponent<Image>()->color = {0, 1, 0, 1};
    element(60, 10, 40, 20)->AddComponent<Image>()->sprite = "Test/Flag";
    // The dial covers x 110 to 150 and y 10 to 50 around (130, 30). A quarter from the top
    // clockwise fills (140, 20) and leaves (120, 20) and (140, 40) black.
    auto* dial = element(110, 10, 40, 40)->AddComponent<Image>();
    dial->fillMethod = FillMethod::Radial360;
    dial->fillAmount = 0.25f;
    dial->fillOrigin = 2; // from the top, clockwise: the top-right quarter
    auto* label = element(10, 50, 90, 30)->AddComponent<Label>();
    label->text = "Hi";
    label->fontSize = 24;

    // Draw only renders, so the layout has to be brought up to date by a frame first.
    engine_->Frame(0.02f); // lays the canvas out
    Picture p = Draw();
    ExpectColor(p.At(20, 15), {0, 1, 0});
    // The sprite is stretched over rows 10 to 30; rows 13 and 27 keep away from the middle, where
    // red and blue may mix.
    ExpectColor(p.At(80, 13), {1, 0, 0}); // the sprite's top row at the top
    ExpectColor(p.At(80, 27), {0, 0, 1});
    ExpectColor(p.At(140, 20), {1, 1, 1});
    ExpectColor(p.At(120, 20), {0, 0, 0});
    ExpectColor(p.At(140, 40), {0, 0, 0});
    int bright = 0;
    for (int y = 50; y < 80; ++y)
        for (int x = 10; x < 100; ++x) bright += p.At(x, y).r > 0.6f;
    EXPECT_GT(bright, 30);
    // Three images and one label; the canvas itself adds nothing.
    EXPECT_EQ(renderer_->Stats().uiItems, 4);

    // The measurer and the text engine are locals of this test, so both pointers are cleared
    // before they go.
    TextMeasurer::SetCurrent(nullptr);
    renderer_->SetTextEngine(nullptr);
    AssetRegistry::Default().SetRoot(previousRoot);
}
