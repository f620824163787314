/*
 * Sends hand-built SDL events through the platform's input system and checks that the UI reacts: a
 * click on a button, then typing into a field. Each event goes to HandleEvent, and the next engine
 * frame passes it on to the UI, so the expectations come after a frame. SDL counts y down from the
 * top while the UI counts it up from the bottom, which is why the two targets sit in opposite
 * corners.
 */
#include "UiTestSupport.h"

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cstring>

using namespace uitest;

namespace {

// The platform's input system, added before the UI as the app does, feeds the UI each frame.
class PlatformInput : public ::testing::Test {
protected:
    PlatformInput() {
        input = engine.AddSystem(std::make_unique<Input>());
        input->SetScreenSize(1920, 1080);
        ui = &UiSystem::Of(engine);
        GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    SDL_Event Mouse(Uint32 type, int x, int y) { // SDL's top-left origin
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    Engine engine;
    Input* input;
    UiSystem* ui;
};

TEST_F(PlatformInput, ClicksAndTypingReachTheUi) {
    GameObject* canvas = engine.Find("Canvas");
    GameObject* b = GameObject::Create("Button", &canvas->transform());
    Place(*b, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100}}); // the top-left corner
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
    GameObject* f = GameObject::Create("Field", &canvas->transform());
    Place(*f, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}}); // the bottom-right corner
    f->AddComponent<Image>();
    auto* field = f->AddComponent<InputField>();
    engine.Frame(0.02f);

    // Press and release both arrive before a single frame, and the click must still count.
    input->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    input->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
    engine.Frame(0.02f);
    EXPECT_EQ(clicks, 1);

    // On a 1080-high screen SDL's y of 1060 is 20 up from the bottom, inside the field's 200 x 100
    // corner.
    input->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1900, 1060));
    input->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 1900, 1060));
    engine.Frame(0.02f);
    // Typed text needs a field in editing mode, so stop here if the click did not start it.
    ASSERT_TRUE(field->IsEditing());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Ada");
    input->HandleEvent(text);
    engine.Frame(0.02f);
    EXPECT_EQ(field->Text(), "Ada");
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    input->HandleEvent(enter);
    engine.Frame(0.02f);
    EXPECT_FALSE(field->IsEditing());
}

} // namespace
