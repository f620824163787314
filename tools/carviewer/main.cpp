// citydrive-carviewer: pictures of the car models as the garage builds them, for looking at the
// content without the game. Renders offscreen (SDL_VIDEODRIVER=offscreen works without a display).
//   citydrive-carviewer --out DIR [--cars 0,5,16] [--size 960x540] [--paint 3] [--skin 2]
//                       [--wheel 12] [--spoiler 4] [--neon 2] [--window 9] [--camber 4] [--plate TEXT]
//                       [--views front,rear,side,wheel,top] [--sheet FILE] [--seeded 1]
// --seeded 1 builds each car as a new profile has it (the first-run values, applied by the car's
// own start-up) instead of the look options. --compose a.png,b.png --sheet FILE only makes a sheet.
// Each car and view gives DIR/car<code>-<view>.png; --sheet also puts them all, at half size, on
// one contact sheet.
//   citydrive-carviewer --thumbnails DIR
// writes the garage's item pictures instead (assets/resources/Thumbnails): every wheel the shop
// offers (Wheels/<index>.png) and car 0 in every skin (Skins/<index>.png), on a clear background.
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarAndUpgradesSetup.h"
#include "game/garage/GarageComponentTypes.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileKeys.h"
#include "game/vehicle/PlayerCar.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Empty parts are dropped, so "0,,5" gives two entries and an empty text gives none. Spaces are
// kept as part of the entry.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

GameObject* BuildGround() {
    auto material = std::make_shared<Material>("Lit");
    material->SetColor({0.3f, 0.31f, 0.33f, 1});
    material->SetFloat("_Glossiness", 0.25f);
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshRenderer>(Mesh::Plane(60, 60), material);
    GameObject* ground = GameObject::Create("FloorCollider", &floor->transform());
    // The box is 1 m thick and centred half a metre down, which puts its top at y = 0, level with
    // the visible plane.
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    return floor;
}

// A second of physics: the car settles on its wheels and the controller puts the wheels where they are.
void Settle(Engine& engine, GameObject* rig) {
    // The same rig is used for every car, so its pose and speed are reset first; otherwise a car
    // would start with what the last one left. It begins 5 cm up and drops onto the floor.
    rig->transform().SetPositionAndRotation({0, 0.05f, 0}, Quat(1, 0, 0, 0));
    rig->GetComponent<RigidBody>()->SetVelocity(Vec3(0.0f));
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
}

struct View {
    Vec3 eye, target;
    // Applies where ViewOf gives only an eye and a target; the side and wheel views set their own.
    float fov = 32;
};

// An unknown view name falls through to the front view, and the picture is still saved under the
// name that was asked for.
View ViewOf(const std::string& name, const CarInfo& info) {
    // Both ends are estimated as 1 m beyond the axles, with +z toward the front of the car.
    const float front = info.FLWheelPosition.z + 1.0f, rear = info.RLWheelPosition.z - 1.0f;
    const float half = std::abs(info.FLWheelPosition.x) + 0.2f;
    // Big vehicles (the truck with its trailer) are seen from further away.
    const float k = std::max(1.0f, info.CarColliderScale.z / 4.6f) * (info.TruckTrailer ? 2.4f : 1.0f);
    // The target rises with the distance factor, but only once k passes 1.25. A 9.2 m collider
    // without a trailer gives k = 2 and a target height of 0.55 * 1.6 = 0.88, while a car of 4.6 m
    // or less keeps k = 1 and 0.55.
    const Vec3 look(0, 0.55f * std::max(1.0f, k * 0.8f), 0);
    // Scaling the whole eye position by k moves the camera out along the same line from the
    // origin, so the angle on the car hardly changes.
    if (name == "rear") return {Vec3(3.8f, 1.55f, rear - 4.6f) * k, look};
    if (name == "side") return {Vec3(-8.6f, 1.0f, 0) * k, look, 30};
    // A close-up placed from the left front wheel itself, 1.4 m outside and 1.4 m ahead of it, so
    // it needs no scaling by k.
    if (name == "wheel") return {{-half - 1.4f, 0.6f, front + 0.4f}, {-half, 0.35f, info.FLWheelPosition.z}, 28};
    if (name == "top") return {Vec3(-4.5f, 4.6f, 3.8f) * k, look};
    return {Vec3(-4.2f, 1.45f, front + 4.0f) * k, look};
}

Texture ReadPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that can't be opened gives an empty string here.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Texture::FromPng(bytes, file, file);
}

// One view drawn on black and on white, at half size: where the two differ the background shows
// through, so alpha = 1 - (white - black) and the colour is black / alpha.
bool WriteCutout(const Texture& onBlack, const Texture& onWhite, const std::string& file) {
    // Both shots must have the same size, as offsets computed from onBlack also index onWhite.
    // With an odd width or height the last column or row is left out.
    const int w = onBlack.width / 2, h = onBlack.height / 2;
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float black[3] = {0, 0, 0}, white[3] = {0, 0, 0};
            // d walks the 2x2 block of source pixels behind one output pixel: d / 2 is the row and
            // d % 2 the column.
            for (int d = 0; d < 4; ++d) {
                size_t i = (size_t(y * 2 + d / 2) * size_t(onBlack.width) + size_t(x * 2 + d % 2)) * 4;
                for (int c = 0; c < 3; ++c) {
                    // Dividing by 4 * 255 makes the four samples add up to an average between 0
                    // and 1.
                    black[c] += onBlack.pixels[i + size_t(c)] / (4.0f * 255.0f);
                    white[c] += onWhite.pixels[i + size_t(c)] / (4.0f * 255.0f);
                }
            }
            // Pure background is 0 on black and 1 on white, so alpha is 0; a solid pixel is the
            // same in both, so alpha is 1. An edge half covered by pure red reads (0.5, 0, 0) and
            // (1, 0.5, 0.5): alpha is 0.5 and the colour 0.5 / 0.5 = 1, stored as 255, 0, 0, 128.
            const float alpha = std::clamp(1.0f - ((white[0] - black[0]) + (white[1] - black[1]) + (white[2] - black[2])) / 3.0f, 0.0f, 1.0f);
            uint8_t* o = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // A fully clear pixel skips the division and is stored as black. The cap at 1 keeps
            // small differences between the two shots from overflowing the byte.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::lround(alpha > 0 ? std::min(1.0f, black[c] / alpha) * 255.0f : 0.0f));
            o[3] = uint8_t(std::lround(alpha * 255.0f));
        }
    return stbi_write_png(file.c_str(), w, h, 4, out.data(), w * 4) != 0;
}

// The size of the finished picture. main opens a window of twice this, because WriteCutout halves
// what it reads.
constexpr int kThumbnailSize = 128; // pixels

// The shop's pictures of its wheels and skins, each drawn on black and on white for its cutout.
bool WriteThumbnails(Engine& engine, Renderer& renderer, Camera& camera, GameObject& rig, CarAndUpgrades& car, GameObject& floor,
                     const std::filesystem::path& out) {
    // The list of items is written by citydrive-carparts, so that tool has to run first. Its
    // "skins" and "wheels" counts set the two loops below; a count that isn't there is taken as 0
    // and gives no pictures.
    const Json* items = AssetRegistry::Default().LoadResourceJson("CarParts/Items");
    if (!items) return false;
    // A plain background instead of the sky, because the cutout needs a background whose colour is
    // known in both shots.
    camera.clearFlags = CameraClear::SolidColor;
    auto snap = [&](const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        const std::string black = file.string() + ".black.png", white = file.string() + ".white.png";
        for (auto [background, shot] : {std::pair{Vec4(0, 0, 0, 1), black}, {Vec4(1, 1, 1, 1), white}}) {
            camera.backgroundColor = background;
            renderer.RequestScreenshot(shot);
            // Draws the frame that the request captures. Its time step is zero so that nothing
            // moves between the two shots: any difference other than the background would be taken
            // for transparency.
            engine.Frame(0.0f);
        }
        // Both shots are read back from disk here, so they can be deleted only after this call.
        bool written = WriteCutout(ReadPng(black), ReadPng(white), file.string());
        std::filesystem::remove(black);
        std::filesystem::remove(white);
        return written;
    };
    bool ok = true;

    // Car 0 in each skin, from the front left, standing where the floor put it.
    car.OpenSelectedCar(0);
    // The wheels, window and neon are set once and stay the same, so only the skin differs from
    // picture to picture.
    car.WheelOpen(0);
    car.WheelPaint(0);
    car.WindowPaint(9);
    car.NeonOpen(0);
    Settle(engine, &rig);
    // The floor has to be there while the car settles and gone before the first shot, where it
    // would count as a solid part of the cutout. The frames after this have a zero time step, so
    // the car doesn't fall.
    floor.SetActive(false);
    const CarInfo& info = *car.SelectedCarInfo;
    camera.transform().SetPosition({-6.4f, 2.9f, info.FLWheelPosition.z + 6.0f});
    camera.transform().LookAt({0, 0.5f, 0});
    camera.fieldOfView = 30;
    for (int i = 0; i < items->value("skins", 0); ++i) {
        car.SkinSet(i);
        engine.Frame(0.0f);
        // snap stands before && ok so that it still runs after an earlier failure; the other way
        // round, one bad picture would stop all that follow.
        ok = snap(out / "Skins" / (std::to_string(i) + ".png")) && ok;
    }

    // Each wheel alone, its outer face a little turned toward the camera, in silver.
    rig.SetActive(false);
    // The camera is on the -x side because wheel models have their outer face toward -x. The field
    // of view of 30 from the skin pictures still applies.
    camera.transform().SetPosition({-1.5f, 0.35f, 0.55f});
    camera.transform().LookAt({0, 0, 0});
    for (int i = 0; i < items->value("wheels", 0); ++i) {
        GameObject* wheel = AssetRegistry::Default().Instantiate("Wheels/" + std::to_string(i));
        if (!wheel) {
            // A wheel that can't be loaded makes the whole run report failure, but the remaining
            // wheels are still drawn.
            ok = false;
            continue;
        }
        engine.Frame(0.0f);
        ok = snap(out / "Wheels" / (std::to_string(i) + ".png")) && ok;
        Destroy(wheel);
        // Lets the destruction take effect before the next wheel appears in the same place, or
        // both would be in the picture.
        engine.Frame(0.0f);
    }
    return ok;
}

// The pictures at half size, four to a row.
void WriteSheet(const std::vector<std::string>& files, const std::string& sheet) {
    std::vector<Texture> pictures;
    for (const std::string& f : files)
        if (std::filesystem::exists(f)) pictures.push_back(ReadPng(f));
    if (pictures.empty()) return;
    // The first picture sets the cell size for all. The others must be at least as large, since
    // the loops below read that many pixels from each; of a larger one only the top left part is
    // used.
    const int w = pictures[0].width / 2, h = pictures[0].height / 2, columns = std::min<int>(4, int(pictures.size()));
    // Rounds up: five pictures in four columns give (5 + 3) / 4 = 2 rows.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    // Starts at zero, so unused cells in the last row stay fully transparent.
    std::vector<uint8_t> out(size_t(w * columns) * size_t(h * rows) * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Texture& p = pictures[i];
        // With four columns, picture 5 goes to column 1 of row 1, so its corner is at (w, h).
        const int ox = int(i) % columns * w, oy = int(i) / columns * h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int d = 0; d < 4; ++d)
                        sum += p.pixels[(size_t(y * 2 + d / 2) * size_t(p.width) + size_t(x * 2 + d % 2)) * 4 + size_t(c)];
                    // The sum is at most 1020 and is divided once at the end, so the average is
                    // rounded down only once.
                    out[(size_t(oy + y) * size_t(w * columns) + size_t(ox + x)) * 4 + size_t(c)] = uint8_t(sum / 4);
                }
    }
    WritePng(sheet, w * columns, h * rows, out);
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are read strictly in pairs of key and value. A last key without a value is
    // ignored, a repeated key keeps its last value, and a value left out in the middle shifts
    // every pair after it.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    const bool thumbnails = args.count("--thumbnails") > 0;
    if (!args.count("--out") && !args.count("--compose") && !thumbnails) {
        std::fprintf(stderr, "usage: citydrive-carviewer --out DIR [--cars 0,1] [--views front,rear] ... | --thumbnails DIR\n");
        return 2;
    }
    // Making a sheet needs only the files, so it is done before any window or engine exists.
    if (args.count("--compose") && args.count("--sheet")) {
        WriteSheet(Split(args["--compose"]), args["--sheet"]);
        return 0;
    }
    // Tells an option that is absent from one given as 0, so each caller can choose its own
    // default. Text that isn't a number counts as 0.
    auto number = [&](const char* key) -> std::optional<int> {
        if (!args.count(key)) return std::nullopt;
        return std::atoi(args[key].c_str());
    };
    const std::filesystem::path out = thumbnails ? args["--thumbnails"] : args["--out"];
    std::filesystem::create_directories(out);
    int width = 960, height = 540;
    // A part that can't be read keeps its default: "800" alone gives 800 by 540.
    if (args.count("--size")) std::sscanf(args["--size"].c_str(), "%dx%d", &width, &height);
    // Comes after --size and overrides it: 2 * 128 gives a square of 256 pixels.
    if (thumbnails) width = height = 2 * kThumbnailSize;
    std::vector<std::string> cars = Split(args.count("--cars") ? args["--cars"] : "0");
    std::vector<std::string> views = Split(args.count("--views") ? args["--views"] : "front,rear");

    Engine engine;
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.vsync = false;
    auto window = Window::Create(ws);
    if (!window) {
        std::fprintf(stderr, "citydrive-carviewer: no window (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    // The engine takes ownership here and window is left empty, so later code has to use win.
    Window* win = engine.AddSystem(std::move(window));
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    Renderer* renderer = engine.AddSystem(Renderer::Create(win));
    if (!renderer) return 1;
    UiSystem::Of(engine);
    TextEngine text;
    ShapedTextMeasurer measurer(text);
    TextMeasurer::SetCurrent(&measurer);
    renderer->SetTextEngine(&text);
    RegisterRenderComponentTypes();
    RegisterUiComponentTypes();
    RegisterGarageComponentTypes();

    RenderSettings& settings = renderer->Settings();
    settings.shadows = true;
    settings.shadowDistance = 20;
    settings.ambientLight = {0.45f, 0.47f, 0.52f, 1};
    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor("_TopColor", {0.38f, 0.45f, 0.58f, 1});
    sky->SetColor("_HorizonColor", {0.78f, 0.8f, 0.84f, 1});
    sky->SetColor("_GroundColor", {0.24f, 0.24f, 0.26f, 1});
    settings.skybox = sky;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({42, 140, 0});
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.15f;
    light->shadows = true;
    GameObject* floor = BuildGround();

    GameObject* cameraObject = GameObject::Create("Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->nearClip = 0.1f;

    // One rig serves the whole run; each car is opened on it in turn.
    GameObject* rig = BuildPlayerCar({0, 0.05f, 0}, 0);
    CarAndUpgrades* car = AttachCarAndUpgrades(*rig);
    car->SetEnabled(false); // no start-up from a profile: the pictures choose the looks
    // Used only with the look options; a --seeded car never gets this text.
    const std::string plate = args.count("--plate") ? args["--plate"] : "UNBOUND";

    if (thumbnails) return WriteThumbnails(engine, *renderer, *camera, *rig, *car, *floor, out) ? 0 : 1;

    std::vector<std::string> written;
    // A car must be open before this is called, because ViewOf places the camera from its
    // SelectedCarInfo. The car settles once and all its views are taken from that same pose.
    auto shoot = [&](const std::string& code) {
        Settle(engine, rig);
        for (const std::string& view : views) {
            View v = ViewOf(view, *car->SelectedCarInfo);
            cameraObject->transform().SetPosition(v.eye);
            cameraObject->transform().LookAt(v.target);
            camera->fieldOfView = v.fov;
            engine.Frame(0.0f); // creations and destructions settle
            // Each path is remembered in the order it is shot, which is also the order of the
            // pictures on the sheet.
            written.push_back((out / ("car" + code + "-" + view + ".png")).string());
            renderer->RequestScreenshot(written.back());
            // This frame draws the requested picture; the zero time step keeps the car where it
            // settled.
            engine.Frame(0.0f);
        }
    };
    // A throwaway profile for --seeded.
    const std::filesystem::path profileFolder = out / "viewer-profile";
    // Also serves as the switch for the seeded mode: it stays null without --seeded, or with
    // --seeded 0.
    std::unique_ptr<PrefsStore> store;
    if (number("--seeded").value_or(0)) {
        // Clears what an interrupted run may have left, so that seeding starts from an empty
        // profile.
        std::filesystem::remove_all(profileFolder);
        std::filesystem::create_directories(profileFolder);
        store = PrefsStore::Open(PrefsStore::FileIn(profileFolder)).store;
        PlayerPrefs::Bind(store.get());
        SeedFirstRunProfile();
    }
    for (const std::string& code : cars) {
        // A code that isn't a number becomes car 0, though the file name keeps the text as it was
        // typed.
        const int c = std::atoi(code.c_str());
        if (store) {
            // The selection has to be in the profile before Start runs, so that start-up finds
            // this car and not the previous one.
            PlayerPrefs::SetInt(ProfileKeys::RealSelectedCar, c);
            car->Start();
            // The wheel and spoiler paints are read from this car's own keys in the profile and
            // applied here, after start-up.
            car->WheelPaint(PlayerPrefs::GetInt(ProfileKeys::PerCar(ProfileKeys::WheelPaint, c)));
            car->SpoilerPaint(PlayerPrefs::GetInt(ProfileKeys::PerCar(ProfileKeys::SpoilerPaint, c)));
            shoot(code);
            // Skips the look options, so --paint, --wheel and the rest have no effect on a seeded
            // car.
            continue;
        }
        car->OpenSelectedCar(c);
        // A code without car info is passed over: it gives no picture, no message and no place on
        // the sheet.
        if (!car->SelectedCarInfo) continue;
        // A skin takes the place of the paint, so --paint is ignored when both are given.
        if (auto skin = number("--skin")) car->SkinSet(*skin);
        else car->BodyPaint(number("--paint").value_or(0));
        car->WheelOpen(number("--wheel").value_or(0));
        car->WheelPaint(number("--wheelpaint").value_or(10));
        car->SpoilerOpen(number("--spoiler").value_or(0));
        car->SpoilerPaint(number("--spoilerpaint").value_or(9));
        car->NeonOpen(number("--neon").value_or(0));
        car->WindowPaint(number("--window").value_or(9));
        car->PlateOpen();
        // The text is set only after PlateOpen, and only if the car has a plate text to write to.
        if (car->PlateText) car->PlateText->text = plate;
        car->CamberSet(number("--camber").value_or(0));
        shoot(code);
    }
    if (args.count("--sheet")) WriteSheet(written, args["--sheet"]);
    if (store) {
        // The order matters: PlayerPrefs lets go of the store first, then the store is closed, and
        // only then is its folder deleted.
        PlayerPrefs::Unbind();
        store.reset();
        std::filesystem::remove_all(profileFolder);
    }
    // The measurer is a local of main, so the shared pointer to it is cleared before it goes out
    // of scope.
    TextMeasurer::SetCurrent(nullptr);
    return 0;
}
