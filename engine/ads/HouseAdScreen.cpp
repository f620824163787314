/*
 * Plays a house ad as a component on the root of its loaded layout. Open fills in the references
 * and starts the countdown, Update runs it down and finishes the ad once, and CloseAd removes the
 * screen. The results leave through the two callbacks in Play.
 */
#include "engine/ads/HouseAdScreen.h"

#include "engine/assets/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutFile.h"

#include <cmath>

namespace engine {

HouseAdScreen* HouseAdScreen::Open(std::string_view layout, Play play) {
    LayoutFile file;
    try {
        file = LayoutFile::Load(layout);
    } catch (const AssetError& e) {
        Log::Error("The house ad cannot be shown: ", e.what());
    }
    if (!file.Root()) {
        // Reports the close even though nothing was shown, so that a caller waiting for it can
        // carry on.
        if (play.closed) play.closed();
        return nullptr;
    }
    auto* screen = file.Root()->AddComponent<HouseAdScreen>();
    screen->countdown_ = file.Get("HouseAdCountdown");
    screen->seconds_ = file.Get<Label>("HouseAdCountdownText");
    screen->progress_ = file.Get<Image>("HouseAdProgress");
    screen->close_ = file.Get("HouseAdClose");
    file.ReportMissing();
    if (GameObject* note = file.Find("HouseAdRewardNote")) note->SetActive(play.kind == Ad::Kind::Rewarded);
    screen->left_ = play.seconds;
    screen->play_ = std::move(play);
    if (screen->close_) screen->close_->SetActive(screen->play_.kind == Ad::Kind::Rewarded);
    // Sets the text and the bar before the first frame is drawn; an ad of zero seconds already
    // finishes here.
    screen->Update();
    return screen;
}

void HouseAdScreen::Update() {
    left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime());
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only at the end.
    if (seconds_) seconds_->text = std::to_string(static_cast<int>(std::ceil(left_)));
    if (progress_) progress_->fillAmount = play_.seconds > 0 ? 1.0f - left_ / play_.seconds : 1.0f;
    // finished_ lets the steps below run once, so the reward is given a single time although
    // Update goes on.
    if (left_ > 0.0f || finished_) return;
    finished_ = true;
    if (countdown_) countdown_->SetActive(false);
    if (close_) close_->SetActive(true);
    if (play_.kind == Ad::Kind::Rewarded && play_.earned) play_.earned();
}

void HouseAdScreen::CloseAd() {
    // A second press on a screen already being removed must not report the close again.
    if (IsDestroyed()) return;
    Destroy(&gameObject());
    if (play_.closed) play_.closed();
}

} // namespace engine
