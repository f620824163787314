/*
 * Lets a test read and overwrite asset files by path relative to the folder while the engine loads
 * from the same place. The root is shared through the default registry, so two instances alive
 * together would redirect each other.
 */
#pragma once
// A copy of the shipped asset folder that a test may damage, with the default registry pointed at
// it for the copy's lifetime.
#include "TempFolder.h"

#include "engine/assets/AssetRegistry.h"

#include <filesystem>
#include <fstream>
#include <string>

class DamagedAssets {
public:
    DamagedAssets() {
        std::filesystem::copy(CITYDRIVE_ASSETS_DIR, folder_.Path(), std::filesystem::copy_options::recursive);
        engine::AssetRegistry::Default().SetRoot(folder_.Path());
    }
    // Goes to DefaultRoot(), not to whatever root was set before construction. The body runs
    // before folder_ is destroyed, so the registry has already left the copy.
    ~DamagedAssets() { engine::AssetRegistry::Default().SetRoot(engine::AssetRegistry::DefaultRoot()); }
    DamagedAssets(const DamagedAssets&) = delete;
    DamagedAssets& operator=(const DamagedAssets&) = delete;

    const std::filesystem::path& Root() const { return folder_.Path(); }
    std::filesystem::path File(const std::string& relative) const { return folder_.Path() / relative; }
    std::string Read(const std::string& relative) const {
        std::ifstream in(File(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Truncating means shorter bytes leave no tail of the old content, and the temporary stream
    // closes before the call returns.
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(File(relative), std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    TempFolder folder_;
};
