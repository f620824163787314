#pragma once
// What the harnesses share: quiet logs, a scratch folder, JSON from the fuzzer's bytes and a
// headless engine to build objects in.
#include "engine/assets/FieldReader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

namespace fuzz {

// The loaders log every bad input they refuse, which is most of what a fuzzer feeds them.
inline void Quiet() {
    struct Discard : engine::LogSink {
        void Write(engine::LogLevel, std::string_view) override {}
    };
    static const bool quiet = (engine::Log::SetSink(std::make_shared<Discard>()), true);
    (void)quiet;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Null when the bytes are not JSON: the parser is nlohmann's, the loaders behind it are ours.
inline std::optional<engine::Json> ParseJson(const std::uint8_t* data, std::size_t size) {
    engine::Json json = engine::Json::parse(Bytes(data, size), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// A folder of this process's own, removed when the process ends.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path f = std::filesystem::temp_directory_path() / ("citydrive-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return f;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The game's systems without a window or a sound device, as `citydrive --headless` runs.
inline engine::Engine& HeadlessEngine() {
    static engine::Engine* made = [] {
        auto* e = new engine::Engine;
        engine::WindowSettings ws;
        ws.headless = true;
        engine::Window* window = e->AddSystem(engine::Window::Create(ws));
        e->AddSystem(std::make_unique<engine::Input>());
        e->AddSystem(std::make_unique<engine::PhysicsWorld>());
        e->AddSystem(std::make_unique<engine::Audio>(engine::Audio::Output::Null));
        e->AddSystem(engine::Renderer::Create(window));
        engine::UiSystem::Of(*e);
        return e;
    }();
    return *made;
}

// Runs a frame over what was built, so Awake, Start and the first updates see the fields read,
// then destroys it and runs another frame to free it.
template <class Objects> void FrameAndDestroy(Objects& objects) {
    engine::Engine& e = HeadlessEngine();
    e.Frame(0.02f);
    for (auto& o : objects)
        if (o) engine::Destroy(o.get());
    e.Frame(0.02f);
}

} // namespace fuzz
