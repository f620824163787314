/*
 * Builds a controller from its content description and checks it while reading, so that playback
 * can index without further tests. Names of clips, states and parameters become positions in the
 * controller's lists; what does not resolve or does not fit ends the load through Fail. Curves are
 * read by a helper that accepts either keys or a wave. The finished controller is handed out as
 * const, since several animators may share it and the indices depend on its lists staying as they
 * are.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

namespace {

constexpr std::pair<std::string_view, AnimatedProperty> kProperties[] = {
    {"PositionX", AnimatedProperty::PositionX}, {"PositionY", AnimatedProperty::PositionY},
    {"PositionZ", AnimatedProperty::PositionZ}, {"RotationX", AnimatedProperty::RotationX},
    {"RotationY", AnimatedProperty::RotationY}, {"RotationZ", AnimatedProperty::RotationZ},
    {"ScaleX", AnimatedProperty::ScaleX},       {"ScaleY", AnimatedProperty::ScaleY},
    {"ScaleZ", AnimatedProperty::ScaleZ},       {"Alpha", AnimatedProperty::Alpha}};

AnimationCurve ReadCurve(FieldReader& c) {
    AnimationCurve curve;
    c.Read("path", curve.path);
    std::string property;
    c.Read("property", property);
    bool known = false;
    for (auto [name, value] : kProperties)
        if (property == name) {
            curve.property = value;
            known = true;
        }
    if (!known) c.Fail("property", "expected PositionX..Z, RotationX..Z, ScaleX..Z or Alpha");
    std::vector<Vec2> keys;
    c.Read("keys", keys);
    for (Vec2 k : keys) {
        // Evaluate walks the keys in order and needs them sorted. Equal times pass, which lets
        // content write a sudden step.
        if (!curve.keys.empty() && k.x < curve.keys.back().time) c.Fail("keys", "key times go forward");
        curve.keys.push_back({k.x, k.y});
    }
    bool wave = c.Has("wave");
    c.ReadObject("wave", [&](FieldReader& w) {
        w.Read("offset", curve.wave.offset);
        w.Read("amplitude", curve.wave.amplitude);
        w.Read("period", curve.wave.period);
        w.Read("phase", curve.wave.phase);
        // Evaluate divides by the period. Written as a negation so that a NaN would fail as well.
        if (!(curve.wave.period > 0)) w.Fail("period", "a wave's period is above 0");
    });
    // True when both are missing or both are given: without keys or wave it compares true with
    // true, with both false with false. An empty key list beside a wave counts as a wave.
    if (keys.empty() == !wave) c.Fail("keys", "a curve has either keys or a wave");
    return curve;
}

} // namespace

// Gives the first match, so of two parameters with the same name the later one cannot be reached
// by name. -1 means not found.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The reading order matters: states look up clips and parameters, and transitions look up states
// and parameters, so the lists they refer to must be complete first. The order of the fields in
// the JSON plays no part in this code's order.
std::shared_ptr<const AnimatorController> AnimatorController::Read(FieldReader& r) {
    auto c = std::make_shared<AnimatorController>();
    r.ReadList("parameters", [&](FieldReader& p) {
        Parameter parameter;
        p.Read("name", parameter.name);
        std::string type = "bool";
        p.Read("type", type);
        if (type != "bool" && type != "float") p.Fail("type", "expected bool or float");
        parameter.isFloat = type == "float";
        // Both types share one float slot. A bool's default is read as true or false and stored as
        // 1 or 0, the form the animator tests against 0.
        if (parameter.isFloat) {
            p.Read("default", parameter.value);
        } else {
            bool on = false;
            p.Read("default", on);
            parameter.value = on ? 1.0f : 0.0f;
        }
        p.Finish();
        c->parameters.push_back(parameter);
    });
    r.ReadList("clips", [&](FieldReader& k) {
        AnimationClip clip;
        k.Read("name", clip.name);
        k.Read("length", clip.length);
        k.Read("loop", clip.loop);
        k.ReadList("curves", [&](FieldReader& cr) {
            clip.curves.push_back(ReadCurve(cr));
            cr.Finish();
        });
        k.Finish();
        c->clips.push_back(std::move(clip));
    });
    // Unlike FindParameter and FindState this has no "not found" result: Fail does not return, so
    // a caller gets a valid index.
    auto clipIndex = [&](FieldReader& at, std::string_view key, const std::string& name) {
        for (size_t i = 0; i < c->clips.size(); ++i)
            if (c->clips[i].name == name) return static_cast<int>(i);
        at.Fail(key, "no clip named '" + name + "'");
    };
    r.ReadList("states", [&](FieldReader& s) {
        State state;
        s.Read("name", state.name);
        std::string clip, speedParameter;
        s.Read("clip", clip);
        // No clip name leaves -1, a state that shows the rest pose.
        if (!clip.empty()) state.clip = clipIndex(s, "clip", clip);
        s.Read("speed", state.speed);
        s.Read("speedParameter", speedParameter);
        if (!speedParameter.empty()) {
            state.speedParameter = c->FindParameter(speedParameter);
            if (state.speedParameter < 0 || !c->parameters[size_t(state.speedParameter)].isFloat)
                s.Fail("speedParameter", "no float parameter named '" + speedParameter + "'");
        }
        s.Finish();
        c->states.push_back(std::move(state));
    });
    // The animator starts in state 0 and indexes it without asking, so an empty list must not get
    // through.
    if (c->states.empty()) r.Fail("states", "an animator has at least one state");
    r.ReadList("transitions", [&](FieldReader& t) {
        Transition transition;
        std::string from, to;
        t.Read("from", from);
        t.Read("to", to);
        // -1 has two meanings here: any state, and FindState's "not found". That is why the check
        // below looks at the name as well, and why a state called "Any" could not be named as a
        // source.
        transition.from = from == "Any" ? -1 : c->FindState(from);
        transition.to = c->FindState(to);
        if (from != "Any" && transition.from < 0) t.Fail("from", "no state named '" + from + "'");
        if (transition.to < 0) t.Fail("to", "no state named '" + to + "'");
        t.Read("blend", transition.blend);
        t.Read("exitTime", transition.exitTime);
        t.ReadList("when", [&](FieldReader& w) {
            Condition condition;
            std::string name;
            w.Read("parameter", name);
            condition.parameter = c->FindParameter(name);
            if (condition.parameter < 0) w.Fail("parameter", "no parameter named '" + name + "'");
            // The type decides which tests are allowed, so the parameter has to be resolved before
            // "is", "above" or "below" is looked at.
            bool isFloat = c->parameters[size_t(condition.parameter)].isFloat;
            if (w.Has("is")) {
                if (isFloat) w.Fail("is", "'" + name + "' is a float: use above or below");
                bool on = true;
                w.Read("is", on);
                condition.test = on ? Condition::Test::IsTrue : Condition::Test::IsFalse;
            } else if (w.Has("above") || w.Has("below")) {
                if (!isFloat) w.Fail("parameter", "'" + name + "' is a bool: use is");
                condition.test = w.Has("above") ? Condition::Test::Above : Condition::Test::Below;
                w.Read(condition.test == Condition::Test::Above ? "above" : "below", condition.threshold);
            } else {
                w.Fail("parameter", "a condition says is, above or below");
            }
            w.Finish();
            transition.conditions.push_back(condition);
        });
        // With neither, the animator would find nothing to stop it and take the transition as soon
        // as the source state is entered.
        if (transition.conditions.empty() && transition.exitTime < 0)
            t.Fail("when", "a transition needs a condition or an exit time");
        t.Finish();
        c->transitions.push_back(std::move(transition));
    });
    return c;
}

} // namespace engine
