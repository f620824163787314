#pragma once
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Bloom;
class Camera;
class ColorGrading;
class Engine;
class Light;
class LineRenderer;
class Material;
class ParticleSystem;
class RigidBody;
class Transform;
struct RenderSettings;

// Point and spot lights the shaders take for one draw.
constexpr int kMaxLightsPerDraw = 4;

// A point or spot light as the shaders take it.
struct LocalLight {
    Vec3 position{0.0f};
    float range = 0.0f;       // metres
    Vec3 color{0.0f};         // times intensity
    Vec3 direction{0, 0, 1};  // the way a spot shines
    Vec2 cone{-2.0f, -1.0f};  // cosines of the cone's edge and of where it reaches full strength; a point light's take every way
};

// Instances of one mesh range with one material look, drawn in one call: instances
// [firstInstance, firstInstance + instanceCount) of the view's instance list, lit by lightCount
// entries of the view's light list.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    SubMesh range;
    const Material* material = nullptr; // the first instance's (the others differ at most in colour); null in the shadow pass
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    std::array<uint16_t, kMaxLightsPerDraw> lights{};
    int lightCount = 0;
};

// What one camera draws this frame, worked out on the CPU: culled, level-of-detail filtered,
// batched and sorted.
class SceneView {
public:
    // Only objects of the camera's engine are drawn. sun may be null.
    void Build(const Camera& camera, float aspect, const RenderSettings& settings, const Light* sun);

    const Camera* camera = nullptr;
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vec3 eye{0.0f};
    Frustum frustum;

    std::vector<DrawBatch> opaque;      // grouped by material look
    std::vector<DrawBatch> transparent; // farthest first: runs of one mesh and look share a batch
    std::vector<Mat4> instances;        // model matrices of every batch
    std::vector<Vec4> instanceColors;   // and the "_Color" of each one's material (white in the shadow pass)
    std::vector<const ParticleSystem*> particles; // farthest first
    std::vector<const LineRenderer*> lines;
    std::vector<LocalLight> lights; // point and spot lights that reach into the view

    bool shadows = false;
    Mat4 lightViewProjection{1.0f};
    std::vector<DrawBatch> shadowCasters; // material null; a mesh's opaque submeshes that follow each other in one range

    // Post effects on the camera's object.
    const Bloom* bloom = nullptr;
    std::vector<const ColorGrading*> gradings;
    bool HasEffects() const { return bloom || !gradings.empty(); }

    int visibleRenderers = 0;
    int culledRenderers = 0;

private:
    struct Item {
        const Material* material;
        const Mesh* mesh;
        SubMesh range; // of the mesh's indices
        const Mat4* model; // kept by the renderer
        const Bounds* box;
        float distance;
        uint32_t look; // the material's (0 in the shadow pass)
    };
    // The renderer's drawn matrix and box this frame, worked out again only when its transform or
    // mesh moved on or it moves with an interpolating body.
    MeshRenderer::DrawnPose& Place(MeshRenderer& renderer);
    // Searched once per parent a frame: most renderers share theirs.
    const RigidBody* InterpolatingBodyAbove(const Transform& transform);
    void HideLodLevels(const Engine* engine, const RenderSettings& settings, float tanHalfFov);
    void FitShadow(const Camera& camera, const RenderSettings& settings, const Light& sun);
    // lightsPerDraw: how many of the view's lights each batch may take (none for the shadow pass).
    void AddBatches(std::vector<Item>& items, std::vector<DrawBatch>& out, int lightsPerDraw);
    void AddInstance(const Item& item);
    // Whether next (of a material of look nextLook, its instances right after last's) can be
    // drawn by last's call.
    static bool SharesDraw(const DrawBatch& last, const DrawBatch& next, uint32_t nextLook);
    void CollectLights(const Engine* engine, const RenderSettings& settings);
    void ChooseLights(DrawBatch& batch, const Bounds& box, int lightsPerDraw);

    uint64_t number_ = 0;
    std::vector<Item> opaqueItems_, transparentItems_, casterItems_;
    std::unordered_map<const Transform*, const RigidBody*> bodyAbove_;
    std::unordered_map<const RigidBody*, Mat4> drawnOffsets_;
};

} // namespace engine
