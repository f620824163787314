#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Plays each time its object is shown: the object grows from startScale to its own scale with a
// little overshoot and (objects outside the UI) slides in from offset; with holdSeconds above 0, a fade group on the object
// then fades it out over fadeSeconds (the object stays shown, see-through).
class AppearAnimation : public engine::Component {
public:
    float duration = 0.35f;
    float startScale = 0.6f;
    engine::Vec3 offset{0.0f};
    float holdSeconds = 0.0f;
    float fadeSeconds = 0.4f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();

    engine::Vec3 scale_{1.0f}, position_{0.0f};
    float t_ = 0.0f;
};
