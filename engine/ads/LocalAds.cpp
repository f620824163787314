/*
 * Provides the local ads and the provider that shows none. A LocalAd goes one way: Load starts a
 * thread that waits out the delay and marks the ad loaded, Show uses that up and opens the house
 * ad screen, and the screen's callbacks come back as the ad's events. Each object loads and shows
 * at most once, so the next ad needs a new one.
 */
#include "engine/ads/LocalAds.h"

#include "engine/ads/HouseAdScreen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

void LocalAdsProvider::Initialize(std::function<void()> onComplete) { engine_.PostToMainThread(std::move(onComplete)); }

std::unique_ptr<Ad> LocalAdsProvider::CreateAd(Ad::Kind kind, const std::string& adUnitId) {
    return std::make_unique<LocalAd>(engine_, kind, adUnitId, settings_);
}

LocalAd::LocalAd(Engine& engine, Kind kind, std::string adUnitId, const LocalAdsSettings& settings)
    : Ad(engine, kind, std::move(adUnitId)), settings_(settings) {}

LocalAd::~LocalAd() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the loader cannot miss it between testing the flag and going to
        // sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread uses this object's members and Raise, so it must end before they are destroyed.
    if (loader_.joinable()) loader_.join();
}

void LocalAd::Load(const AdRequest&) {
    // loading_ is never reset, so a second call does nothing, even after a failed load. It also
    // keeps loader_ from being assigned over a running thread, which would end the program.
    if (loading_ || shown_) return;
    loading_ = true;
    loader_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        auto delay = std::chrono::duration<float>(settings_.loadDelaySeconds);
        // True means the ad is being destroyed, so the thread leaves without an event; false means
        // the delay has passed.
        if (wake_.wait_for(lock, delay, [this] { return stopping_; })) return;
        if (settings_.failLoads) {
            Raise(&Ad::OnAdFailedToLoad);
            return;
        }
        // Set before the event is raised, so a handler that asks IsLoaded gets true.
        loaded_ = true;
        Raise(&Ad::OnAdLoaded);
    });
}

void LocalAd::Show() {
    if (!loaded_ || shown_) return;
    shown_ = true;
    loaded_ = false;
    Time::SetTimeScale(0.0f);
    if (Audio* audio = Audio::Current()) audio->SetVolume(0.0f);
    HouseAdScreen::Play play;
    play.kind = kind();
    play.seconds = kind() == Kind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    // These callables do not need the ad to live on, so the screen may outlast it.
    play.earned = Raiser(&Ad::OnUserEarnedReward);
    play.closed = Raiser(&Ad::OnAdClosed);
    HouseAdScreen::Open(settings_.layout, std::move(play));
}

void NoAdsProvider::Initialize(std::function<void()> onComplete) { engine_.PostToMainThread(std::move(onComplete)); }

namespace {
// Raises no events at all, not even a failed load, so nothing may wait for one.
class NeverLoadedAd : public Ad {
public:
    using Ad::Ad;
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};
} // namespace

std::unique_ptr<Ad> NoAdsProvider::CreateAd(Ad::Kind kind, const std::string& adUnitId) {
    return std::make_unique<NeverLoadedAd>(engine_, kind, adUnitId);
}

} // namespace engine
