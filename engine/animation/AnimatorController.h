#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/assets/FieldReader.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The states an animator moves between and what moves it: bool and float parameters, transitions
// with conditions, blend times and exit times. Content describes it as JSON, for example
//   {"parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "float", "default": 1}],
//    "states": [{"name": "Wait", "clip": "Wait"}, {"name": "Walk", "clip": "Walk", "speedParameter": "Speed"}],
//    "transitions": [{"from": "Wait", "to": "Walk", "when": [{"parameter": "Walk", "is": true}], "blend": 0.2},
//                    {"from": "Fall", "to": "GetUp", "exitTime": 1}],
//    "clips": [{"name": "Walk", "length": 1, "loop": true, "curves": [
//        {"path": "Body", "property": "PositionY", "keys": [[0, 1], [0.5, 1.05], [1, 1]]},
//        {"path": "Arm L", "property": "RotationX", "wave": {"amplitude": 30, "period": 1}}]}]}
// The first state is where an animator starts. "from": "Any" leaves any state but the target.
// Conditions: "is": true/false on a bool, "above"/"below" a number on a float.
struct AnimatorController {
    struct Parameter {
        std::string name;
        bool isFloat = false;
        float value = 0; // the starting value (0/1 for a bool)
    };
    struct Condition {
        enum class Test { IsTrue, IsFalse, Above, Below };
        int parameter = 0; // index into parameters
        Test test = Test::IsTrue;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        float blend = 0.25f;     // seconds
        float exitTime = -1.0f;  // fraction of the source clip to play first; below 0, none
    };
    struct State {
        std::string name;
        int clip = -1;            // into clips; -1 holds the pose
        float speed = 1.0f;
        int speedParameter = -1;  // a float that scales the speed, or -1
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<AnimationClip> clips;

    // Throws an AssetError naming the place of the first problem (an unknown state, clip or
    // parameter, a condition that does not fit its parameter's type, keys out of order).
    static std::shared_ptr<const AnimatorController> Read(FieldReader& r);
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

} // namespace engine
