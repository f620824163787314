#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue shown by a fill (fillRect's anchors span the filled part
// of its parent) and a handle (handleRect's anchors sit at the value). Pressing and dragging an
// interactable slider sets the value from the pointer, one pointer at a time.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    float Value() const { return value_; }
    // Clamped to [minValue, maxValue] (and rounded with wholeNumbers); raises onValueChanged when
    // the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float NormalizedValue() const;

    void LateUpdate() override; // places the fill and the handle
    void OnDisable() override;

    bool Handles(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    float Clamped(float value) const;
    void SetFromPointer(const Vec2& screen);
    void UpdateVisuals();

    float value_ = 0.0f;
    int holder_ = -1; // the pointer dragging it
};

} // namespace engine
