#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchTarget.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEventSystem.h"

#include <string>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Graphic;
class Text3D;

// The UI of one engine: lays out every enabled canvas after LateUpdate each frame, producing the
// draw list for the renderer and the touch targets that pointer events are tested against.
// Added to the engine on first use (UiSystem::Of). The platform sets the screen size. At the start
// of each frame the pointer events, typed text, Backspace and Return of the platform's Input
// system are fed to Events(); for that, Input must be added to the engine before the UI system.
class UiSystem : public EngineSystem {
public:
    UiSystem();
    static UiSystem& Of(Engine& engine);

    // The window's size in pixels (1920 x 1080 until the platform says otherwise).
    void SetScreenSize(const Vec2& pixels) { screen_ = pixels; }
    const Vec2& ScreenSize() const { return screen_; }
    // The UI language tag ("en", "ja", "ar", ...) for labels that name none.
    void SetTextLanguage(std::string tag) { language_ = std::move(tag); }
    const std::string& TextLanguage() const { return language_; }
    // Right-to-left UI languages (Arabic) show every screen-space canvas mirrored from the next
    // layout on; switching back restores the authored layout.
    void SetRightToLeft(bool rightToLeft) { rightToLeft_ = rightToLeft; }
    bool RightToLeft() const { return rightToLeft_; }

    // Lays everything out now and rebuilds the draw list and the touch targets.
    void Layout();
    const UiDrawList& DrawList() const { return drawList_; }
    // Wall time of the last end-of-frame layout, milliseconds.
    double LastLayoutMs() const { return layoutMs_; }
    // The topmost graphic at a screen pixel that catches touches there (as of the last layout,
    // with current flags), or null.
    Graphic* HitTest(const Vec2& screen) const;

    UiEventSystem& Events() { return events_; }

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(Text3D& text);
    void Remove(Text3D& text);

    void BeginFrame() override;
    void EndOfFrameUpdate() override;

private:
    Vec2 screen_{1920.0f, 1080.0f};
    std::string language_ = "en";
    bool rightToLeft_ = false;
    double layoutMs_ = 0;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Text3D>> texts_;
    UiDrawList drawList_;
    std::vector<TouchTarget> targets_;
    UiEventSystem events_;
};

} // namespace engine
