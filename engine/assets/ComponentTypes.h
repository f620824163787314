#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The component types that content files may name, keyed by type name. Each module registers
// its own (the UI toolkit through RegisterUiComponentTypes, the game at start-up) with a function
// that reads the type's fields:
//
//     engine::ComponentTypes::Register<CarInfo>("CarInfo", [](CarInfo& c, engine::FieldReader& r) {
//         r.Read("WheelCount", c.WheelCount);
//         r.ReadRef("SpoilerPosition", c.SpoilerPosition);
//     });
//
// Registering a name again replaces the earlier entry.
class ComponentTypes {
public:
    struct Type {
        std::function<Component*(GameObject&)> add;
        std::function<void(Component&, FieldReader&)> read;
    };

    template <class T> static void Register(std::string name, std::function<void(T&, FieldReader&)> read) {
        Add(std::move(name), Type{[](GameObject& o) -> Component* { return o.AddComponent<T>(); },
                                  [read = std::move(read)](Component& c, FieldReader& r) { read(static_cast<T&>(c), r); }});
    }
    static const Type* Find(std::string_view name);

private:
    static void Add(std::string name, Type type);
};

} // namespace engine
