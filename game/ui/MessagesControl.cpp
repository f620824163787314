/*
 * Plays a scripted chat thread by switching on prepared bubbles one after another. Update decides
 * when the next one is due and NewMessageBox reveals it flattened to zero height; Update then
 * stretches it back over the following frames. The two share OpenedBox, the size in
 * TempBoxFirstSize and the running total that sets the height of the panel.
 */
#include "game/ui/MessagesControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameUiController.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kRevealSeconds = 3;
constexpr float kBubbleGap = 20;         // units between bubbles
constexpr float kShortThreadHeight = 892.29f; // the content's height while the thread fits
constexpr float kFitsBelow = 500;         // units of bubbles that fit without growing
constexpr float kExtraHeight = 400;       // room under the newest bubble once it grows

// A tap or click anywhere ended this frame.
bool PointerReleased() {
    const auto& events = engine::Input::pointerEvents();
    return std::any_of(events.begin(), events.end(),
                       [](const engine::PointerEvent& e) { return e.type == engine::PointerEvent::Type::Up; });
}

} // namespace

void MessagesControl::Start() {
    for (auto& box : MessageBoxes)
        if (box) box->gameObject().SetActive(false);
}

void MessagesControl::NewMessageBox() {
    const int count = static_cast<int>(MessageBoxes.size());
    if (OpenedBox >= count - 1) return;
    const int prev = OpenedBox;
    OpenedBox = prev + 1;
    // The previous bubble may still be growing, so it jumps to its full size. This has to happen
    // before TempBoxFirstSize is overwritten with the new bubble's size.
    if (prev >= 0 && MessageBoxes[prev]) MessageBoxes[prev]->SetSizeDelta(TempBoxFirstSize);
    if (engine::RectTransform* box = MessageBoxes[OpenedBox].get()) {
        box->gameObject().SetActive(true);
        TempBoxFirstSize = box->SizeDelta();
        OpenedBoxTotalSize += TempBoxFirstSize.y + kBubbleGap;
        box->SetSizeDelta(engine::Vec2(TempBoxFirstSize.x, 0.0f));
    }
    MessageTimer = 0;
    // The flag starts false, so the first bubble makes it true and plays TextRecive; the next
    // plays TextSend.
    LisaWriting = !LisaWriting;
    GameUiController* ui = GameUiController::instance.get();
    if (ui && ui->PhoneMessagesTextBoxYou) ui->PhoneMessagesTextBoxYou->SetActive(LisaWriting);
    if (ui && ui->PhoneMessagesTextBoxLisa) ui->PhoneMessagesTextBoxLisa->SetActive(!LisaWriting);
    // Only Update looks at StopNewMessage, so the stopper bubble still finishes growing while no
    // further one is revealed.
    if (StoperMessageBox && MessageBoxes[OpenedBox] && StoperMessageBox.get() == &MessageBoxes[OpenedBox]->gameObject())
        StopNewMessage = true;
    if (ui && ui->GameMainAudioSources) {
        const std::shared_ptr<engine::AudioClip>& clip = LisaWriting ? ui->TextRecive : ui->TextSend;
        if (clip) ui->GameMainAudioSources->PlayOneShot(clip);
    }
}

void MessagesControl::Update() {
    const float dt = engine::Time::deltaTime();
    if (!StopNewMessage) {
        if (PointerReleased()) NewMessageBox();
        // A tap has just set the timer to zero, so tap and timer don't both reveal a bubble in an
        // ordinary frame. The timer starts at 2, which brings the first bubble after about one
        // second.
        MessageTimer += dt;
        if (MessageTimer > kRevealSeconds) NewMessageBox();
    }
    const int count = static_cast<int>(MessageBoxes.size());
    if (OpenedBox >= 0 && MessageBoxes[OpenedBox]) {
        engine::RectTransform& box = *MessageBoxes[OpenedBox];
        // Easing only approaches the full height, so growth ends within one unit of it; otherwise
        // the layout would be rebuilt for many more frames.
        if (box.SizeDelta().y < TempBoxFirstSize.y - 1) {
            const engine::Vec2 size = box.SizeDelta();
            // Covers a share of the remaining distance, a fifth at 0.02 s; the clamp keeps a long
            // frame from overshooting.
            box.SetSizeDelta(size + (TempBoxFirstSize - size) * std::clamp(10 * dt, 0.0f, 1.0f));
            // Hidden and shown again: the layout around it is rebuilt.
            box.gameObject().SetActive(false);
            box.gameObject().SetActive(true);
            if (MessagePanel) {
                // Three bubbles of 150 units total 510 with their gaps, giving 910; two total 340
                // and keep the fixed height.
                const float height = OpenedBoxTotalSize > kFitsBelow ? OpenedBoxTotalSize + kExtraHeight : kShortThreadHeight;
                MessagePanel->SetSizeDelta(engine::Vec2(MessagePanel->SizeDelta().x, height));
                MessagePanel->SetAnchoredPosition(engine::Vec2(MessagePanel->AnchoredPosition().x, height));
            }
        }
    }
    // With no bubbles at all, -1 equals 0 - 1 and the button shows at once.
    if (MessagesBackButton) MessagesBackButton->SetActive(OpenedBox == count - 1);
}
