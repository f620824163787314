#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The component types that content files may name, keyed by type name. Each module registers
// its own (the UI toolkit through RegisterUiComponentTypes, the game at start-up) with a function
// that describes the type's fields to a FieldReader:
//
//     engine::ComponentTypes::Register<CarInfo>("CarInfo", [](CarInfo& c, engine::FieldReader& r) {
//         r.Read("WheelCount", c.WheelCount);
//         r.ReadRef("SpoilerPosition", c.SpoilerPosition);
//         r.ReadRef("Lights", c.Lights);                  // a std::vector or std::array of Refs
//         r.ReadList("Seats", c.Seats, [](engine::FieldReader& s, Seat& seat) {
//             s.ReadRef("Rider", seat.Rider);
//         });
//     });
//
// The same description serves two walks. Reading content fills the fields from a file. Copying
// (Instantiate) copies the values with the copy constructor and then walks the description of
// each copied component with a reader over the copy map (found by the component's C++ type, so
// components made in code are covered too): every reference it visits that points inside the
// original tree then points at the copy. So a description leaves a field alone when its key is
// absent (locals start from the component's current values), and lists whose elements hold
// references use ReadList with the container. Types not registered keep their copy constructor's
// references.
//
// Registering a name again replaces the earlier entry.
class ComponentTypes {
public:
    struct Type {
        std::function<Component*(GameObject&)> add;
        std::function<void(Component&, FieldReader&)> read;
    };

    template <class T> static void Register(std::string name, std::function<void(T&, FieldReader&)> read) {
        Add(std::move(name), typeid(T),
            Type{[](GameObject& o) -> Component* { return o.AddComponent<T>(); },
                 [read = std::move(read)](Component& c, FieldReader& r) { read(static_cast<T&>(c), r); }});
    }
    static const Type* Find(std::string_view name);
    static const Type* Find(const std::type_info& type);

private:
    static void Add(std::string name, const std::type_info& cppType, Type type);
};

} // namespace engine
