#pragma once
#include <string>
#include <vector>

namespace engine {

// What a curve moves on its target: a local position, rotation (Euler degrees) or scale axis, or
// the opacity of a UI fade group.
enum class AnimatedProperty { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ, Alpha };

// One animated value over a clip's time: key-framed (straight lines between keys, held before the
// first and after the last) or procedural (a wave: offset + amplitude × sin(2π t / period + phase),
// phase in degrees).
struct AnimationCurve {
    struct Key {
        float time = 0, value = 0; // seconds
    };
    struct Wave {
        float offset = 0, amplitude = 0, period = 1, phase = 0;
    };
    std::string path; // of the moved object below the animator's ("" is the animator's own)
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Key> keys; // in time order; empty for a wave
    Wave wave;

    float Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;   // a clip that does not loop holds its last frame
    std::vector<AnimationCurve> curves;

    // The clip's own time for a state that has played for that long.
    float Local(float played) const;
};

} // namespace engine
