/*
 * Holds the typed text as UTF-8 and edits it only at the end. Insert and Erase both go through
 * SetText, which applies the limit, updates the label and placeholder and notifies. Focus belongs
 * to the event system: activating and deactivating only ask it to move.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// UTF-8 bytes of the form 10xxxxxx continue a character begun earlier.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CountChars(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += !Continuation(c);
    return n;
}
} // namespace

void InputField::Awake() {
    Selectable::Awake();
    Show();
}

void InputField::Show() {
    if (Label* l = textComponent.get()) l->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && CountChars(text) > static_cast<size_t>(characterLimit)) {
        size_t keep = 0, chars = 0;
        // Keeps whole characters: once the limit is reached, continuation bytes are still taken.
        // With limit 2, "aéb" keeps 3 bytes, "aé".
        while (keep < text.size() && (chars < static_cast<size_t>(characterLimit) || Continuation(text[keep])))
            chars += !Continuation(text[keep++]);
        text.resize(keep);
    }
    // Compared after the cut, so typing into a full field raises nothing.
    if (text == text_) return;
    text_ = std::move(text);
    Show();
    std::vector<std::function<void(const std::string&)>> handlers = onValueChanged;
    for (auto& h : handlers) h(text_);
}

void InputField::ActivateInputField() {
    if (IsInteractable()) UiSystem::Of(gameObject().engine()).Events().Focus(this);
}

void InputField::DeactivateInputField() {
    UiEventSystem& events = UiSystem::Of(gameObject().engine()).Events();
    // Only the focused field may clear the focus; otherwise hiding one field would end editing in
    // another.
    if (events.FocusedField() == this) events.Focus(nullptr);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::BeginEditing() { editing_ = true; }

void InputField::EndEditing() {
    if (!editing_) return;
    // Cleared before the handlers run, so a nested call returns early and onEndEdit is raised
    // once.
    editing_ = false;
    std::vector<std::function<void(const std::string&)>> handlers = onEndEdit;
    for (auto& h : handlers) h(text_);
}

void InputField::Insert(std::string_view utf8) {
    // One line: line breaks typed or pasted are dropped.
    std::string add;
    for (char c : utf8)
        if (c != '\n' && c != '\r') add += c;
    SetText(text_ + add);
}

void InputField::Erase() {
    if (text_.empty()) return;
    // Steps back from the last byte to the start of its character, so "é" goes as two bytes.
    size_t end = text_.size() - 1;
    while (end > 0 && Continuation(static_cast<unsigned char>(text_[end]))) --end;
    SetText(text_.substr(0, end));
}

} // namespace engine
