#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

// The named parts of some object trees (layouts, models) that a scene builder wires together:
// the first object of a name in tree order, over the trees in the order they were added. What is
// missing is collected, so one error lists every missing name.
class SceneParts {
public:
    void Add(engine::GameObject* root) {
        if (root) roots_.push_back(root);
    }

    engine::GameObject* Find(std::string_view name) const {
        for (engine::GameObject* root : roots_)
            if (engine::GameObject* o = FindIn(*root, name)) return o;
        return nullptr;
    }
    engine::GameObject* Get(std::string_view name) {
        engine::GameObject* o = Find(name);
        if (!o) missing_.emplace_back(name);
        return o;
    }
    template <class T> T* Get(std::string_view name) {
        engine::GameObject* o = Get(name);
        T* t = o ? o->GetComponent<T>() : nullptr;
        if (o && !t) missing_.push_back(std::string(name) + " (not of the kind wanted)");
        return t;
    }
    // A descendant of an object by name.
    static engine::GameObject* FindIn(engine::GameObject& root, std::string_view name) {
        if (root.Name() == name) return &root;
        for (engine::Transform* child : root.transform().Children())
            if (engine::GameObject* o = FindIn(child->gameObject(), name)) return o;
        return nullptr;
    }

    // Logs one error naming what is missing; true when nothing is.
    bool ReportMissing(std::string_view what) {
        if (missing_.empty()) return true;
        std::string list;
        for (const std::string& m : missing_) list += (list.empty() ? "" : ", ") + m;
        engine::Log::Error(what, " lacks ", list);
        missing_.clear();
        return false;
    }

private:
    std::vector<engine::GameObject*> roots_;
    std::vector<std::string> missing_;
};
