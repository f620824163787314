#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Keeps its object at a fixed spot of the view of the scene's main camera, facing the same way
// as the camera: 3D text that reads like a headline wherever the camera goes. The spot is a
// point of the screen (0..1 from the bottom left) at a distance in front of the camera, so it
// stays put on screens of any shape; on a right-to-left UI the spot is mirrored.
class FollowCamera : public engine::Component {
public:
    engine::Vec2 viewportPoint{0.1f, 0.9f};
    float distance = 0.6f;

    void LateUpdate() override;
};
