/*
 * Ties a scene object to its engine. Lookups and creation go to the current engine, while
 * activation, parent changes and new components are reported to the engine given at construction.
 * Parent changes and broadcasts handle an object's own components first, then recurse through its
 * transform's children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().FindAllWithTag(tag);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->ObjectActivationChanged(*this);
}

void GameObject::ParentChanged() {
    engine_->ObjectActivationChanged(*this);
    NotifyParentChanged();
}

void GameObject::NotifyParentChanged() {
    // Indexing survives a reallocation when a hook attaches a component, and the reference stays
    // good because the component itself lives on the heap.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.awoken_ && !c.destroyRequested_) c.OnTransformParentChanged();
    }
    // A copy, so a hook that reparents objects cannot change the list under the loop.
    std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) child->gameObject().NotifyParentChanged();
}

Component* GameObject::Attach(std::unique_ptr<Component> c, Cloner cloner) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->awoken_ = raw->started_ = raw->enabledCalled_ = raw->destroyRequested_ = false;
    for (int& index : raw->callIndex_) index = -1;
    components_.push_back(std::move(c));
    // Kept at the same index as its component; null when the type cannot be copied.
    cloners_.push_back(cloner);
    engine_->ComponentAttached(*raw);
    return raw;
}

void GameObject::SendMessage(std::string_view operation, float argument) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.IsDestroyed() && c.HasOperation(operation)) c.CallOperation(operation, argument);
    }
}

void GameObject::BroadcastMessage(std::string_view operation) {
    // An inactive object ends the walk for its whole subtree; SendMessage alone has no such check.
    if (!activeInHierarchy_) return;
    SendMessage(operation);
    std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) child->gameObject().BroadcastMessage(operation);
}

} // namespace engine
