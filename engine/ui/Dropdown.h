#pragma once
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A choice among option texts. A tap opens a list of the options over everything else on the
// canvas (scrolling when it is taller than listHeight); choosing one sets the value, raises
// onValueChanged with its position when it changed, and closes the list, as does a tap outside
// it. captionText shows the chosen option's text whenever the value or the options change.
class Dropdown : public Selectable {
public:
    Ref<Label> captionText;
    std::vector<std::string> options;
    std::vector<std::function<void(int)>> onValueChanged;

    // The list's look.
    float itemHeight = 80.0f;
    float listHeight = 480.0f;
    int itemFontSize = 36;
    std::string listSprite;
    Vec4 listColor{1.0f};
    Vec4 itemColor{1.0f, 1.0f, 1.0f, 0.0f};
    Vec4 selectedColor{0.85f, 0.85f, 0.85f, 1.0f};
    Vec4 textColor{0.1f, 0.1f, 0.1f, 1.0f};

    int Value() const { return value_; }
    // Clamped to the options; raises onValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list (children "Content/Item <n>"), or null.
    GameObject* List() const { return list_.get(); }

    void LateUpdate() override;
    void OnDisable() override;

protected:
    void OnClicked(const PointerEventData&) override { Show(); }

private:
    int value_ = 0;
    std::string shown_;
    bool shownValid_ = false;
    Ref<GameObject> list_, blocker_;
};

} // namespace engine
