/*
 * Animates scale, position and fade as functions of one elapsed time: OnEnable restarts the clock
 * and Apply recomputes everything from the values Awake saved, so repeated showings never
 * accumulate error.
 */
#include "game/ui/AppearAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/FadeGroup.h"

#include <cmath>

void AppearAnimation::Awake() {
    scale_ = transform().LocalScale();
    position_ = transform().LocalPosition();
}

void AppearAnimation::OnEnable() {
    t_ = 0.0f;
    Apply();
}

void AppearAnimation::Update() {
    // Unscaled time lets a panel animate while the time scale is 0.
    t_ += engine::Time::unscaledDeltaTime();
    Apply();
}

void AppearAnimation::Apply() {
    float u = duration > 0.0f ? engine::Mathf::Clamp01(t_ / duration) : 1.0f;
    // Ease out with a small overshoot.
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    // Gives 0 at u = 0 and 1 at u = 1, peaking near 1.1 around u = 0.58; a startScale of 0.6 then
    // reaches about 1.04.
    float e = 1.0f + c3 * std::pow(u - 1.0f, 3.0f) + c1 * std::pow(u - 1.0f, 2.0f);
    float s = startScale + (1.0f - startScale) * e;
    transform().SetLocalScale(scale_ * s);
    // The clamp keeps the slide from overshooting as the scale does.
    if (offset != engine::Vec3(0.0f)) transform().SetLocalPosition(position_ + offset * (1.0f - engine::Mathf::Clamp01(e)));
    if (holdSeconds > 0.0f) {
        if (auto* fade = GetComponent<engine::FadeGroup>()) {
            float fading = t_ - duration - holdSeconds;
            fade->alpha = fadeSeconds > 0.0f ? 1.0f - engine::Mathf::Clamp01(fading / fadeSeconds) : (fading > 0 ? 0.0f : 1.0f);
        }
    }
}
