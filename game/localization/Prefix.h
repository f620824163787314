#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel {

// Names of the game resources and paths of the authoring files.
struct Prefix {
    static constexpr std::string_view LocalizeId = "AILocalize";
    static constexpr std::string_view DefaultLanguageId = "DefaultLanguage";
    static constexpr std::string_view SupportedLanguageId = "SupportedLanguage";
    static constexpr std::string_view PreferLanguageId = "PreferLanguage";
    static constexpr std::string_view PanelOptionsId = "PanelOptions";

    // Authoring copies, under the data folder; computed on first use, then remembered.
    static const std::string& Localize();          // .../Vantrel/Resources/AILocalize.txt
    static const std::string& DefaultLanguage();   // .../Vantrel/Resources/DefaultLanguage.txt
    static const std::string& SupportedLanguage(); // .../Vantrel/Resources/SupportedLanguage.txt
    static const std::string& PreferLanguage();    // .../PreferLanguage.txt
    static const std::string& PanelOptions();      // .../PanelOptions.txt (holds the key)

    // The application's data folder (engine::DefaultDataFolder).
    static const std::string& DataFolder();
    // Points the authoring paths at another folder (the tools' --data option, tests).
    static void UseDataFolder(std::string folder);

    // Where the game resources are read from, one "<name>.json" per resource: the asset
    // registry's localization folder, unless a folder was chosen (nullopt follows the registry again).
    static std::string GameResources();
    static void UseGameResources(std::optional<std::string> folder);
};

} // namespace Vantrel
