/*
 * Turns a JSON description into objects in two passes. CreateNode walks the nodes depth first,
 * creating each object and its components, and queues every component's JSON in a list. Build then
 * works through that list once the whole tree stands, so a field can refer to an object that
 * appears later in the description. The root is kept inactive during both passes and gets its own
 * active state last; an exception in either pass removes the root and goes on to the caller.
 */
#include "engine/assets/ObjectTree.h"

#include "engine/assets/ComponentTypes.h"

#include <array>
#include <vector>

namespace engine {

namespace {

// The pointer to the JSON refers into the description given to Build, which must stay unchanged
// until the queue has been read.
struct PendingFields {
    Component* component;
    const ComponentTypes::Type* type;
    const Json* fields;
    std::string where;
};

// CreateNode takes any key outside this list for a component type, so a new node setting has to be
// added here as well or it fails as an unknown component.
constexpr std::array<std::string_view, 8> kNodeKeys{"name",     "active",   "tag",   "layer",
                                                    "position", "rotation", "scale", "children"};

bool IsNodeKey(std::string_view key) {
    for (auto k : kNodeKeys)
        if (k == key) return true;
    return false;
}

// Deeper than any real screen or model; each level costs a stack frame while building.
constexpr int kMaxDepth = 64;

// root is set as soon as the first object exists, so a failure further down can remove it.
void CreateNode(const Json& node, const std::string& where, int depth, Transform* parent, GameObject*& root,
                bool& rootActive, std::vector<PendingFields>& pending) {
    FieldReader r(node, where);
    if (depth > kMaxDepth) r.Fail("children", "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!r.Has("name")) r.Fail("name", "every object needs a name");
    std::string name;
    r.Read("name", name);
    bool active = true;
    r.Read("active", active);

    GameObject* o = GameObject::Create(name, parent);
    // The root stays off until every field is read, so no Awake runs on a half-built tree.
    if (!root) {
        root = o;
        o->SetActive(false);
        rootActive = active;
    } else {
        o->SetActive(active);
    }
    // Starting from the new object's own values lets an absent key keep them. Rotation starts from
    // zero instead.
    std::string tag = o->Tag();
    int layer = o->Layer();
    Vec3 position = o->transform().LocalPosition(), euler(0.0f), scale = o->transform().LocalScale();
    r.Read("tag", tag);
    r.Read("layer", layer);
    r.Read("position", position);
    r.Read("rotation", euler);
    r.Read("scale", scale);
    o->SetTag(tag);
    o->SetLayer(layer);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);

    for (auto it = node.begin(); it != node.end(); ++it) {
        if (IsNodeKey(it.key())) continue;
        const ComponentTypes::Type* type = ComponentTypes::Find(it.key());
        if (!type) r.Fail(it.key(), "unknown component type '" + it.key() + "'");
        // Places grow with the path: the second collider of the first child reads "car.json:
        // /children/0/Collider/1". An empty list adds no component.
        std::string at = where + "/" + it.key();
        if (it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i)
                pending.push_back({type->add(*o), type, &(*it)[i], at + "/" + std::to_string(i)});
        } else {
            pending.push_back({type->add(*o), type, &*it, at});
        }
    }

    // Children follow the node's own components, so the queue holds a parent's fields before those
    // of its children.
    if (const Json* children = r.Raw("children")) {
        if (!children->is_array()) r.Fail("children", "expected a list of objects");
        for (size_t i = 0; i < children->size(); ++i)
            CreateNode((*children)[i], where + "/children/" + std::to_string(i), depth + 1, &o->transform(), root,
                       rootActive, pending);
    }
}

} // namespace

GameObject* ObjectTree::Build(const Json& description, std::string_view file, Transform* parent) {
    std::vector<PendingFields> pending;
    bool rootActive = true;
    GameObject* root = nullptr;
    try {
        CreateNode(description, std::string(file) + ": ", 1, parent, root, rootActive, pending);
        for (auto& p : pending) {
            FieldReader r(*p.fields, p.where, &p.component->gameObject(), root);
            p.type->read(*p.component, r);
            r.Finish();
        }
    } catch (...) {
        // The root is null if the first node failed before its object existed, for example for
        // want of a name. Detaching comes first so that the caller's parent no longer holds the
        // failed tree when it is destroyed.
        if (root) {
            root->transform().SetParent(nullptr, false);
            Destroy(root);
        }
        throw;
    }
    root->SetActive(rootActive);
    return root;
}

} // namespace engine
