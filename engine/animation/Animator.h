#pragma once
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class FadeGroup;
class GameObject;

// Plays an animator controller on its object and the objects below it, in game time (it rests
// while the time scale is 0). Each frame it takes the first transition whose conditions hold (or
// whose exit time has come), blends from the old state's pose to the new one over the
// transition's blend time, and writes the pose. Whatever a clip does not move keeps the pose it
// had when the animator first touched it; what no clip moves is left to others (a walking
// figure's root moved by its controller while a clip bobs it).
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // The state playing (the one blended to, during a blend); "" without a controller.
    std::string_view CurrentState() const;
    // How far the current state has played, in clip lengths (past 1 for a looping clip).
    float NormalizedTime() const;

    void Update() override;

private:
    struct Target {
        std::string path;
        Ref<GameObject> object;
        Ref<FadeGroup> fade;
        Vec3 restPosition{0}, restRotation{0}, restScale{1};
        float restAlpha = 1;
        unsigned animated = 0; // bits by AnimatedProperty: what some clip moves
    };
    // Per target: position, rotation, scale and alpha, starting at the rest pose.
    struct Pose {
        std::vector<Vec3> position, rotation, scale;
        std::vector<float> alpha;
    };

    void Bind();
    int TargetOf(const std::string& path, AnimatedProperty property);
    void Sample(int state, float played, Pose& pose) const;
    float Parameter(std::string_view name, bool wantFloat) const;
    bool Holds(const AnimatorController::Transition& t) const;
    void Write(const Pose& pose);

    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_; // the parameters
    std::vector<Target> targets_;
    std::vector<std::vector<int>> curveTargets_; // per clip, per curve: into targets_
    int state_ = 0, previous_ = -1;
    float played_ = 0, previousPlayed_ = 0; // seconds, scaled by the states' speeds
    float blend_ = 0, blendLength_ = 0;     // seconds
    Pose pose_, from_;                      // kept between frames so sampling allocates nothing
};

} // namespace engine
