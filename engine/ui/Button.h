#pragma once
#include "engine/ui/OperationBinding.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

// A tap on an interactable button runs its click handlers, then its bound operations.
class Button : public Selectable {
public:
    std::vector<std::function<void()>> onClick;
    std::vector<OperationBinding> bindings;

    // What a tap does (tests and scripted input press buttons this way): nothing, and false,
    // when the button is hidden or not interactable.
    bool Click();

protected:
    void OnClicked(const PointerEventData&) override { Click(); }
};

} // namespace engine
