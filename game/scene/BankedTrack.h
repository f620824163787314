#pragma once
#include "engine/core/Component.h"

// A banked curve of road, built when it wakes into the MeshRenderer on its object (whose
// materials are the road's, the wall's and the painted edge lines') and a MeshCollider. In its object's space the curve starts at (innerRadius +
// width / 2, 0, 0) heading +Z and turns left about the origin through arc degrees. The outer edge
// is raised so the road leans bankAngle degrees into the turn, easing in and out over blendArc
// degrees at both ends, where it lies flat; a wall closes the raised outer edge down to the ground.
class BankedTrack : public engine::Component {
public:
    float innerRadius = 50.0f;
    float width = 14.0f;
    float bankAngle = 20.0f;
    float arc = 180.0f;
    float blendArc = 25.0f;
    int segments = 48;

    void Awake() override;
};
