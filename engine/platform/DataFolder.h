#pragma once
#include <filesystem>
#include <system_error>

namespace engine {

// Where the game keeps what it remembers between runs:
// $XDG_DATA_HOME/citydrive, or $HOME/.local/share/citydrive.
std::filesystem::path DefaultDataFolder();

// Creates the folder and any missing parents, each readable by its owner only (0700).
// Folders that already exist keep their permissions. Returns the error, if any.
std::error_code EnsureDataFolder(const std::filesystem::path& folder);

} // namespace engine
