#include "engine/assets/ComponentTypes.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, ComponentTypes::Type, std::less<>>& Registry() {
    static std::map<std::string, ComponentTypes::Type, std::less<>> types;
    return types;
}
} // namespace

void ComponentTypes::Add(std::string name, Type type) { Registry()[std::move(name)] = std::move(type); }

const ComponentTypes::Type* ComponentTypes::Find(std::string_view name) {
    auto& types = Registry();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

} // namespace engine
