#pragma once
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of text the player types. A tap starts editing: the event system asks the platform
// for text input (the on-screen keyboard on a phone) and typed text goes into the field.
// Editing ends on Enter, on a press anywhere else, or when the field is hidden; onEndEdit then
// gets the text. textComponent shows the text, placeholder shows while it is empty.
class InputField : public Selectable {
public:
    Ref<Label> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0; // in characters; 0: no limit
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& Text() const { return text_; }
    void SetText(std::string text); // raises onValueChanged when it changes
    bool IsEditing() const { return editing_; }
    void ActivateInputField();   // starts editing, as a tap does
    void DeactivateInputField(); // ends editing

    void Awake() override;
    void OnDisable() override;

    // From the event system.
    void BeginEditing();
    void EndEditing();
    void Insert(std::string_view utf8);
    void Erase();

protected:
    void OnClicked(const PointerEventData&) override { ActivateInputField(); }

private:
    void Show();

    std::string text_;
    bool editing_ = false;
};

} // namespace engine
