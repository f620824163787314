/*
 * Turns what one camera sees into sorted lists of draws. Build resets the lists, picks LOD levels,
 * fits the shadow frustum and visits the indexed renderers; Place refreshes each cached pose, and
 * the submeshes that pass culling become Items. AddBatches merges opaque and caster items into
 * instanced DrawBatches, which refer by position to the shared instances and instanceColors
 * arrays. Lights must be collected before batching, because batches store indexes into lights.
 * Poses and LOD marks live on the renderers and are updated by whichever view is being built.
 */
#include "engine/render/SceneView.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererIndex.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Incremented before use, so the first view gets 1 and 0 stays free to mean "not hidden" in
// hiddenByLodInView_.
std::atomic<uint64_t> g_viewNumber{0};

// The mask has one bit per layer; & 31 keeps the shift within the 32 bits.
template <class T> bool InView(const T* c, const Engine* engine, uint32_t mask) {
    return &c->gameObject().engine() == engine && (mask >> (c->gameObject().Layer() & 31) & 1u);
}

} // namespace

void SceneView::Build(const Camera& cam, float aspect, const RenderSettings& settings, const Light* sun) {
    // A fresh number makes the LOD marks of earlier views stale at once, with no pass over the
    // renderers to reset them.
    number_ = ++g_viewNumber;
    camera = &cam;
    view = cam.ViewMatrix();
    projection = cam.ProjectionMatrix(aspect);
    viewProjection = projection * view;
    eye = cam.transform().Position();
    frustum = Frustum::FromMatrix(viewProjection);
    opaque.clear();
    transparent.clear();
    instances.clear();
    instanceColors.clear();
    particles.clear();
    lines.clear();
    lights.clear();
    shadowCasters.clear();
    opaqueItems_.clear();
    transparentItems_.clear();
    casterItems_.clear();
    visibleRenderers = culledRenderers = 0;
    bloom = nullptr;
    gradings.clear();
    // The first active Bloom wins, while active ColorGradings are all kept, in component order.
    for (const Bloom* b : cam.gameObject().GetComponents<Bloom>())
        if (!bloom && b->IsActiveAndEnabled()) bloom = b;
    for (const ColorGrading* g : cam.gameObject().GetComponents<ColorGrading>())
        if (g->IsActiveAndEnabled()) gradings.push_back(g);

    const Engine* engine = &cam.gameObject().engine();
    const uint32_t mask = cam.cullingMask;
    // Needs number_ and eye set above, and must run before visit reads the marks.
    HideLodLevels(engine, settings, std::tan(glm::radians(cam.fieldOfView) * 0.5f));

    shadows = settings.shadows && sun && sun->shadows;
    Frustum lightFrustum;
    if (shadows) {
        FitShadow(cam, settings, *sun);
        lightFrustum = Frustum::FromMatrix(lightViewProjection);
    }

    bodyAbove_.clear();
    drawnOffsets_.clear();
    // Sorts one renderer into the item lists. Those without a mesh or materials, of another
    // engine, hidden by LOD or masked out leave before the counting. A renderer outside the view
    // whose shadow may fall into it goes on as a caster, yet counts as culled.
    auto visit = [&](MeshRenderer* r) {
        if (!r->mesh || r->materials.empty() || r->engine_ != engine || r->hiddenByLodInView_ == number_ ||
            (mask != ~0u && !(mask >> (r->gameObject().Layer() & 31) & 1u)))
            return;
        MeshRenderer::DrawnPose& pose = Place(*r);
        const Bounds& box = pose.box;
        bool seen = frustum.Intersects(box);
        bool casts = shadows && r->castShadows && lightFrustum.Intersects(box);
        if (!seen && !casts) {
            ++culledRenderers;
            return;
        }
        if (seen) ++visibleRenderers;
        else ++culledRenderers;
        float distance = glm::length(box.center - eye);
        // The shadow pass has no materials: opaque submeshes that follow each other draw as one range.
        Item caster{nullptr, r->mesh.get(), {}, &pose.matrix, &box, distance, 0};
        for (int s = 0; s < r->mesh->SubMeshCount(); ++s) {
            // Submeshes beyond the material list use its last material: with two materials,
            // submeshes 0, 1 and 2 take materials 0, 1 and 1.
            const Material* m = r->materials[std::min(size_t(s), r->materials.size() - 1)].get();
            const SubMesh range = r->mesh->GetSubMesh(s);
            if (!m || range.indexCount == 0) continue;
            bool opaqueMaterial = m->Blend() == BlendMode::Opaque;
            if (seen)
                (opaqueMaterial ? opaqueItems_ : transparentItems_)
                    .push_back({m, r->mesh.get(), range, &pose.matrix, &box, distance, m->Look()});
            if (!casts) continue;
            // A gap in the indices or a submesh that is not opaque ends the run. Opaque ranges of
            // 300 indices from 0 and 150 from 300 become one range of 450; a transparent submesh
            // next would flush it, and itself casts nothing.
            if (caster.range.indexCount > 0 && (!opaqueMaterial || caster.range.firstIndex + caster.range.indexCount != range.firstIndex)) {
                casterItems_.push_back(caster);
                caster.range = {};
            }
            if (!opaqueMaterial) continue;
            if (caster.range.indexCount == 0) caster.range = range;
            else caster.range.indexCount += range.indexCount;
        }
        if (caster.range.indexCount > 0) casterItems_.push_back(caster);
    };
    for (MeshRenderer* r : RendererIndex::Moving()) visit(r);
    // A cell that misses both frustums is skipped whole, its renderers counted as culled without
    // being looked at.
    for (const auto& entry : RendererIndex::Cells()) {
        const RendererIndex::Cell& cell = entry.second;
        if (frustum.Intersects(cell.box) || (shadows && lightFrustum.Intersects(cell.box)))
            for (MeshRenderer* r : cell.renderers) visit(r);
        else
            culledRenderers += int(cell.renderers.size());
    }

    CollectLights(engine, settings);
    const int lightsPerDraw = lights.empty() ? 0 : std::clamp(settings.lightsPerDraw, 0, kMaxLightsPerDraw);
    AddBatches(opaqueItems_, opaque, lightsPerDraw);
    // Casters need depth alone, so they are batched with no lights.
    AddBatches(casterItems_, shadowCasters, 0);
    // Blending depends on order, so these go from far to near instead of being grouped by
    // material.
    std::sort(transparentItems_.begin(), transparentItems_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& it : transparentItems_) {
        // firstInstance takes the current array size, so the batch has to be made before
        // AddInstance appends to it.
        DrawBatch batch{it.mesh, it.range, it.material, uint32_t(instances.size()), 1};
        ChooseLights(batch, *it.box, lightsPerDraw);
        AddInstance(it);
        // Runs of one mesh, look and lights share a draw, the blending done in the same order.
        if (!transparent.empty() && SharesDraw(transparent.back(), batch, it.look)) ++transparent.back().instanceCount;
        else transparent.push_back(batch);
    }

    // Particle systems are ordered far to near by the centre of their bounds; empty or unseen ones
    // are left out.
    std::vector<std::pair<float, const ParticleSystem*>> systems;
    for (const ParticleSystem* p : ParticleSystem::AllSystems()) {
        if (p->ParticleCount() == 0 || !InView(p, engine, mask)) continue;
        Bounds box = p->WorldBounds();
        if (frustum.Intersects(box)) systems.push_back({glm::length(box.center - eye), p});
    }
    std::sort(systems.begin(), systems.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& s : systems) particles.push_back(s.second);

    // Lines are filtered by engine and layer but not tested against the frustum, and need two
    // positions to make a segment.
    for (const LineRenderer* l : LineRenderer::AllLines())
        if (l->PositionCount() >= 2 && InView(l, engine, mask)) lines.push_back(l);
}

// Gives the renderer's world matrix and box, recomputing them only when something changed. The
// result lives in the renderer, so Items can point to it while the view is built. A meshId of 0
// means not yet placed, which is how RendererIndex::Insert forces a static renderer through here
// again.
MeshRenderer::DrawnPose& SceneView::Place(MeshRenderer& r) {
    MeshRenderer::DrawnPose& pose = r.drawn_;
    // A static one stands where it was indexed: placed once, its object is not looked at again.
    if (r.static_ && pose.meshId != 0) return pose;
    const Transform& t = r.transform();
    const Mesh& mesh = *r.mesh;
    // Versions are compared as well as the id, so a mesh edited in place also refreshes the box.
    const bool moved = pose.transformVersion != t.Version() || pose.meshId != mesh.Id() || pose.meshVersion != mesh.Version();
    if (moved) {
        pose.transformVersion = t.Version();
        pose.meshId = mesh.Id();
        pose.meshVersion = mesh.Version();
        // The body is looked up again only after such a change, and kept in the pose otherwise.
        pose.body = InterpolatingBodyAbove(t);
    }
    const RigidBody* body = pose.body.get();
    // With a body the pose must follow it each time, even if the transform has not changed. The
    // interpolated flag forces one more pass once the body is gone, so its last offset does not
    // stay in the matrix.
    if (!moved && !body && !pose.interpolated) return pose;
    pose.matrix = t.LocalToWorldMatrix();
    // Bodies between fixed steps are drawn where their interpolated pose puts them.
    if (body) {
        // Renderers under one body share an offset computed once per Build, so the parts move
        // together.
        auto [offset, fresh] = drawnOffsets_.try_emplace(body);
        if (fresh) offset->second = body->DrawnOffset();
        pose.matrix = offset->second * pose.matrix;
    }
    pose.interpolated = body != nullptr;
    pose.box = mesh.LocalBounds().Transformed(pose.matrix);
    return pose;
}

// Finds the nearest interpolating body on this object or its ancestors. Answers are remembered per
// parent, null included, so siblings do not climb the same chain again. Build empties the map, so
// an answer lasts for one view.
const RigidBody* SceneView::InterpolatingBodyAbove(const Transform& t) {
    if (const RigidBody* b = RigidBody::InterpolatingBodyOn(t.gameObject())) return b;
    const Transform* parent = t.Parent();
    if (!parent) return nullptr;
    if (auto known = bodyAbove_.find(parent); known != bodyAbove_.end()) return known->second;
    const RigidBody* b = InterpolatingBodyAbove(*parent);
    bodyAbove_.emplace(parent, b);
    return b;
}

void SceneView::CollectLights(const Engine* engine, const RenderSettings& settings) {
    if (settings.lightsPerDraw <= 0) return;
    for (const Light* l : Light::AllLights()) {
        // Directional lights are left to the sun. The negated comparisons also turn away NaN
        // ranges and intensities.
        if (l->type == LightType::Directional || &l->gameObject().engine() != engine || !l->Shines(settings.night) ||
            !(l->range > 0.0f) || !(l->intensity > 0.0f))
            continue;
        LocalLight out;
        out.position = l->transform().Position();
        out.range = l->range;
        // The test box encloses the full range, for spot lights too, whatever way they point.
        if (!frustum.Intersects(Bounds{out.position, Vec3(out.range)})) continue;
        out.color = Vec3(l->color) * l->intensity;
        out.direction = SafeNormalize(l->Direction());
        if (l->type == LightType::Spot) {
            // Full strength in the inner three quarters of the cone, fading out to its edge.
            float half = glm::radians(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
            // Cosines of the outer and the inner half angle, in that order: a spotAngle of 60
            // gives 30 and 22.5 degrees, so about 0.866 and 0.924.
            out.cone = {std::cos(half), std::cos(half * 0.75f)};
        }
        lights.push_back(out);
        // Batches hold light indexes as uint16_t, so the list must not outgrow that type.
        if (lights.size() == std::numeric_limits<uint16_t>::max()) break;
    }
}

void SceneView::ChooseLights(DrawBatch& batch, const Bounds& box, int lightsPerDraw) {
    if (lightsPerDraw <= 0) return;
    // The lights that reach the batch, the nearest (for their range) first; lights reaching all
    // of a large batch alike go by their distance from the eye.
    struct Candidate {
        float reach, eyeDistance;
        uint16_t index;
    };
    // The extra slot takes the candidate that falls off the end. With a limit of 4 already
    // reached, a fifth is written to found[4] or pushes the worst there, and count stays 4. The
    // caller must keep lightsPerDraw within kMaxLightsPerDraw, as Build does by clamping.
    Candidate found[kMaxLightsPerDraw + 1];
    int count = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        const LocalLight& l = lights[i];
        // Distance from the light to the surface of the box, 0 inside it. For a box of extents 1
        // at the origin and a light at x = 4 the gap is 3; with a range of 6 its reach is 0.5.
        float gap = glm::length(glm::max(glm::abs(l.position - box.center) - box.extents, Vec3(0.0f)));
        if (gap >= l.range) continue;
        Candidate c{gap / l.range, glm::length(l.position - eye), uint16_t(i)};
        auto better = [](const Candidate& a, const Candidate& b) {
            return a.reach != b.reach ? a.reach < b.reach : a.eyeDistance < b.eyeDistance;
        };
        int at = count;
        // Insertion sort: worse candidates move one place back until the new one fits.
        while (at > 0 && better(c, found[at - 1])) {
            found[at] = found[at - 1];
            --at;
        }
        found[at] = c;
        count = std::min(count + 1, lightsPerDraw);
    }
    for (int i = 0; i < count; ++i) batch.lights[size_t(i)] = found[i].index;
    batch.lightCount = count;
}

// Sorts the items so that equal draws are neighbours, then makes one batch per run. Look comes
// before material in the order, so different materials of one look end up side by side and can
// merge. Caster items have look 0 and no material, so mesh and range alone group them.
void SceneView::AddBatches(std::vector<Item>& items, std::vector<DrawBatch>& out, int lightsPerDraw) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.look != b.look) return a.look < b.look;
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.range.firstIndex != b.range.firstIndex) return a.range.firstIndex < b.range.firstIndex;
        if (a.range.indexCount != b.range.indexCount) return a.range.indexCount < b.range.indexCount;
        return std::less<>()(a.material, b.material);
    });
    // The lights are chosen for the renderers of one material together; materials of one look
    // then share the draw when their choices agree (always where no light reaches).
    for (size_t i = 0; i < items.size();) {
        size_t j = i;
        DrawBatch batch{items[i].mesh, items[i].range, items[i].material,
                        uint32_t(instances.size()), 0};
        // The box grows over the whole run, since its instances share one choice of lights.
        Vec3 lo = items[i].box->Min(), hi = items[i].box->Max();
        while (j < items.size() && items[j].material == items[i].material && items[j].mesh == items[i].mesh &&
               items[j].range.firstIndex == items[i].range.firstIndex && items[j].range.indexCount == items[i].range.indexCount) {
            lo = glm::min(lo, items[j].box->Min());
            hi = glm::max(hi, items[j].box->Max());
            AddInstance(items[j++]);
        }
        batch.instanceCount = uint32_t(j - i);
        ChooseLights(batch, Bounds::FromMinMax(lo, hi), lightsPerDraw);
        // Three red and two blue renderers of one mesh, look and light choice become one draw of
        // five instances; the colours differ through instanceColors.
        if (!out.empty() && SharesDraw(out.back(), batch, items[i].look)) out.back().instanceCount += batch.instanceCount;
        else out.push_back(batch);
        i = j;
    }
}

// The looks are compared instead of the materials, and the light indexes must match in order too.
// The instances must also be adjacent: a draw of 3 starting at 10 can only take in one that starts
// at 13.
bool SceneView::SharesDraw(const DrawBatch& last, const DrawBatch& next, uint32_t nextLook) {
    // Instances are drawn in order, so the one draw comes out as the two would.
    return last.mesh == next.mesh && last.range.firstIndex == next.range.firstIndex &&
           last.range.indexCount == next.range.indexCount && (last.material ? last.material->Look() : 0) == nextLook &&
           last.lightCount == next.lightCount && last.lights == next.lights &&
           last.firstInstance + last.instanceCount == next.firstInstance;
}

// Both arrays grow together, so one index finds an instance's matrix and its colour. Items without
// a material, the shadow casters, get white.
void SceneView::AddInstance(const Item& item) {
    instances.push_back(*item.model);
    instanceColors.push_back(item.material ? item.material->Color() : Vec4(1.0f));
}

// Estimates how much of the view height each group fills and shows the level chosen for it. Size 2
// at distance 10 with a 60 degree field of view gives 2 / (2 * 10 * 0.577), about 0.17, before
// lodBias.
void SceneView::HideLodLevels(const Engine* engine, const RenderSettings& settings, float tanHalfFov) {
    for (const LodGroup* g : LodGroup::AllGroups()) {
        if (&g->gameObject().engine() != engine || g->levels.empty()) continue;
        const Transform& t = g->transform();
        Vec3 scale = glm::abs(t.LossyScale());
        float size = g->size * std::max({scale.x, scale.y, scale.z});
        // The lower limit avoids dividing by zero when the camera stands on the group.
        float distance = std::max(glm::length(t.Position() - eye), 1e-3f);
        float relative = size / (2.0f * distance * tanHalfFov) * settings.lodBias;
        int shown = g->LevelFor(relative);
        // First the renderers of every level are hidden, then those of the shown level are
        // released, so a renderer listed in several levels stays visible if the shown one has it.
        // A negative level leaves the whole group hidden.
        for (size_t i = 0; i < g->levels.size(); ++i)
            for (const Ref<MeshRenderer>& r : g->levels[i].renderers)
                if (r) r->hiddenByLodInView_ = number_;
        if (shown >= 0)
            for (const Ref<MeshRenderer>& r : g->levels[size_t(shown)].renderers)
                if (r) r->hiddenByLodInView_ = 0;
    }
}

void SceneView::FitShadow(const Camera& cam, const RenderSettings& settings, const Light& sun) {
    // A square around the part of the view nearest the camera, seen along the sun's direction.
    float radius = settings.shadowDistance * 0.5f;
    // The centre lies half the shadow distance ahead, so the square reaches from about the eye to
    // the full distance.
    Vec3 center = eye + cam.transform().Forward() * radius;
    Vec3 dir = SafeNormalize(sun.Direction());
    // An up vector parallel to the view direction would break lookAtLH, so a nearly vertical sun
    // uses z instead.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Looking from the origin, not from the camera, keeps the texel grid fixed while the camera
    // moves.
    Mat4 lightView = glm::lookAtLH(Vec3(0.0f), dir, up);
    // Move the centre in whole shadow-map texels so edges do not crawl as the camera moves.
    float texel = 2.0f * radius / float(std::max(settings.shadowMapSize, 1));
    Vec3 c = Vec3(lightView * Vec4(center, 1.0f));
    // With a shadowDistance of 80 and a map of 2048, a texel is 80 / 2048, about 0.039 units, and
    // the centre snaps to multiples of that.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    float depthReach = radius * 4.0f; // casters up to this far toward the sun
    // Depth grows away from the sun, so the near plane is set back by depthReach to take in
    // casters outside the view. At radius 40 the box spans 160 toward the sun and 40 beyond the
    // centre.
    Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - depthReach, c.z + radius);
    lightViewProjection = proj * lightView;
}

} // namespace engine
