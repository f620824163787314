#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveSet.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light shining along its object's +Z. A directional light is the sun: the renderer lights the
// scene with the brightest enabled one; ambient light comes from RenderSettings. Point and spot
// lights (headlights, lit windows) shine from the object's position up to their range, fading
// to nothing there; each draw is lit by the few most relevant ones (RenderSettings::lightsPerDraw).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = false;    // the sun's, drawn when the quality allows (RenderSettings::shadows)
    float range = 10.0f;     // metres; point and spot lights
    float spotAngle = 30.0f; // degrees across the spot's cone
    bool nightOnly = false;  // shines only while RenderSettings::night

    Vec3 Direction() const;
    bool Shines(bool night) const { return !nightOnly || night; }

    static const std::vector<Light*>& AllLights() { return LiveSet<Light>::Items(); }
    void OnEnable() override { LiveSet<Light>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<Light>::Erase(liveEntry_); }

private:
    friend class LiveSet<Light>;
    LiveSet<Light>::Entry liveEntry_;
};

} // namespace engine
