#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Content loaded by name from the asset folder. Named assets and resources live under
// <root>/resources/ and are named by their path without the extension:
//   "Cars/3"      resources/Cars/3.json   an object tree (see ObjectTree), instantiated as a copy
//   "Skins/2"     resources/Skins/2.png   a texture
//   "AILocalize"  resources/AILocalize.*  a resource's bytes (or LoadResourceJson for .json)
// A missing asset gives null. A damaged one throws an AssetError naming the file (and logs it).
// Names that would leave the folder ("../x", "/etc/x") are refused: null and an error in the log.
// A texture may also be named after a PNG elsewhere under the root (NameTexture), e.g. a picture
// a tool generates beside its data. Loaded files are kept until SetRoot; names given to files stay.
class AssetRegistry {
public:
    explicit AssetRegistry(std::filesystem::path root = DefaultRoot());

    // The environment's CITYDRIVE_ASSETS_DIR when set, else the installed assets beside the
    // executable (bin/../share/citydrive/assets), else the assets folder of the build's source tree.
    static std::filesystem::path DefaultRoot();
    // The registry the game loads from.
    static AssetRegistry& Default();

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root);

    // A JSON file by its path under the root ("ui/Garage.json").
    const Json* LoadJson(std::string_view relativePath);

    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    const Texture* LoadTexture(std::string_view name);
    // LoadTexture, except that a damaged picture gives null as a missing one does (its error is
    // logged): for pictures drawn while the game runs, where a blank beats stopping.
    const Texture* LoadTextureOrNull(std::string_view name);
    // From now on LoadTexture(name) reads the PNG at relativeFile under the root ("city/map.png")
    // instead of resources/<name>.png (a name already loaded keeps what it loaded: pointers handed
    // out stay good). A path that would leave the root is refused (false, logged).
    bool NameTexture(std::string name, std::string_view relativeFile);
    const std::string* LoadResource(std::string_view name);
    const Json* LoadResourceJson(std::string_view name);

private:
    // root/folder/name+extension; empty (and logged) when the name is refused.
    std::filesystem::path Resolve(std::string_view folder, std::string_view name, std::string_view extension) const;
    const Json* LoadJsonFile(const std::filesystem::path& file);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> resources_;
    std::map<std::string, Json, std::less<>> json_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::string, std::less<>> namedTextureFiles_; // name -> path under the root
};

} // namespace engine
