#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The ad service. Until the ads service is behind it no ad is ever loaded: a rewarded request
// shows nothing and pays nothing, an interstitial request is only logged.
class AdSupport : public engine::Component {
public:
    static engine::Ref<AdSupport> instance;

    int RewardedAdsAmount = 0;
    // A rewarded ad paid out since the last result panel was continued.
    bool LastRaceRewardedWatch = false;

    void Awake() override;
    void WatchVideoForFreeCoin(int RewardedAmount);
    // The interstitial after a mission result or a bust.
    void FinishAndBustedPanelAds();
};
