/*
 * Keeps one table of component types by name and one by C++ type, and uses the second to repair
 * references after a copy. Add fills both tables and installs RemapReferences as the hook. The
 * hook looks up a copied component by its typeid and runs the type's field description with a
 * reader over the copy map. A type without an entry is left alone.
 */
#include "engine/assets/ComponentTypes.h"

#include "engine/core/Log.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
// Built on first use, so a registration during static initialisation still finds a constructed
// map.
std::map<std::string, ComponentTypes::Type, std::less<>>& ByName() {
    static std::map<std::string, ComponentTypes::Type, std::less<>> types;
    return types;
}

std::unordered_map<std::type_index, ComponentTypes::Type>& ByCppType() {
    static std::unordered_map<std::type_index, ComponentTypes::Type> types;
    return types;
}

void RemapReferences(Component& copy, const CopyMap& copies) {
    const ComponentTypes::Type* type = ComponentTypes::Find(typeid(copy));
    if (!type) return;
    FieldReader remapper(copies);
    // A description that insists on content cannot throw out of the middle of a copy.
    try {
        type->read(copy, remapper);
    } catch (const AssetError& e) {
        Log::Error("Instantiate: the references of a copy on '", copy.gameObject().Name(), "' stay unmapped: ", e.what());
    }
}
} // namespace

void ComponentTypes::Add(std::string name, const std::type_info& cppType, Type type) {
    // Copied before the next line moves type away; the other order would store empty functions
    // here.
    ByCppType()[cppType] = type;
    ByName()[std::move(name)] = std::move(type);
    SetReferenceRemapper(RemapReferences);
}

const ComponentTypes::Type* ComponentTypes::Find(std::string_view name) {
    auto& types = ByName();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

const ComponentTypes::Type* ComponentTypes::Find(const std::type_info& type) {
    auto& types = ByCppType();
    auto it = types.find(type);
    return it == types.end() ? nullptr : &it->second;
}

} // namespace engine
