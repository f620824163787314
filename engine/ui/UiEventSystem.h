#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class InputField;
class UiSystem;

// Routes pointers and typed text to the UI. The platform calls PointerDown/Move/Up as events
// arrive (screen pixels, origin bottom-left, y up; the mouse is pointer 0, touches numbered by
// the platform, several at once), before the frame's Update.
//
// A pointer going down hits the topmost graphic that catches touches there (hidden objects,
// graphics that do not catch, and everything under a fade group that does not block touches are
// passed through). From that graphic up the hierarchy, the nearest handler of Down (or Click)
// takes the press, and the nearest handler of Drag takes the drag, unless another pointer holds
// that drag: a second finger never steals a drag. Up goes to the pointer's press handler, Click
// too when the pointer is released over it and the drag did not go to someone else; Drag to its
// drag handler once the pointer moved dragThreshold pixels. Enter and Exit follow what each
// pointer is over.
class UiEventSystem {
public:
    explicit UiEventSystem(UiSystem& ui) : ui_(ui) {}

    void PointerDown(int id, const Vec2& position);
    void PointerMove(int id, const Vec2& position);
    void PointerUp(int id, const Vec2& position);
    // A touch pointer is gone after its Up (the mouse stays): sends Exit.
    void PointerRemoved(int id);

    // Pointer 0 went up since the end of the last frame (a tap or a click anywhere).
    bool PrimaryPointerReleasedThisFrame() const { return primaryReleased_; }
    bool IsPointerDown(int id) const;
    // The object whose handler holds a pointer's press / drag, or null.
    GameObject* PressedObject(int id) const;
    GameObject* DraggedObject(int id) const;

    float dragThreshold = 10.0f;

    // Text entry. The platform starts the on-screen keyboard / text input when an input field
    // asks (with the field's rect in pixels) and stops it when editing ends; typed text, erasing
    // and Enter come back through TypeText, Backspace and Submit.
    std::function<void(const Rect& fieldPixels)> onBeginTextInput;
    std::function<void()> onEndTextInput;
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    InputField* FocusedField() const { return focused_.get(); }
    void Focus(InputField* field); // ends the editing of the focused field first; null: none

    // Called by UiSystem once the frame's work is done.
    void EndOfFrame() { primaryReleased_ = false; }

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        Vec2 position{0.0f}, pressPosition{0.0f}, delta{0.0f};
        Ref<PointerHandler> press, drag, hover;
    };
    Pointer& State(int id);
    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    bool DragHeldByOther(const PointerHandler* handler, int id) const;
    void Hover(Pointer& p, GameObject* over);
    static void Send(PointerHandler* handler, PointerEventType type, const Pointer& p);

    UiSystem& ui_;
    std::vector<Pointer> pointers_;
    Ref<InputField> focused_;
    bool primaryReleased_ = false;
};

} // namespace engine
