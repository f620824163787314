#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

} // namespace

int main(int argc, char** argv) {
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
    engine::PlayerPrefs::Bind(opened.store.get());

    engine::Engine engine;
    engine.RegisterScene(0, "empty", [](engine::Engine&) {});
    if (!engine.HasScene(opt.scene)) {
        std::fprintf(stderr, "citydrive: there is no scene %d\n", opt.scene);
        return 2;
    }
    engine.LoadSceneNow(opt.scene);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (std::uint64_t frame = 0; !g_stop && !engine.QuitRequested(); ++frame) {
        if (opt.frames && frame >= *opt.frames) break;
        float dt;
        if (opt.fixedDt) {
            dt = *opt.fixedDt;
        } else {
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.Frame(dt);
    }
    engine::PlayerPrefs::Unbind();
    return 0;
}
