/*
 * Holds an on/off value in step with its graphic and tells listeners when it changes.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // The loop runs over a copy, so a handler may change onValueChanged meanwhile.
    std::vector<std::function<void(bool)>> handlers = onValueChanged;
    for (auto& h : handlers) h(on);
}

} // namespace engine
