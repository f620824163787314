#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveSet.h"

#include <vector>

namespace engine {

// The sun: a directional light shining along its object's +Z. The renderer lights the scene with
// the brightest enabled one; ambient light comes from RenderSettings.
class Light : public Component {
public:
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = false; // drawn when the quality allows (RenderSettings::shadows)

    Vec3 Direction() const;

    static const std::vector<Light*>& AllLights() { return LiveSet<Light>::Items(); }
    void OnEnable() override { LiveSet<Light>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<Light>::Erase(liveEntry_); }

private:
    friend class LiveSet<Light>;
    LiveSet<Light>::Entry liveEntry_;
};

} // namespace engine
