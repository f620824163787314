#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// The operations a component class lets others call by name: delayed calls, UI buttons bound in
// layout files, and named messages sent to an object and its children all look them up here.
class Operations {
public:
    // Operations take no argument or one number (a UI binding's "argument"; 0 from elsewhere).
    using Call = std::function<void(Component&, float)>;

    template <class C> struct Entry {
        Entry(std::string_view n, void (C::*method)()) : name(n), call([method](Component& c, float) { (static_cast<C&>(c).*method)(); }) {}
        Entry(std::string_view n, void (C::*method)(float))
            : name(n), call([method](Component& c, float argument) { (static_cast<C&>(c).*method)(argument); }) {}
        std::string_view name;
        Call call;
    };

    template <class C> static Operations Of(std::initializer_list<Entry<C>> entries, const Operations* base = nullptr) {
        Operations ops;
        ops.base_ = base;
        for (const Entry<C>& e : entries) ops.entries_.emplace_back(std::string(e.name), e.call);
        return ops;
    }

    const Call* Find(std::string_view name) const {
        for (auto& [n, call] : entries_)
            if (n == name) return &call;
        return base_ ? base_->Find(name) : nullptr;
    }

private:
    std::vector<std::pair<std::string, Call>> entries_;
    const Operations* base_ = nullptr;
};

} // namespace engine

// Declares a component class's named operations, e.g.
//   CD_OPERATIONS(GameFirstScene, {"OpenGameScene", &GameFirstScene::OpenGameScene})
#define CD_OPERATIONS(Class, ...)                                                                      \
    const ::engine::Operations* GetOperations() const override {                                       \
        static const ::engine::Operations ops = ::engine::Operations::Of<Class>({__VA_ARGS__});       \
        return &ops;                                                                                   \
    }
