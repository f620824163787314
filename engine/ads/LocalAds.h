#pragma once
#include "engine/ads/Ads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// The ads that ship with the game, with no network and no outside SDK: an ad "loads" on a thread
// of its own after loadDelaySeconds (or fails to, when told), and shows a full-screen house ad
// drawn by the UI toolkit. Showing one freezes the game and silences it, as an ad on a phone
// does; whoever handles the closing puts time and sound back.
struct LocalAdsSettings {
    float loadDelaySeconds = 1.5f;
    bool failLoads = false;
    float interstitialSeconds = 5.0f; // before the close button shows
    float rewardedSeconds = 15.0f;    // to watch for the reward
    std::string layout = "HouseAd";   // the screen, a layout under ui/
};

class LocalAdsProvider : public AdsProvider {
public:
    LocalAdsProvider(Engine& engine, LocalAdsSettings settings) : engine_(engine), settings_(std::move(settings)) {}

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<Ad> CreateAd(Ad::Kind kind, const std::string& adUnitId) override;

private:
    Engine& engine_;
    LocalAdsSettings settings_;
};

class LocalAd : public Ad {
public:
    LocalAd(Engine& engine, Kind kind, std::string adUnitId, const LocalAdsSettings& settings);
    ~LocalAd() override;

    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;

private:
    LocalAdsSettings settings_;
    std::atomic<bool> loaded_{false};
    bool loading_ = false, shown_ = false;
    std::thread loader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// For players who never want ads: it starts, and its ads never load.
class NoAdsProvider : public AdsProvider {
public:
    explicit NoAdsProvider(Engine& engine) : engine_(engine) {}
    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<Ad> CreateAd(Ad::Kind kind, const std::string& adUnitId) override;

private:
    Engine& engine_;
};

} // namespace engine
