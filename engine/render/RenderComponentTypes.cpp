/*
 * Registers, for each render component type, a reader that fills its fields from a JSON
 * description. Meshes and inline materials pass through Shared, so equal descriptions end up as
 * one object, which is what lets their renderers be drawn together. A material given as a string
 * comes from MaterialLibrary instead. Paths are extended on the way down, so an error can name the
 * exact entry.
 */
#include "engine/render/RenderComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/assets/MeshBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

namespace {

// Shared by description, alive while something uses them. make reads the description (and
// checks it) only when no equal description is in use.
template <class T>
std::shared_ptr<T> Shared(const Json& description, const std::string& where, const std::function<std::shared_ptr<T>(FieldReader&)>& make) {
    // One map per T, so a mesh and a material with equal text never meet. Weak pointers leave the
    // lifetime to the users; once the last one goes, the key stays with an expired pointer until
    // the next request refills it. The map has no lock, so calls must not overlap between threads.
    static std::map<std::string, std::weak_ptr<T>> cache;
    // The key is the text, not the meaning: spelling out the default shader "Lit" gives a
    // different object from leaving it out.
    std::string key = description.dump();
    if (auto found = cache[key].lock()) return found;
    FieldReader r(description, where);
    auto made = make(r);
    r.Finish();
    // Stored last, so if make or Finish throws, no object is cached and an equal description is
    // read and checked again.
    cache[key] = made;
    return made;
}

// Either way the result may be shared, so changing it later changes every component that uses it.
std::shared_ptr<Material> ReadMaterial(const Json& description, const std::string& where) {
    if (description.is_string()) {
        auto named = MaterialLibrary::Get(description.get<std::string>());
        if (!named) throw AssetError(where + ": no material '" + description.get<std::string>() + "'");
        return named;
    }
    return Shared<Material>(description, where, [](FieldReader& m) {
        std::string shader = "Lit";
        m.Read("shader", shader);
        auto material = std::make_shared<Material>(shader);
        // Seeded with the material's own colour, the value that stands when the description names
        // none.
        Vec4 color = material->Color();
        m.Read("color", color);
        material->SetColor(color);
        // Guarded, unlike the colour, because the local starts at zero: setting it without the
        // field present would overwrite the material's own value. Glossiness below is guarded for
        // the same reason.
        if (m.Has("emission")) {
            Vec4 emission(0.0f);
            m.Read("emission", emission);
            material->SetColor("_EmissionColor", emission);
        }
        if (m.Has("glossiness")) {
            float gloss = 0.0f;
            m.Read("glossiness", gloss);
            material->SetFloat("_Glossiness", gloss);
        }
        // Set in every case, so a description without a blend gives Opaque whichever shader it
        // names.
        BlendMode blend = BlendMode::Opaque;
        m.ReadEnum("blend", blend,
                   {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}});
        material->SetBlend(blend);
        return material;
    });
}

} // namespace

void RegisterRenderComponentTypes() {
    ComponentTypes::Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& mr, FieldReader& r) {
        // When the field is absent the pointer is null and the renderer keeps the mesh it has.
        if (const Json* mesh = r.Raw("mesh"))
            mr.mesh = Shared<Mesh>(*mesh, r.Where() + "/mesh",
                                   [](FieldReader& m) { return Mesh::FromData(MeshBuilder::FromDescription(m)); });
        // A single material makes a list of one. The list form is read afterwards and replaces it,
        // so "materials" wins when both are given.
        if (const Json* material = r.Raw("material")) mr.materials = {ReadMaterial(*material, r.Where() + "/material")};
        if (const Json* list = r.Raw("materials")) {
            if (!list->is_array()) r.Fail("materials", "expected a list of materials");
            // Emptied first so that entry i lands in slot i, the one submesh i draws with.
            mr.materials.clear();
            for (size_t i = 0; i < list->size(); ++i)
                mr.materials.push_back(ReadMaterial((*list)[i], r.Where() + "/materials/" + std::to_string(i)));
        }
        r.Read("castShadows", mr.castShadows);
    });
    ComponentTypes::Register<LineRenderer>("LineRenderer", [](LineRenderer& l, FieldReader& r) {
        r.Read("useWorldSpace", l.useWorldSpace);
        r.Read("loop", l.loop);
        r.Read("startWidth", l.startWidth);
        r.Read("endWidth", l.endWidth);
        r.Read("startColor", l.startColor);
        r.Read("endColor", l.endColor);
        r.ReadEnum("alignment", l.alignment, {{"View", LineAlignment::View}, {"TransformZ", LineAlignment::TransformZ}});
    });
    ComponentTypes::Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, FieldReader& r) {
        // The look has to come first, because ApplyLook overwrites the settings read below. With
        // look "Rain" and emissionRate 500, the rate ends at 500 and the capacity stays at Rain's
        // 3000; in the other order the rate would go back to 1500. The shape, box size and stretch
        // are not read here, so they come from the look.
        ParticleLook look = p.look;
        r.ReadEnum("look", look,
                   {{"Smoke", ParticleLook::Smoke}, {"Flame", ParticleLook::Flame}, {"Spark", ParticleLook::Spark},
                    {"Rain", ParticleLook::Rain}});
        // The constructor has already applied the present look; applying it again would discard
        // settings changed since.
        if (look != p.look) p.ApplyLook(look);
        r.ReadEnum("simulationSpace", p.simulationSpace,
                   {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
        r.Read("maxParticles", p.maxParticles);
        r.Read("emissionRate", p.emissionRate);
        r.Read("minLifetime", p.minLifetime);
        r.Read("maxLifetime", p.maxLifetime);
        r.Read("minSpeed", p.minSpeed);
        r.Read("maxSpeed", p.maxSpeed);
        r.Read("minSize", p.minSize);
        r.Read("maxSize", p.maxSize);
        r.Read("endSize", p.endSize);
        r.Read("startColor", p.startColor);
        r.Read("endColor", p.endColor);
        // A name yields the library's own material, so recolouring that material later reaches the
        // particles through BirthColor and DeathColor.
        if (const Json* tint = r.Raw("tint")) p.tint = ReadMaterial(*tint, r.Where() + "/tint");
        r.Read("gravity", p.gravity);
        r.Read("drag", p.drag);
        r.Read("direction", p.direction);
        r.Read("coneAngle", p.coneAngle);
        r.Read("radius", p.radius);
        // A new system is already playing, so only false needs action. It stops the system rather
        // than pausing it, so particles made by a direct Emit still move and age.
        bool playing = p.IsPlaying();
        r.Read("playing", playing);
        if (!playing) p.Stop();
    });
    ComponentTypes::Register<Light>("Light", [](Light& l, FieldReader& r) {
        r.ReadEnum("type", l.type,
                   {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
        r.Read("color", l.color);
        r.Read("intensity", l.intensity);
        r.Read("shadows", l.shadows);
        r.Read("range", l.range);
        r.Read("spotAngle", l.spotAngle);
        r.Read("nightOnly", l.nightOnly);
    });
    ComponentTypes::Register<Camera>("Camera", [](Camera& c, FieldReader& r) {
        r.Read("fieldOfView", c.fieldOfView);
        r.Read("nearClip", c.nearClip);
        r.Read("farClip", c.farClip);
        r.Read("depth", c.depth);
        // Only the names listed are offered to the reader; a new CameraClear value needs an entry
        // here before a description can use it.
        r.ReadEnum("clearFlags", c.clearFlags,
                   {{"Sky", CameraClear::Sky},
                    {"SolidColor", CameraClear::SolidColor},
                    {"DepthOnly", CameraClear::DepthOnly},
                    {"Nothing", CameraClear::Nothing}});
        r.Read("backgroundColor", c.backgroundColor);
    });
}

} // namespace engine
