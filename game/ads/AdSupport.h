#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Ad;
}

// The game's ad service. At creation it starts the ads SDK and the analytics service; once the SDK
// is up it keeps one interstitial and one rewarded ad loaded, each replaced by a fresh one when it
// closes. Interstitials show when a mission's ready panel opens and when the player continues from
// most result panels; the rewarded video pays RewardedAdsAmount coins when watched (2000 from the
// garage, a mission's payout once more from the result panel). After any ad the game runs again,
// and is heard again when sounds are on. An ad that has not loaded is silently not shown; a load
// that fails leaves its kind unavailable until the scene is loaded again.
//
// The SDK is the engine's AdsService (the local house ads, or none); without it nothing loads.
// Its events are handled on the main thread.
class AdSupport : public engine::Component {
public:
    static engine::Ref<AdSupport> instance;

    std::string interstitialID, rewardedID; // ad units, from the ad settings
    std::unique_ptr<engine::Ad> interstitialAd, rewardedAd;
    int RewardedAdsAmount = 0; // coins
    bool LastRaceRewardedWatch = false;

    AdSupport();
    ~AdSupport() override;

    void Awake() override;
    void InitAds();
    void InitAndLoadInterstitialAds();
    void InitAndLoadRewardedAds();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void RaceStartPanelBannerAds();
    void RaceStartPanelBannerAdsClose();
    void FinishAndBustedPanelAds();
    void FinishAndBustedPanelAdsClose();
    void WatchVideoForFreeCoin(int RewardedAmount);
    void HandleOnInterstitialClosed();
    void HandleUserEarnedReward();
    void RewardedAd_OnAdClosed();

private:
    void Retire(std::unique_ptr<engine::Ad> ad);
    void RestoreTimeAndSound();

    int interstitialClosed_ = 0, rewardEarned_ = 0, rewardedClosed_ = 0; // handler ids
};
