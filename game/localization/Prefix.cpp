#include "game/localization/Prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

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

std::string DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/citydrive";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] ? home : "";
    if (base.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) base = pw->pw_dir;
    return base + "/.local/share/citydrive";
}

const std::string& Remembered(std::optional<std::string>& slot, std::string_view tail) {
    if (!slot) slot = Prefix::DataFolder() + std::string(tail);
    return *slot;
}

} // namespace

const std::string& Prefix::DataFolder() {
    auto& s = State();
    if (!s.dataFolder) s.dataFolder = DefaultDataFolder();
    return *s.dataFolder;
}

void Prefix::UseDataFolder(std::string folder) {
    auto& s = State();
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

const std::string& Prefix::GameResources() {
    auto& s = State();
    if (!s.gameResources) s.gameResources = std::string(CITYDRIVE_ASSETS_DIR) + "/localization";
    return *s.gameResources;
}

void Prefix::UseGameResources(std::string folder) { State().gameResources = std::move(folder); }

} // namespace Vantrel
