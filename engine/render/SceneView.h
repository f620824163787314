#pragma once
#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"

#include <cstdint>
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
struct RenderSettings;

// Instances of one mesh range with one material, drawn in one call: instances
// [firstInstance, firstInstance + instanceCount) of the view's instance list.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    SubMesh range;
    const Material* material = nullptr; // null in the shadow pass
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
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

    std::vector<DrawBatch> opaque;      // grouped by material
    std::vector<DrawBatch> transparent; // one instance each, farthest first
    std::vector<Mat4> instances;        // model matrices of every batch
    std::vector<const ParticleSystem*> particles; // farthest first
    std::vector<const LineRenderer*> lines;

    bool shadows = false;
    Mat4 lightViewProjection{1.0f};
    std::vector<DrawBatch> shadowCasters; // material null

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
        int submesh;
        Mat4 model;
        float distance;
    };
    void HideLodLevels(const Engine* engine, const RenderSettings& settings, float tanHalfFov);
    void FitShadow(const Camera& camera, const RenderSettings& settings, const Light& sun);
    void AddBatches(std::vector<Item>& items, std::vector<DrawBatch>& out);

    uint64_t number_ = 0;
    std::vector<Item> opaqueItems_, transparentItems_, casterItems_;
};

} // namespace engine
