#pragma once
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

// An on/off switch: a tap flips it. graphic (the check mark) is drawn only while it is on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

protected:
    void OnClicked(const PointerEventData&) override { SetIsOn(!isOn_); }

private:
    bool isOn_ = true;
};

} // namespace engine
