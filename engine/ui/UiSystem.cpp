/*
 * Runs the UI's part of a frame: BeginFrame passes input to the event system, and EndOfFrameUpdate
 * rebuilds the draw list and the touch targets. HitTest reads the targets left by the latest
 * Layout, so input is judged against what was last laid out. Canvases and 3D texts are held as
 * Refs, and ones that have died are skipped while drawing and swept out at the next Add or Remove.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text3D.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
template <class T> void Drop(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}
} // namespace

UiSystem::UiSystem() : events_(*this) {}

UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* ui = engine.GetSystem<UiSystem>()) return *ui;
    return *engine.AddSystem(std::make_unique<UiSystem>());
}

void UiSystem::Add(Canvas& canvas) {
    // Dropping first keeps a canvas from being listed twice and moves a re-added one to the end.
    Drop(canvases_, canvas);
    canvases_.emplace_back(&canvas);
}
void UiSystem::Remove(Canvas& canvas) { Drop(canvases_, canvas); }
void UiSystem::Add(Text3D& text) {
    Drop(texts_, text);
    texts_.emplace_back(&text);
}
void UiSystem::Remove(Text3D& text) { Drop(texts_, text); }

void UiSystem::Layout() {
    // The sort is stable, so canvases with equal sortOrder keep the order in which they were
    // added.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return (a ? a->sortOrder : 0) < (b ? b->sortOrder : 0);
    });
    targets_.clear();
    auto& batches = drawList_.batches;
    size_t used = 0;
    // Batches are reused from frame to frame to save allocations. A returned reference holds only
    // until the next call, which may grow the vector.
    auto next = [&]() -> UiDrawBatch& {
        if (used == batches.size()) batches.emplace_back();
        UiDrawBatch& b = batches[used++];
        b.items.clear();
        return b;
    };
    for (const Ref<Canvas>& canvas : canvases_)
        if (canvas) canvas->Build(screen_, rightToLeft_, next(), targets_);
    if (!texts_.empty()) {
        UiDrawBatch& world = next();
        // Set each time, because this slot may have held a screen batch last frame.
        world.space = UiSpace::World;
        world.sortOrder = 0;
        for (const Ref<Text3D>& t : texts_)
            if (t) t->Draw(world);
    }
    batches.resize(used);
}

Graphic* UiSystem::HitTest(const Vec2& screen) const {
    // Walks backwards so that targets added last, which belong to the later-sorted canvases, are
    // tried first.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        Vec2 local;
        if (!RectTransform::ScreenToLocal(it->matrix, screen, local) || !it->rect.Contains(local)) continue;
        if (!FadeGroup::AllowsTouches(g->gameObject())) continue;
        return g;
    }
    return nullptr;
}

void UiSystem::BeginFrame() {
    if (!Input::Current()) return;
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.type) {
        case PointerEvent::Type::Down: events_.PointerDown(e.pointerId, e.position); break;
        case PointerEvent::Type::Move: events_.PointerMove(e.pointerId, e.position); break;
        case PointerEvent::Type::Up:
            // The platform's pointers are fingers (the mouse one while its button is down): gone when lifted.
            events_.PointerUp(e.pointerId, e.position);
            events_.PointerRemoved(e.pointerId);
            break;
        }
    }
    if (!events_.FocusedField()) return;
    if (!Input::inputString().empty()) events_.TypeText(Input::inputString());
    if (Input::GetKeyDown(Key::Backspace)) events_.Backspace();
    // Submit comes last, so text typed in the same frame still reaches the field before it loses
    // focus.
    if (Input::GetKeyDown(Key::Return)) events_.Submit();
}

void UiSystem::EndOfFrameUpdate() {
    const auto start = std::chrono::steady_clock::now();
    Layout();
    layoutMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Clears the release flag only now, so it stays readable through the whole frame.
    events_.EndOfFrame();
}

} // namespace engine
