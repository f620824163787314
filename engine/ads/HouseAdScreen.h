#pragma once
#include "engine/ads/Ads.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {

class GameObject;
class Image;
class Label;

// The local provider's full-screen ad, on the root of its layout: a countdown in real time (the
// game is frozen under it), then the reward for a rewarded ad; the close button (operation
// "CloseAd") is there from the start on a rewarded ad, so it can be left early for nothing, and
// after the countdown on an interstitial. Closing takes the screen away.
//
// The layout's elements, by name: "HouseAdCountdown" (the countdown, hidden when it ends) with
// "HouseAdCountdownText" (Label, whole seconds left) in it, "HouseAdProgress"
// (Image, filled as the ad plays), "HouseAdClose" (the close button), "HouseAdRewardNote" (shown on
// rewarded ads only).
class HouseAdScreen : public Component {
public:
    struct Play {
        Ad::Kind kind = Ad::Kind::Interstitial;
        float seconds = 5.0f;
        std::function<void()> earned, closed;
    };

    // Loads the layout over everything and starts it; null when the layout is missing or damaged
    // (logged), in which case the ad closes at once.
    static HouseAdScreen* Open(std::string_view layout, Play play);

    void Update() override;
    void CloseAd();
    // The ad has played out and shows its close button.
    bool Finished() const { return finished_; }

    CD_OPERATIONS(HouseAdScreen, {"CloseAd", &HouseAdScreen::CloseAd})

private:
    Play play_;
    float left_ = 0.0f; // seconds
    bool finished_ = false;
    Ref<GameObject> countdown_;
    Ref<Label> seconds_;
    Ref<Image> progress_;
    Ref<GameObject> close_;
};

} // namespace engine
