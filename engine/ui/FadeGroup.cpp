#include "engine/ui/FadeGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class Test> bool AllGroups(const GameObject& object, Test test) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        for (FadeGroup* g : t->gameObject().GetComponents<FadeGroup>())
            if (g->Enabled() && !test(*g)) return false;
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
