#include "game/ads/AdSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"

engine::Ref<AdSupport> AdSupport::instance;

void AdSupport::Awake() { engine::RegisterSingleInstance(instance, this); }

void AdSupport::WatchVideoForFreeCoin(int RewardedAmount) {
    engine::Log::Debug("SHOW REWARDED ADS  !!!");
    RewardedAdsAmount = RewardedAmount;
}

void AdSupport::FinishAndBustedPanelAds() { engine::Log::Debug("SHOW INTERSTITIAL ADS  !!!"); }
