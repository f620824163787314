#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

// One chat thread on the phone's messages screen. Its bubbles are revealed one by one, every
// 3 seconds or at a tap anywhere, each growing open; the contact's bubbles (even positions) and
// the player's (odd) alternate. It can be held at a stopper bubble (the first-car offer).
//   Start-up: every bubble hidden.
//   Each frame, while shown: the tap or the timer reveals the next bubble; the newest bubble grows
//   toward its laid-out size and the content grows with the thread, so the newest stays in view;
//   the back button shows only once every bubble is out.
// The reveal state lives as long as the scene.
class MessagesControl : public engine::Component {
public:
    engine::Ref<engine::RectTransform> MessagePanel;
    std::vector<engine::Ref<engine::RectTransform>> MessageBoxes; // reading order
    int OpenedBox = -1;                                            // last revealed bubble
    float OpenedBoxTotalSize = 0;                                  // units: revealed heights + 20 each
    engine::Vec2 TempBoxFirstSize{0.0f};                           // laid-out size of the growing bubble
    float MessageTimer = 2;                                        // seconds since the last bubble
    bool LisaWriting = false;
    engine::Ref<engine::GameObject> MessagesBackButton;
    std::string NotificationText; // word id of the notification's preview line
    // Who writes: shown over the thread and on its notification.
    std::string ContactName;    // word id
    std::string ContactPicture; // UI picture name
    engine::Ref<engine::GameObject> StoperMessageBox;
    bool StopNewMessage = false;

    void Start() override;
    void Update() override;

    void NewMessageBox();
};
