/*
 * Tracks a control's state with two counters, pointers pressed and pointers inside, fed by pointer
 * events and read once a frame to pick the tint. Counting lets several pointers share a control.
 * Events are counted even while interaction is off; only the click is gated.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"

#include <algorithm>

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && FadeGroup::AllowsInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Clears presses and hovers so the control does not come back looking held.
    pressed_ = inside_ = 0;
    if (Graphic* g = targetGraphic.get()) g->SetTint(tint.normal);
}

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // The disabled tint wins over a press or hover still being counted.
    if (!IsInteractable())
        g->SetTint(tint.disabled);
    else if (IsPressed())
        g->SetTint(tint.pressed);
    else if (IsHighlighted())
        g->SetTint(tint.highlighted);
    else
        g->SetTint(tint.normal);
}

bool Selectable::Handles(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Down:
    case PointerEventType::Up:
    case PointerEventType::Click:
    case PointerEventType::Enter:
    case PointerEventType::Exit: return true;
    default: return false;
    }
}

void Selectable::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    switch (type) {
    case PointerEventType::Down: ++pressed_; break;
    // A pointer held across OnDisable still sends its Up after the count was zeroed; the floor
    // stops it reaching -1 and hiding the next press.
    case PointerEventType::Up: pressed_ = std::max(0, pressed_ - 1); break;
    case PointerEventType::Enter: ++inside_; break;
    case PointerEventType::Exit: inside_ = std::max(0, inside_ - 1); break;
    case PointerEventType::Click:
        if (IsInteractable()) OnClicked(data);
        break;
    default: break;
    }
}

} // namespace engine
