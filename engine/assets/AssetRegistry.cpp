/*
 * Finds content files under one root folder, loads them on first request and hands out pointers
 * into its caches. Names are checked before they become paths; a refused name turns into an empty
 * path, which the loaders answer with null. Parsed JSON, textures and raw resource bytes have
 * separate caches, and a missing file is not remembered, so it is looked for again next time. The
 * caches are maps whose entries do not move as others are added, so pointers stay good until
 * SetRoot clears them.
 */
#include "engine/assets/AssetRegistry.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonParse.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// A relative path of plain names: no root, no "..", no "." and no empty parts.
bool SafeRelative(std::string_view name) {
    // A backslash separates folders on Windows, and a zero byte would end the name early in
    // C-style file calls.
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // Checks each part between slashes: "Cars/3" gives "Cars" and "3". A leading, doubled or
    // trailing slash yields an empty part and is refused, which also rules out absolute paths like
    // "/etc/x".
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Logs a content error where it is raised and passes it on, so it is on record even if a caller
// swallows it, as LoadTextureOrNull does.
template <class F> auto Logged(F&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const AssetError& e) {
        Log::Error(e.what());
        throw;
    }
}

} // namespace

AssetRegistry::AssetRegistry(fs::path root) : root_(std::move(root)) {}

fs::path AssetRegistry::DefaultRoot() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("CITYDRIVE_ASSETS_DIR"); env && *env) return env;
    // An installed game finds its assets from where its executable is, wherever the prefix.
    std::error_code error;
    // The link exists on Linux; where it cannot be read, the error code is set and the build's own
    // folder is used. It gives the executable's real place, independent of the working directory.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = (executable.parent_path() / CITYDRIVE_INSTALLED_ASSETS).lexically_normal();
        if (fs::is_directory(installed, error)) return installed;
    }
    return CITYDRIVE_ASSETS_DIR;
}

AssetRegistry& AssetRegistry::Default() {
    static AssetRegistry registry;
    return registry;
}

// Clearing the caches destroys what they own: pointers handed out earlier must not be used after
// this call.
void AssetRegistry::SetRoot(fs::path root) {
    root_ = std::move(root);
    resources_.clear();
    json_.clear();
    textures_.clear();
}

fs::path AssetRegistry::Resolve(std::string_view folder, std::string_view name, std::string_view extension) const {
    if (!SafeRelative(name)) {
        Log::Error("refused asset name '", name, "': names are relative paths inside the asset folder");
        return {};
    }
    // The extension is appended as text, so a name with a dot keeps it: "Cars/1.5" becomes
    // "Cars/1.5.png".
    return root_ / folder / (std::string(name) + std::string(extension));
}

// No value means there is no regular file there, which callers turn into null. An empty file is a
// value: an empty string.
std::optional<std::string> AssetRegistry::ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw AssetError(file.generic_string() + ": cannot be read");
    return bytes.str();
}

const Json* AssetRegistry::LoadJson(std::string_view relativePath) {
    return LoadJsonFile(Resolve("", relativePath, ""));
}

// Keyed by the full path, so a file asked for through LoadJson and through LoadResourceJson is
// parsed once and shared.
const Json* AssetRegistry::LoadJsonFile(const fs::path& file) {
    if (file.empty()) return nullptr;
    std::string key = file.generic_string();
    if (auto it = json_.find(key); it != json_.end()) return &it->second;
    return Logged([&]() -> const Json* {
        std::optional<std::string> text = ReadFile(file);
        if (!text) return nullptr;
        try {
            return &json_.emplace(key, ParseJson<Json>(*text)).first->second;
        } catch (const AssetError& e) {
            // The parser knows only the text, so the file's path is put in front here.
            throw AssetError(key + ": " + e.what());
        }
    });
}

// The description is cached but the tree is built anew on each call. Loading stays outside the
// Logged call because LoadJsonFile already logs its own errors; inside, they would appear twice.
GameObject* AssetRegistry::Instantiate(std::string_view name, Transform* parent) {
    fs::path file = Resolve("resources", name, ".json");
    const Json* description = LoadJsonFile(file);
    if (!description) return nullptr;
    return Logged([&] { return ObjectTree::Build(*description, file.generic_string(), parent); });
}

// Only records the name; whether the file exists shows when LoadTexture asks for it. Naming again
// replaces the earlier file.
bool AssetRegistry::NameTexture(std::string name, std::string_view relativeFile) {
    if (!SafeRelative(relativeFile)) {
        Log::Error("refused texture file '", relativeFile, "' for '", name, "': files are relative paths inside the asset folder");
        return false;
    }
    namedTextureFiles_[std::move(name)] = std::string(relativeFile);
    return true;
}

const Texture* AssetRegistry::LoadTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    auto named = namedTextureFiles_.find(name);
    // A named file needs no Resolve, since NameTexture checked its path before storing it.
    fs::path file = named != namedTextureFiles_.end() ? root_ / named->second : Resolve("resources", name, ".png");
    if (file.empty()) return nullptr;
    return Logged([&]() -> const Texture* {
        std::optional<std::string> bytes = ReadFile(file);
        if (!bytes) return nullptr;
        auto texture = std::make_unique<Texture>(Texture::FromPng(*bytes, std::string(name), file.generic_string()));
        return textures_.emplace(std::string(name), std::move(texture)).first->second.get();
    });
}

const Texture* AssetRegistry::LoadTextureOrNull(std::string_view name) {
    try {
        return LoadTexture(name);
    } catch (const AssetError&) {
        return nullptr;
    }
}

// The name carries no extension, so the folder is searched for files whose name without its last
// extension matches. "Table.csv" beside "Table.json" makes "Table" ambiguous and throws instead of
// picking by directory order. A folder that cannot be listed gives no matches and so null.
const std::string* AssetRegistry::LoadResource(std::string_view name) {
    if (auto it = resources_.find(name); it != resources_.end()) return &it->second;
    fs::path base = Resolve("resources", name, "");
    if (base.empty()) return nullptr;
    std::error_code ec;
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(base.parent_path(), ec))
        if (entry.is_regular_file(ec) && entry.path().stem() == base.filename()) matches.push_back(entry.path());
    if (matches.empty()) return nullptr;
    return Logged([&] {
        if (matches.size() > 1) {
            std::string names;
            for (auto& m : matches) names += (names.empty() ? "" : ", ") + m.generic_string();
            throw AssetError("resource '" + std::string(name) + "' is ambiguous: " + names);
        }
        std::optional<std::string> bytes = ReadFile(matches.front());
        return bytes ? &resources_.emplace(std::string(name), std::move(*bytes)).first->second : nullptr;
    });
}

// Asks for the .json file directly, so a neighbour with another extension does not make the name
// ambiguous here.
const Json* AssetRegistry::LoadResourceJson(std::string_view name) {
    return LoadJsonFile(Resolve("resources", name, ".json"));
}

} // namespace engine
