/*
 * Starts the game from its command line, runs the frame loop and turns the outcome into an exit
 * status. The entry point parses the options, opens the saved preferences, sets up text and
 * registers component types, then hands over to Run, which builds the engine's systems, loads one
 * scene and steps it until something ends the loop. The preferences store and the fonts belong to
 * the entry point and the engine belongs to Run, so the engine is gone before they are unbound.
 * Status 0 is success, 1 a failed start or report, 2 a bad command line or unknown scene.
 */
#include "app/DemoScene.h"
#include "app/FrameReport.h"
#include "app/Options.h"
#include "engine/ads/AdsService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ShapedTextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/GarageComponentTypes.h"
#include "game/localization/LocalizationComponentTypes.h"
#include "game/missions/MissionsAutoplay.h"
#include "game/missions/PursuitAutoplay.h"
#include "game/scene/GameScenes.h"
#include "game/ui/PhoneLinks.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

namespace {

// The handler does nothing but set this flag, which is about all a signal handler may portably do;
// the frame loop polls it, so the frame in progress still finishes.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The name is in local time to the second, such as screenshot-20240131-235959.png, so two shots
// within one second get the same path.
std::string ScreenshotPath(const std::filesystem::path& dataFolder) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return (dataFolder / ("screenshot-" + std::string(stamp) + ".png")).string();
}

// --camera: the main camera stands at (x, y, z) turned by yaw and pitch.
void PlaceCamera(const std::array<float, 5>& pose) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("citydrive: --camera: the scene has no camera");
        return;
    }
    // The option gives yaw before pitch, but the Euler vector takes pitch (about x) first:
    // 0,2,0,90,10 becomes the angles {10, 90, 0}.
    camera->transform().SetPositionAndRotation({pose[0], pose[1], pose[2]}, engine::EulerToQuat({pose[4], pose[3], 0.0f}));
}

// Runs the game until it quits; the exit status. started: when the process began, for the start-up time.
int Run(const Options& opt, const std::filesystem::path& dataFolder, engine::TextEngine* text,
        Clock::time_point started) {
    engine::Engine engine;
    engine::WindowSettings ws;
    ws.headless = opt.headless;
    ws.fullscreen = opt.fullscreen;
    // True for either flag, which tells a mode asked for on the command line from the mere default
    // of fullscreen being false.
    ws.modeChosen = opt.windowed || opt.fullscreen;
    // The width alone decides whether a resolution was given, and it wins over the display's own
    // size even in fullscreen.
    if (opt.width > 0) {
        ws.width = opt.width;
        ws.height = opt.height;
    } else if (opt.fullscreen) {
        ws.width = ws.height = 0; // the display's own resolution
    }
    auto window = engine::Window::Create(ws);
    if (!window) {
        std::fprintf(stderr, "citydrive: cannot open a window; --headless runs without one, and "
                             "SDL_VIDEODRIVER=offscreen renders without a display\n");
        return 1;
    }
    // Order matters: the window pumps events at the start of a frame, then input takes its snapshot.
    engine::Window* win = engine.AddSystem(std::move(window));
    engine::Input* input = engine.AddSystem(std::make_unique<engine::Input>());
    input->SetScreenSize(win->Width(), win->Height());
    win->AddEventListener([input](const SDL_Event& e) { input->HandleEvent(e); });
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::Audio>(opt.headless ? engine::Audio::Output::Null
                                                                  : engine::Audio::Output::Device));
    engine::Renderer* renderer = engine.AddSystem(engine::Renderer::Create(win));
    if (!renderer) {
        std::fprintf(stderr, "citydrive: the renderer cannot start (see the log)\n");
        return 1;
    }
    engine::AdsSettings ads = engine::AdsSettings::Read(dataFolder / "ads.json");
    // An empty option means not given, so the value read from the file stays.
    if (!opt.adsProvider.empty()) ads.provider = opt.adsProvider;
    if (!opt.adInterstitial.empty()) ads.interstitialAdUnit = opt.adInterstitial;
    if (!opt.adRewarded.empty()) ads.rewardedAdUnit = opt.adRewarded;
    engine.AddSystem(std::make_unique<engine::AdsService>(engine, std::move(ads)));
    PhoneLinks::Configured() = PhoneLinks::Read(dataFolder / "links.json");
    // The UI after input: it reads the frame's pointer events.
    engine::UiSystem::Of(engine);
    // The pointer is null when the text engine could not be created; the game then runs on without
    // it.
    renderer->SetTextEngine(text);
    win->AddEventListener([&](const SDL_Event& e) {
        // Key repeats are dropped, or holding F11 would flip the mode over and over.
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (e.key.keysym.sym == SDLK_F11) win->ToggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12) renderer->RequestScreenshot(ScreenshotPath(dataFolder));
    });

    RegisterGameScenes(engine);
    constexpr int kDemoScene = 100; // the renderer's showcase, out of the game's way
    engine.RegisterScene(kDemoScene, "demo", BuildDemoScene);
    // No name picks the default scene, "demo" or "100" the showcase, and anything else is looked
    // up among the game's scenes; the check below catches an index that was not registered.
    int scene = opt.scene.empty()                                             ? DefaultGameScene()
                : opt.scene == "demo" || opt.scene == std::to_string(kDemoScene) ? kDemoScene
                                                                               : GameSceneIndex(opt.scene);
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "citydrive: there is no scene '%s'\n", opt.scene.c_str());
        return 2;
    }
    engine.LoadSceneNow(scene);
    // Must follow the load, since the main camera is looked up in the scene just built.
    if (opt.camera) PlaceCamera(*opt.camera);

    FrameReport report;
    std::optional<PursuitAutoplay> autoplay;
    if (opt.autoplay == "pursuit") autoplay.emplace();
    std::optional<MissionsAutoplay> missions;
    if (opt.autoplay == "missions") missions.emplace(opt.missions, opt.autoplayFor);
    double startupMs = 0;
    bool screenshotTaken = false;
    // Taken after loading, so the first frame's time step does not include the load.
    auto last = Clock::now();
    std::uint64_t frame = 0;
    // The frame limit is tested before a frame runs, so a limit of 0 runs none and leaves the
    // start-up time at 0.
    while (!g_stop && !engine.QuitRequested() && !(opt.frames && frame >= *opt.frames)) {
        if (win->Paused()) { // no frames run (nor count) while the window is in the background
            win->WaitWhilePaused();
            // Without this restart the whole pause would arrive as one huge time step.
            last = Clock::now();
            continue;
        }
        // Asked for before the last frame is drawn: with a limit of 300 that is when frame is 299.
        if (!opt.screenshot.empty() && opt.frames && frame + 1 == *opt.frames) {
            renderer->RequestScreenshot(opt.screenshot);
            screenshotTaken = true;
        }
        auto frameStart = Clock::now();
        float dt = opt.fixedDt ? *opt.fixedDt : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        engine.Frame(dt);
        double frameMs = MsSince(frameStart);
        if (frame == 0) {
            startupMs = MsSince(started);
            // Adding 0.5 before the cast rounds to the nearest millisecond: 812.6 is logged as
            // 813.
            engine::Log::Info("citydrive: first frame after ", int(startupMs + 0.5), " ms");
        }
        report.Add(engine.LastFrameTiming(), &renderer->Stats(), frameMs, engine::UiSystem::Of(engine).LastLayoutMs());
        if (autoplay) autoplay->AfterFrame(engine);
        if (missions) missions->AfterFrame(engine);
        ++frame;
        // With a fixed step the loop runs as fast as it can, as game time no longer follows the
        // clock.
        if (!opt.fixedDt) win->WaitForNextFrame();
    }
    if (!opt.screenshot.empty() && !screenshotTaken) {
        // Quit by the player or a signal: draw the final state once more, without advancing time.
        renderer->RequestScreenshot(opt.screenshot);
        engine.Frame(0.0f);
    }
    // Shared by both kinds of autoplay, as a missions run can record pursuits too.
    const auto reportPursuits = [&](const std::vector<PursuitAutoplay::Pursuit>& pursuits) {
        for (const PursuitAutoplay::Pursuit& p : pursuits)
            report.pursuits.push_back({{"outcome", p.outcome}, {"seconds", p.seconds}, {"coins", p.coins}});
    };
    if (autoplay) reportPursuits(autoplay->Pursuits());
    if (missions) reportPursuits(missions->Pursuits());
    if (missions) {
        report.autoplay = nlohmann::json::array();
        for (const MissionsAutoplay::Played& m : missions->Missions()) {
            nlohmann::json played = {{"raceId", m.raceId}, {"mode", m.mode}, {"target", m.target}, {"result", m.result},
                                     {"won", m.won}, {"coins", m.coins}};
            // The rival figures are added only for a mission that had rivals.
            if (m.rivals > 0) played.update({{"rivals", m.rivals}, {"rivalsFinished", m.rivalsFinished}, {"position", m.position}});
            report.autoplay->push_back(std::move(played));
        }
    }
    // Written here, while the engine and renderer it reads from still exist.
    if (!opt.report.empty() && !report.Write(opt.report, engine, renderer, startupMs)) return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Read before anything else, so the start-up time covers parsing, preferences and fonts as
    // well.
    const auto started = Clock::now();
    ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "citydrive: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A separate flag marks the seed as given, so an explicit 0 counts as a seed too.
    if (opt.seedGiven) engine::Random::InitState(opt.seed);

    std::filesystem::path dataFolder = opt.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(opt.dataDir);
    if (std::error_code ec = engine::EnsureDataFolder(dataFolder)) {
        std::fprintf(stderr, "citydrive: cannot create the save folder %s: %s\n", dataFolder.c_str(), ec.message().c_str());
        return 1;
    }
    auto opened = engine::PrefsStore::Open(engine::PrefsStore::FileIn(dataFolder), engine::PrefsStore::Sync::Normal);
    if (!opened.store) {
        std::fprintf(stderr, "citydrive: %s\n", opened.error.c_str());
        return 1;
    }
    if (opened.recoveredFromDamage)
        engine::Log::Warning("The save file was damaged; it was kept as ", opened.damagedCopy.string(),
                             " and a fresh profile was started");
    // Only a raw pointer is bound; the store stays owned by opened, which lives until the end of
    // main.
    engine::PlayerPrefs::Bind(opened.store.get());

    // Fonts for labels, measured and drawn alike; they outlive the engine that uses them.
    std::unique_ptr<engine::TextEngine> text;
    // Declared after the text engine it refers to, so it is destroyed first.
    std::unique_ptr<engine::ShapedTextMeasurer> measurer;
    // A failure here is logged and not fatal. If the text engine itself throws, text stays null
    // and no measurer is set.
    try {
        text = std::make_unique<engine::TextEngine>();
        measurer = std::make_unique<engine::ShapedTextMeasurer>(*text);
        engine::TextMeasurer::SetCurrent(measurer.get());
    } catch (const std::exception& e) {
        engine::Log::Error("citydrive: no text: ", e.what());
    }
    // Layout files and templates may carry the game's own components.
    Vantrel::RegisterLocalizationComponentTypes();
    // Registration comes before Run, because the scene is loaded there.
    engine::RegisterRenderComponentTypes();
    RegisterGarageComponentTypes();
    int status = Run(opt, dataFolder, text.get(), started);
    // Clears the global pointers before the measurer and the store they point to are destroyed on
    // return.
    engine::TextMeasurer::SetCurrent(nullptr);
    engine::PlayerPrefs::Unbind();
    return status;
}
