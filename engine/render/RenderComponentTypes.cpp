#include "engine/render/RenderComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/assets/MeshBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"

#include <map>
#include <string>

namespace engine {

namespace {

// Meshes by their description's text, while some renderer still uses them.
std::shared_ptr<Mesh> SharedMesh(FieldReader& r) {
    static std::map<std::string, std::weak_ptr<Mesh>> meshes;
    const Json* description = r.Raw("mesh");
    if (!description) return nullptr;
    std::string key = description->dump();
    if (auto it = meshes.find(key); it != meshes.end())
        if (auto mesh = it->second.lock()) return mesh;
    std::shared_ptr<Mesh> mesh;
    r.ReadObject("mesh", [&](FieldReader& m) { mesh = Mesh::FromData(MeshBuilder::FromDescription(m)); });
    meshes[key] = mesh;
    return mesh;
}

} // namespace

void RegisterRenderComponentTypes() {
    ComponentTypes::Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& m, FieldReader& r) {
        m.mesh = SharedMesh(r);
        std::vector<std::string> names;
        r.Read("materials", names);
        m.materials.clear();
        for (const std::string& name : names) {
            auto material = MaterialLibrary::Get(name);
            if (!material) r.Fail("materials", "no material '" + name + "'");
            m.materials.push_back(std::move(material));
        }
        r.Read("castShadows", m.castShadows);
    });
    ComponentTypes::Register<Light>("Light", [](Light& l, FieldReader& r) {
        r.Read("color", l.color);
        r.Read("intensity", l.intensity);
        r.Read("shadows", l.shadows);
    });
}

} // namespace engine
