/*
 * Keeps the authoring paths and the chosen game resource folder in one process-wide record. The
 * path getters go through Remembered(), which builds a path on first request from DataFolder() and
 * then returns the stored string until UseDataFolder() empties the slots.
 */
#include "game/localization/Prefix.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/DataFolder.h"


namespace Vantrel {

namespace {

struct Paths {
    std::optional<std::string> dataFolder;
    std::optional<std::string> localize, defaultLanguage, supportedLanguage, preferLanguage, panelOptions;
    std::optional<std::string> gameResources;
};

Paths& State() {
    static Paths paths;
    return paths;
}

// The tail brings its own leading slash: a data folder of "data" gives "data/PreferLanguage.txt".
const std::string& Remembered(std::optional<std::string>& slot, std::string_view tail) {
    if (!slot) slot = Prefix::DataFolder() + std::string(tail);
    return *slot;
}

} // namespace

const std::string& Prefix::DataFolder() {
    auto& s = State();
    if (!s.dataFolder) s.dataFolder = engine::DefaultDataFolder().string();
    return *s.dataFolder;
}

void Prefix::UseDataFolder(std::string folder) {
    auto& s = State();
    // Carried over by hand, because the reset below clears every slot. References returned by the
    // getters before this call end with the old strings, so callers must fetch them again.
    const auto resources = s.gameResources;
    s = Paths{};
    s.dataFolder = std::move(folder);
    s.gameResources = resources;
}

const std::string& Prefix::Localize() { return Remembered(State().localize, "/Vantrel/Resources/AILocalize.txt"); }

const std::string& Prefix::DefaultLanguage() {
    return Remembered(State().defaultLanguage, "/Vantrel/Resources/DefaultLanguage.txt");
}

const std::string& Prefix::SupportedLanguage() {
    return Remembered(State().supportedLanguage, "/Vantrel/Resources/SupportedLanguage.txt");
}

const std::string& Prefix::PreferLanguage() { return Remembered(State().preferLanguage, "/PreferLanguage.txt"); }

const std::string& Prefix::PanelOptions() { return Remembered(State().panelOptions, "/PanelOptions.txt"); }

std::string Prefix::GameResources() {
    // Not remembered: without a chosen folder the registry is asked on each call.
    const auto& chosen = State().gameResources;
    return chosen ? *chosen : (engine::AssetRegistry::Default().Root() / "localization").string();
}

void Prefix::UseGameResources(std::optional<std::string> folder) { State().gameResources = std::move(folder); }

} // namespace Vantrel
