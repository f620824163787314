/*
 * Runs a state machine over clips and writes the resulting pose to scene objects. Bind turns the
 * controller's names and paths into indices, so the per-frame work is array lookups. Update then
 * advances the clocks, takes at most one transition, samples the current state (and the outgoing
 * one during a blend) into pose buffers and writes the animated axes back. Parameter values set
 * from outside stay in values_ until changed or until another controller is bound, and transitions
 * and state speeds read them there.
 */
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/FadeGroup.h"

namespace engine {

namespace {

void Apply(AnimatedProperty p, float v, Vec3& position, Vec3& rotation, Vec3& scale, float& alpha) {
    switch (p) {
    case AnimatedProperty::PositionX: position.x = v; break;
    case AnimatedProperty::PositionY: position.y = v; break;
    case AnimatedProperty::PositionZ: position.z = v; break;
    case AnimatedProperty::RotationX: rotation.x = v; break;
    case AnimatedProperty::RotationY: rotation.y = v; break;
    case AnimatedProperty::RotationZ: rotation.z = v; break;
    case AnimatedProperty::ScaleX: scale.x = v; break;
    case AnimatedProperty::ScaleY: scale.y = v; break;
    case AnimatedProperty::ScaleZ: scale.z = v; break;
    case AnimatedProperty::Alpha: alpha = v; break;
    }
}

// Signed angles so that a blend from 350 to 10 degrees goes through 0.
Vec3 Signed(Vec3 euler) {
    // 350 becomes -10 while 180 stays, so angles from 0 to 360 end above -180 and at most 180.
    // Rest and current angles pass through here; angles from curves are used as written.
    for (int i = 0; i < 3; ++i)
        if (euler[i] > 180.0f) euler[i] -= 360.0f;
    return euler;
}

} // namespace

void Animator::SetBool(std::string_view name, bool value) {
    // Binding comes first because it fills values_ with the defaults: a value set before the first
    // Update would otherwise have no slot, or be lost when Update binds.
    Bind();
    int i = bound_ ? bound_->FindParameter(name) : -1;
    if (i < 0 || bound_->parameters[size_t(i)].isFloat) {
        Log::Error("Animator on '", gameObject().Name(), "': no bool parameter '", name, "'");
        return;
    }
    values_[size_t(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Bind();
    int i = bound_ ? bound_->FindParameter(name) : -1;
    if (i < 0 || !bound_->parameters[size_t(i)].isFloat) {
        Log::Error("Animator on '", gameObject().Name(), "': no float parameter '", name, "'");
        return;
    }
    values_[size_t(i)] = value;
}

// Being const, this cannot bind. Until the assigned controller is bound it answers with that
// controller's starting value, which is what Bind will put in values_. An unknown name or the
// wrong type gives 0, without a log entry.
float Animator::Parameter(std::string_view name, bool wantFloat) const {
    const AnimatorController* c = controller.get();
    int i = c ? c->FindParameter(name) : -1;
    if (i < 0 || c->parameters[size_t(i)].isFloat != wantFloat) return 0;
    return bound_ == c ? values_[size_t(i)] : c->parameters[size_t(i)].value;
}

bool Animator::GetBool(std::string_view name) const { return Parameter(name, false) != 0.0f; }
float Animator::GetFloat(std::string_view name) const { return Parameter(name, true); }

std::string_view Animator::CurrentState() const {
    if (!controller) return {};
    // Before binding, the answer is state 0, where Bind will start.
    return controller->states[size_t(bound_ == controller.get() ? state_ : 0)].name;
}

// A state without a clip, or with a clip of no length, stays at 0, so an exit time above 0 never
// comes for it.
float Animator::NormalizedTime() const {
    if (!bound_) return 0;
    int clip = bound_->states[size_t(state_)].clip;
    float length = clip >= 0 ? bound_->clips[size_t(clip)].length : 0;
    return length > 0 ? played_ / length : 0;
}

// Does its work only when the controller pointer has changed, so it is cheap to call each frame. A
// change resets parameters, state and blend, but targets_ is kept on purpose: its rest poses were
// taken before the animator first wrote to those objects, and taking them again after a swap would
// record an animated pose as the rest pose.
void Animator::Bind() {
    if (bound_ == controller.get()) return;
    bound_ = controller.get();
    values_.clear();
    curveTargets_.clear();
    state_ = 0;
    previous_ = -1;
    played_ = previousPlayed_ = blend_ = blendLength_ = 0;
    if (!bound_) return;
    for (const auto& p : bound_->parameters) values_.push_back(p.value);
    for (const AnimationClip& clip : bound_->clips) {
        std::vector<int>& ids = curveTargets_.emplace_back();
        for (const AnimationCurve& curve : clip.curves) ids.push_back(TargetOf(curve.path, curve.property));
    }
}

// Gives the index of the target for a path, adding it on first sight, so curves on the same object
// share one entry and one rest pose. Each call also marks the property as animated: RotationY has
// value 4 and so sets bit 16. The object is looked up only when the entry is added.
int Animator::TargetOf(const std::string& path, AnimatedProperty property) {
    unsigned bit = 1u << static_cast<unsigned>(property);
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path) {
            targets_[i].animated |= bit;
            return static_cast<int>(i);
        }
    Target t;
    t.animated = bit;
    t.path = path;
    Transform* found = path.empty() ? &transform() : transform().Find(path);
    if (!found) Log::Error("Animator on '", gameObject().Name(), "': nothing at '", path, "'");
    if (found) {
        t.object = &found->gameObject();
        t.fade = found->gameObject().GetComponent<FadeGroup>();
        t.restPosition = found->LocalPosition();
        t.restRotation = Signed(found->LocalEulerAngles());
        t.restScale = found->LocalScale();
        if (t.fade) t.restAlpha = t.fade->alpha;
    }
    // A path that found nothing is stored too, with a null object: its curves still need a valid
    // index, the error is logged once per path, and Write skips it.
    targets_.push_back(std::move(t));
    return static_cast<int>(targets_.size() - 1);
}

// Fills the whole pose from the rest values before applying curves, because the buffers still hold
// an earlier frame. A property that another clip moves but this one does not therefore returns to
// rest instead of keeping a stale value. A state without a clip is just the rest pose.
void Animator::Sample(int state, float played, Pose& pose) const {
    pose.position.resize(targets_.size());
    pose.rotation.resize(targets_.size());
    pose.scale.resize(targets_.size());
    pose.alpha.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) {
        pose.position[i] = targets_[i].restPosition;
        pose.rotation[i] = targets_[i].restRotation;
        pose.scale[i] = targets_[i].restScale;
        pose.alpha[i] = targets_[i].restAlpha;
    }
    int clip = bound_->states[size_t(state)].clip;
    if (clip < 0) return;
    const AnimationClip& c = bound_->clips[size_t(clip)];
    float t = c.Local(played);
    for (size_t k = 0; k < c.curves.size(); ++k) {
        size_t i = size_t(curveTargets_[size_t(clip)][k]);
        Apply(c.curves[k].property, c.curves[k].Evaluate(t), pose.position[i], pose.rotation[i], pose.scale[i], pose.alpha[i]);
    }
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // Without this, an any-state transition would restart its target each frame for as long as its
    // conditions hold. A transition that names its own state as the source may still restart it.
    if (t.to == state_ && t.from < 0) return false;
    if (t.from >= 0 && t.from != state_) return false;
    // Measured in clip lengths: with a 2 second clip, 0.9 comes after 1.8 played seconds. For a
    // looping clip the count runs on past 1, so once reached, the exit time stays reached.
    if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        float v = values_[size_t(c.parameter)];
        using Test = AnimatorController::Condition::Test;
        // Above and below are strict: a value equal to the threshold meets neither. All conditions
        // of a transition must pass.
        bool ok = c.test == Test::IsTrue ? v != 0 : c.test == Test::IsFalse ? v == 0 : c.test == Test::Above ? v > c.threshold : v < c.threshold;
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() {
    Bind();
    if (!bound_) return;
    float dt = Time::deltaTime();
    auto speedOf = [&](int state) {
        const auto& s = bound_->states[size_t(state)];
        // The parameter multiplies the state's own speed: speed 2 with a parameter at 0.5 plays at
        // normal rate, and a parameter at 0 stops the state's clock.
        return s.speed * (s.speedParameter >= 0 ? values_[size_t(s.speedParameter)] : 1.0f);
    };
    // The clock moves before the transitions are tested, so an exit time reached in this frame
    // counts in this frame.
    played_ += dt * speedOf(state_);
    // The outgoing state keeps playing at its own speed while it fades, but the blend itself runs
    // in unscaled state time: dt alone.
    if (previous_ >= 0) {
        previousPlayed_ += dt * speedOf(previous_);
        blend_ += dt;
        if (blend_ >= blendLength_) previous_ = -1;
    }
    // List order is priority: the first transition that holds wins, and the break keeps it to one
    // change per frame.
    for (const auto& t : bound_->transitions) {
        if (!Holds(t)) continue;
        // The old state and its clock must be saved before the next lines overwrite them. A blend
        // of 0 saves no previous state, which makes the change a cut.
        previous_ = t.blend > 0 ? state_ : -1;
        previousPlayed_ = played_;
        state_ = t.to;
        played_ = blend_ = 0;
        blendLength_ = t.blend;
        break;
    }
    Pose& pose = pose_;
    Sample(state_, played_, pose);
    if (previous_ >= 0) {
        Pose& from = from_;
        Sample(previous_, previousPlayed_, from);
        // The weight of the new pose: 0.05 s into a 0.2 s blend gives 0.25. In the frame a blend
        // starts it is 0, so the old pose is still shown in full.
        float w = blendLength_ > 0 ? Mathf::Clamp01(blend_ / blendLength_) : 1.0f;
        for (size_t i = 0; i < targets_.size(); ++i) {
            pose.position[i] = engine::Lerp(from.position[i], pose.position[i], w);
            pose.rotation[i] = engine::Lerp(from.rotation[i], pose.rotation[i], w);
            pose.scale[i] = engine::Lerp(from.scale[i], pose.scale[i], w);
            pose.alpha[i] = Mathf::Lerp(from.alpha[i], pose.alpha[i], w);
        }
    }
    Write(pose);
}

// Reads the current transform and replaces only the axes some clip moves, so a clip that bobs Y
// leaves X and Z as other code set them.
void Animator::Write(const Pose& pose) {
    // Three axes of one kind, of which only the animated ones are taken from the pose.
    auto merge = [](unsigned animated, AnimatedProperty first, Vec3 now, const Vec3& posed) {
        for (int a = 0; a < 3; ++a)
            if (animated & (1u << (static_cast<unsigned>(first) + unsigned(a)))) now[a] = posed[a];
        return now;
    };
    // Masks of three neighbouring bits, e.g. 7 << 3 = 56 for rotation. They and merge rely on X, Y
    // and Z of each kind standing together, in that order, in AnimatedProperty.
    constexpr unsigned kPosition = 7u << unsigned(AnimatedProperty::PositionX), kRotation = 7u << unsigned(AnimatedProperty::RotationX),
                       kScale = 7u << unsigned(AnimatedProperty::ScaleX), kAlpha = 1u << unsigned(AnimatedProperty::Alpha);
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& target = targets_[i];
        if (!target.object) continue;
        Transform* t = &target.object->transform();
        unsigned a = target.animated;
        if (a & kPosition) t->SetLocalPosition(merge(a, AnimatedProperty::PositionX, t->LocalPosition(), pose.position[i]));
        if (a & kRotation)
            t->SetLocalEulerAngles(merge(a, AnimatedProperty::RotationX, Signed(t->LocalEulerAngles()), pose.rotation[i]));
        if (a & kScale) t->SetLocalScale(merge(a, AnimatedProperty::ScaleX, t->LocalScale(), pose.scale[i]));
        if ((a & kAlpha) && target.fade) target.fade->alpha = pose.alpha[i];
    }
}

} // namespace engine
