/*
 * Makes the animator component loadable from content: the registered reader takes a controller
 * name and hands the component a shared, immutable controller, parsed on first use and kept by
 * name for the rest of the run. An empty name leaves the component without one.
 */
#include "engine/animation/AnimationComponentTypes.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentTypes.h"

#include <map>

namespace engine {

namespace {

std::shared_ptr<const AnimatorController> LoadController(FieldReader& r, const std::string& name) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    const Json* json = AssetRegistry::Default().LoadResourceJson(name);
    if (!json) r.Fail("controller", "no animator resource '" + name + "'");
    if (!json->is_object()) r.Fail("controller", "the resource '" + name + "' is not an object");
    // A reader of its own, so errors inside the controller name its resource file instead of the
    // object that refers to it.
    FieldReader c(*json, "resources/" + name + ".json: ");
    auto controller = AnimatorController::Read(c);
    c.Finish();
    return loaded[name] = controller;
}

} // namespace

void RegisterAnimationComponentTypes() {
    ComponentTypes::Register<Animator>("Animator", [](Animator& a, FieldReader& r) {
        std::string name;
        r.Read("controller", name);
        if (!name.empty()) a.controller = LoadController(r, name);
    });
}

} // namespace engine
