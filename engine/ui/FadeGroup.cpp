#include "engine/ui/FadeGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Asked by every control each frame: a walk over the components, without a list of them.
template <class Test> bool AllGroups(const GameObject& object, Test test) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components()) {
            const FadeGroup* g = ComponentAs<const FadeGroup>(c.get());
            if (g && !c->IsDestroyed() && g->Enabled() && !test(*g)) return false;
        }
    return true;
}
} // namespace

bool FadeGroup::AllowsInteraction(const GameObject& object) {
    return AllGroups(object, [](const FadeGroup& g) { return g.interactable; });
}

bool FadeGroup::AllowsTouches(const GameObject& object) {
    return AllGroups(object, [](const FadeGroup& g) { return g.blocksTouches; });
}

} // namespace engine
