#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

// The operations a component class lets others call by name: delayed calls, UI buttons bound in
// layout files, and named messages sent to an object and its children all look them up here.
class Operations {
public:
    using Call = std::function<void(Component&)>;

    template <class C>
    static Operations Of(std::initializer_list<std::pair<std::string_view, void (C::*)()>> entries,
                         const Operations* base = nullptr) {
        Operations ops;
        ops.base_ = base;
        for (auto& [name, method] : entries)
            ops.entries_.emplace_back(std::string(name), [m = method](Component& c) { (static_cast<C&>(c).*m)(); });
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
