#pragma once
#include <string>

namespace engine {

class Engine;

// A control bound in a layout file to a named operation of a component on a named object
// (anywhere in the scene, shown or hidden). Invoke runs it on the first object of that name that
// has a component with the operation; a missing object or operation is logged.
struct OperationBinding {
    std::string object;
    std::string operation;
    float argument = 0.0f; // for operations that take a number

    void Invoke(Engine& engine) const;
};

} // namespace engine
