#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The ad service. So far only the rewarded-video request exists; until the ads service is behind
// it no ad is ever loaded, so a request shows nothing and pays nothing.
class AdSupport : public engine::Component {
public:
    static engine::Ref<AdSupport> instance;

    int RewardedAdsAmount = 0;

    void Awake() override;
    void WatchVideoForFreeCoin(int RewardedAmount);
};
