/*
 * Turns raw pointer positions into events for handlers and keeps track of which input field is
 * being edited. A position is hit-tested to an object, the hierarchy is climbed to a handler, and
 * that handler is stored in the pointer's record, so later moves and the release reach whoever
 * took the press or drag. Handlers are held as Refs and checked for being enabled before an event
 * is sent. Records live in one vector shared by the pointer methods, so a reference to one lasts
 * only until a record is added or removed.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {

GameObject* HitObject(const UiSystem& ui, const Vec2& position) {
    Graphic* g = ui.HitTest(position);
    return g ? &g->gameObject() : nullptr;
}

// The nearest handler of either event type on the object or above it.
PointerHandler* HandlerFrom(GameObject* object, PointerEventType type, PointerEventType orType) {
    // The climb lets a touch on a button's label reach the button: the label's object has no
    // matching handler, so its parent is tried. Disabled handlers are passed over and the climb
    // goes on.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && h->IsActiveAndEnabled() && (h->Handles(type) || h->Handles(orType))) return h;
        }
    return nullptr;
}

} // namespace

UiEventSystem::Pointer* UiEventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const UiEventSystem::Pointer* UiEventSystem::Find(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

UiEventSystem::Pointer& UiEventSystem::State(int id) {
    if (Pointer* p = Find(id)) return *p;
    // A pointer seen for the first time gets a record here, even if it is only moving and has
    // never been pressed.
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    return p;
}

bool UiEventSystem::IsPointerDown(int id) const {
    const Pointer* p = Find(id);
    return p && p->down;
}

GameObject* UiEventSystem::PressedObject(int id) const {
    const Pointer* p = Find(id);
    return p && p->press ? &p->press->gameObject() : nullptr;
}

GameObject* UiEventSystem::DraggedObject(int id) const {
    const Pointer* p = Find(id);
    return p && p->drag ? &p->drag->gameObject() : nullptr;
}

void UiEventSystem::Send(PointerHandler* handler, PointerEventType type, const Pointer& p) {
    if (handler && handler->IsActiveAndEnabled())
        handler->OnPointerEvent(type, {p.id, p.position, p.delta, p.pressPosition});
}

bool UiEventSystem::DragHeldByOther(const PointerHandler* handler, int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const Pointer& q) { return q.id != id && q.down && q.drag.get() == handler; });
}

void UiEventSystem::Hover(Pointer& p, GameObject* over) {
    PointerHandler* now = HandlerFrom(over, PointerEventType::Enter, PointerEventType::Exit);
    // Handlers are compared, not objects, so sliding between two children of the same button sends
    // neither Exit nor Enter.
    if (now == p.hover.get()) return;
    Send(p.hover.get(), PointerEventType::Exit, p);
    p.hover = now;
    Send(now, PointerEventType::Enter, p);
}

void UiEventSystem::PointerDown(int id, const Vec2& position) {
    if (IsPointerDown(id)) PointerUp(id, position); // its Up was lost: finish that press first
    Pointer& p = State(id);
    p.down = true;
    p.dragging = false;
    p.delta = position - p.position;
    p.position = p.pressPosition = position;
    GameObject* over = HitObject(ui_, position);
    Hover(p, over);
    PointerHandler* press = HandlerFrom(over, PointerEventType::Down, PointerEventType::Click);
    PointerHandler* drag = HandlerFrom(over, PointerEventType::Drag, PointerEventType::BeginDrag);
    if (drag && DragHeldByOther(drag, id)) drag = nullptr;
    p.press = press;
    p.drag = drag;
    // Pressing anywhere but the field being edited ends its editing.
    if (focused_ && press != focused_.get()) Focus(nullptr);
    Send(press, PointerEventType::Down, p);
}

void UiEventSystem::PointerMove(int id, const Vec2& position) {
    Pointer& p = State(id);
    p.delta = position - p.position;
    p.position = position;
    Hover(p, HitObject(ui_, position));
    if (!p.down) return;
    // With the threshold at 10, a press at (100, 100) moved to (106, 108) has gone exactly 10
    // pixels and starts the drag. That same move sends BeginDrag and then Drag.
    if (p.drag && !p.dragging && glm::distance(position, p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        // When one handler holds both press and drag, it keeps the press and can still get a Click
        // after dragging.
        if (p.press != p.drag) {
            // The drag takes over: the press ends without a click.
            Send(p.press.get(), PointerEventType::Up, p);
            p.press = nullptr;
        }
        Send(p.drag.get(), PointerEventType::BeginDrag, p);
    }
    if (p.dragging) Send(p.drag.get(), PointerEventType::Drag, p);
}

void UiEventSystem::PointerUp(int id, const Vec2& position) {
    if (!IsPointerDown(id)) return;
    // A release at a new place counts as a move first, so hover and drag are up to date. That move
    // may itself start a drag and cancel the click.
    if (position != Find(id)->position) PointerMove(id, position);
    Pointer& p = *Find(id);
    PointerHandler* press = p.press.get();
    Send(press, PointerEventType::Up, p);
    // The object under the pointer is looked up again: Click needs the release to lead to the same
    // handler as the press. Up comes before Click, and EndDrag after both.
    if (press && HandlerFrom(HitObject(ui_, position), PointerEventType::Down, PointerEventType::Click) == press)
        Send(press, PointerEventType::Click, p);
    Pointer& after = *Find(id); // handlers may have pressed other pointers
    if (after.dragging) Send(after.drag.get(), PointerEventType::EndDrag, after);
    after.down = after.dragging = false;
    after.press = after.drag = nullptr;
    if (id == 0) primaryReleased_ = true;
}

void UiEventSystem::PointerRemoved(int id) {
    // A pointer removed while still down gets its normal release first, so its handlers see Up and
    // any EndDrag before Exit.
    if (IsPointerDown(id)) PointerUp(id, Find(id)->position);
    if (Pointer* p = Find(id)) Hover(*p, nullptr);
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == id; });
}

void UiEventSystem::Focus(InputField* field) {
    if (focused_.get() == field) return;
    InputField* old = focused_.get();
    // Focus changes before the callbacks run, so EndEditing and onEndTextInput already see the new
    // field through FocusedField.
    focused_ = field;
    if (old) {
        old->EndEditing();
        if (onEndTextInput) onEndTextInput();
    }
    if (field) {
        field->BeginEditing();
        if (onBeginTextInput) {
            const RectTransform* rt = field->GetComponent<RectTransform>();
            onBeginTextInput(rt ? rt->ScreenBounds() : Rect{});
        }
    }
}

void UiEventSystem::TypeText(std::string_view utf8) {
    if (InputField* f = focused_.get()) f->Insert(utf8);
}

void UiEventSystem::Backspace() {
    if (InputField* f = focused_.get()) f->Erase();
}

void UiEventSystem::Submit() { Focus(nullptr); }

} // namespace engine
