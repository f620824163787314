/*
 * Builds an object tree from a JSON layout and lets code fetch its elements by name. Load indexes
 * the tree once; Get notes each failed lookup, and ReportMissing logs the collected names in one
 * message. Callers can therefore fetch everything first and check once.
 */
#include "engine/ui/LayoutFile.h"

#include "engine/assets/ObjectTree.h"
#include "engine/core/Log.h"
#include "engine/ui/UiComponentTypes.h"

namespace engine {

namespace {
void Index(GameObject& o, std::unordered_map<std::string, Ref<GameObject>>& byName) {
    // The first object of a name wins, parents before children and siblings in order; later
    // duplicates cannot be found by name.
    byName.try_emplace(o.Name(), &o);
    for (Transform* child : o.transform().Children()) Index(child->gameObject(), byName);
}
} // namespace

LayoutFile LayoutFile::Load(std::string_view name, Transform* parent, AssetRegistry& assets) {
    // Done before Build, which needs the UI component types to be known.
    RegisterUiComponentTypes();
    LayoutFile layout;
    std::string relative = "ui/" + std::string(name) + ".json";
    layout.file_ = (assets.Root() / relative).generic_string();
    const Json* description = assets.LoadJson(relative);
    if (!description) {
        Log::Error("no layout file ", layout.file_);
        // A missing file gives a layout without a root, in which every Find returns null; a
        // malformed one throws below.
        return layout;
    }
    try {
        layout.root_ = ObjectTree::Build(*description, layout.file_, parent);
    } catch (const AssetError& e) {
        Log::Error(e.what());
        throw;
    }
    Index(*layout.root_, layout.byName_);
    return layout;
}

GameObject* LayoutFile::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

GameObject* LayoutFile::Get(std::string_view name) {
    GameObject* o = Find(name);
    if (!o) Missing(name, false);
    return o;
}

void LayoutFile::Missing(std::string_view name, bool foundOfOtherKind) {
    missing_.push_back(std::string(name) + (foundOfOtherKind ? " (not of the kind wanted)" : ""));
}

bool LayoutFile::ReportMissing() {
    if (missing_.empty()) return true;
    std::string list;
    for (const std::string& m : missing_) list += (list.empty() ? "" : ", ") + m;
    Log::Error(file_, " lacks ", missing_.size(), missing_.size() == 1 ? " element: " : " elements: ", list);
    // Cleared so that the next report covers only lookups made since this one.
    missing_.clear();
    return false;
}

bool LayoutFile::Require(std::initializer_list<std::string_view> names) {
    // The results are dropped; Get is called for its record of what is missing. Earlier failed
    // lookups not yet reported also make this return false.
    for (std::string_view n : names) Get(n);
    return ReportMissing();
}

} // namespace engine
