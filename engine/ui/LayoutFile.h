#pragma once
#include "engine/assets/AssetRegistry.h"
#include "engine/core/GameObject.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A screen built from a layout file, assets/ui/<name>.json: an object tree (see ObjectTree) whose
// nodes carry the UI components by type name, e.g.
//
//     { "name": "Shop", "Canvas": {}, "children": [
//         { "name": "BuyButton",
//           "RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
//                             "anchoredPosition": [-40, 40], "sizeDelta": [300, 120]},
//           "Image": {"sprite": "ButtonGreen"},
//           "Button": {"onClick": [{"object": "GarageController", "operation": "CarBuyButton"}]},
//           "children": [{ "name": "Text", "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
//                          "sizeDelta": [0, 0]}, "Label": {"text": "BUY", "alignment": "MiddleCenter"}}]}]}
//
// Code finds elements by name (the first of that name in tree order, shown or hidden) and type.
// Get<T> also notes what is missing, and ReportMissing then gives one error listing every
// missing name, so a screen that lacks several elements says so at once.
class LayoutFile {
public:
    // A damaged file throws an AssetError naming the file and the place; a missing one gives a
    // layout without a root and an error in the log.
    static LayoutFile Load(std::string_view name, Transform* parent = nullptr,
                           AssetRegistry& assets = AssetRegistry::Default());

    const std::string& File() const { return file_; }
    GameObject* Root() const { return root_.get(); }

    GameObject* Find(std::string_view name) const;
    template <class T> T* Find(std::string_view name) const {
        GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    GameObject* Get(std::string_view name);
    template <class T> T* Get(std::string_view name) {
        T* found = Find<T>(name);
        if (!found) Missing(name, Find(name) != nullptr);
        return found;
    }
    // Logs one error listing every name Get or Require did not find since the last report;
    // true when nothing was missing.
    bool ReportMissing();
    // Get for each name, then ReportMissing.
    bool Require(std::initializer_list<std::string_view> names);

private:
    void Missing(std::string_view name, bool foundOfOtherKind);

    std::string file_;
    Ref<GameObject> root_;
    std::unordered_map<std::string, Ref<GameObject>> byName_;
    std::vector<std::string> missing_;
};

} // namespace engine
