#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Colours multiplied into a control's target graphic by its state.
struct ColorTint {
    Vec4 normal{1.0f};
    Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// A control the player can press: button, toggle, slider, input field, dropdown. It takes the
// press of a pointer even when not interactable (so taps do not fall through), but acts only
// when interactable: its own flag and every fade group above it allow interaction.
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // tinted by state; the object's own graphic when not set
    ColorTint tint;

    bool IsInteractable() const;
    // A pointer is down on it and over it.
    bool IsPressed() const { return pressed_ > 0 && inside_ > 0; }
    bool IsHighlighted() const { return inside_ > 0; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override; // applies the tint

    bool Handles(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

protected:
    // A completed tap on an interactable control.
    virtual void OnClicked(const PointerEventData&) {}

private:
    int pressed_ = 0;
    int inside_ = 0;
};

} // namespace engine
