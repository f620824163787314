#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/LiveSet.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace engine {

// Levels of detail: each camera shows only the renderers of the level that fits the object's height
// on screen (its size over the visible height at its distance, times RenderSettings::lodBias).
// Level i is shown while that height is at least its screenRelativeHeight; levels go from the most
// detailed (largest threshold) down. Below the last threshold the object is not drawn at all.
class LodGroup : public Component {
public:
    struct Level {
        float screenRelativeHeight;
        std::vector<Ref<MeshRenderer>> renderers;
    };

    std::vector<Level> levels;
    float size = 1.0f; // the object's extent in metres, at its transform's scale 1

    // The level shown at a relative screen height, or -1 when none.
    int LevelFor(float relativeHeight) const;

    static const std::vector<LodGroup*>& AllGroups() { return LiveSet<LodGroup>::Items(); }
    void OnEnable() override { LiveSet<LodGroup>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<LodGroup>::Erase(liveEntry_); }

private:
    friend class LiveSet<LodGroup>;
    LiveSet<LodGroup>::Entry liveEntry_;
};

} // namespace engine
