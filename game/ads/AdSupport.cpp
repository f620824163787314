/*
 * Keeps one interstitial and one rewarded ad ready and pays coins when a rewarded ad reports its
 * reward. Awake starts the provider, whose completion callback creates and loads both ads; a
 * request to show one does nothing while that ad is missing or still loading. When an ad closes,
 * its handler detaches from it, passes it to Retire and loads a successor. The amount to pay waits
 * in RewardedAdsAmount between the request and the reward event.
 */
#include "game/ads/AdSupport.h"

#include "engine/ads/AdsService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/GarageController.h"
#include "game/profile/ProfileKeys.h"
#include "game/ui/GameUiController.h"

engine::Ref<AdSupport> AdSupport::instance;

AdSupport::AdSupport() = default;
AdSupport::~AdSupport() = default;

void AdSupport::Awake() {
    engine::RegisterSingleInstance(instance, this);
    InitAds();
}

void AdSupport::InitAds() {
    engine::AdsService* ads = engine::AdsService::Current();
    if (!ads) return;
    interstitialID = ads->Settings().interstitialAdUnit;
    rewardedID = ads->Settings().rewardedAdUnit;
    // The callback may run after this component is gone, so it holds a Ref and tests it rather
    // than capturing this.
    engine::Ref<AdSupport> self(this);
    ads->Provider().Initialize([self] {
        if (!self) return;
        self->InitAndLoadInterstitialAds();
        self->InitAndLoadRewardedAds();
    });
    ads->Analytic().Initialize();
}

void AdSupport::InitAndLoadInterstitialAds() {
    engine::AdsService* ads = engine::AdsService::Current();
    if (!ads) return;
    interstitialAd = ads->Provider().CreateAd(engine::Ad::Kind::Interstitial, interstitialID);
    interstitialAd->Load(engine::AdRequest{});
    interstitialClosed_ = interstitialAd->OnAdClosed.Add([this] { HandleOnInterstitialClosed(); });
}

void AdSupport::InitAndLoadRewardedAds() {
    engine::AdsService* ads = engine::AdsService::Current();
    if (!ads) return;
    rewardedAd = ads->Provider().CreateAd(engine::Ad::Kind::Rewarded, rewardedID);
    rewardedAd->Load(engine::AdRequest{});
    rewardEarned_ = rewardedAd->OnUserEarnedReward.Add([this] { HandleUserEarnedReward(); });
    rewardedClosed_ = rewardedAd->OnAdClosed.Add([this] { RewardedAd_OnAdClosed(); });
}

void AdSupport::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdSupport::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

// Shows the same interstitial as the finish and busted panels; the matching close call only logs.
void AdSupport::RaceStartPanelBannerAds() {
    engine::Log::Info("SHOW BANNER ADS  !!!");
    ShowInterstitialAd();
}

void AdSupport::RaceStartPanelBannerAdsClose() { engine::Log::Info("CLOSE BANNER ADS !!!"); }

void AdSupport::FinishAndBustedPanelAds() {
    engine::Log::Info("SHOW FINISH ADS  !!!");
    ShowInterstitialAd();
}

void AdSupport::FinishAndBustedPanelAdsClose() { engine::Log::Info("CLOSE FINISH ADS !!!"); }

void AdSupport::WatchVideoForFreeCoin(int RewardedAmount) {
    engine::Log::Info("SHOW REWARDED ADS  !!!");
    // The reward event carries no amount, so it is kept here for HandleUserEarnedReward: a request
    // for 500 ends in CoinAdd(500).
    RewardedAdsAmount = RewardedAmount;
    ShowRewardedAd();
}

void AdSupport::HandleOnInterstitialClosed() {
    interstitialAd->OnAdClosed.Remove(interstitialClosed_);
    // The move leaves interstitialAd null, and it stays null if the ads service has gone by the
    // time a new ad is wanted; ShowInterstitialAd checks for that.
    Retire(std::move(interstitialAd));
    InitAndLoadInterstitialAds();
    RestoreTimeAndSound();
}

void AdSupport::HandleUserEarnedReward() {
    if (GarageController* garage = GarageController::instance.get()) {
        garage->CoinAdd(RewardedAdsAmount);
        if (garage->NotEnoughCoinPanel) garage->NotEnoughCoinPanel->SetActive(false);
    }
    // A result is doubled once.
    if (GameUiController* ui = GameUiController::instance.get()) {
        if (ui->DoubleCoinButtonUi) ui->DoubleCoinButtonUi->SetActive(false);
        ui->LastEarnedReward = 0;
        ui->RefreshCoinAndLevel(); // the city's label, as the garage's
    }
    RestoreTimeAndSound();
    LastRaceRewardedWatch = true;
}

void AdSupport::RewardedAd_OnAdClosed() {
    rewardedAd->OnUserEarnedReward.Remove(rewardEarned_);
    rewardedAd->OnAdClosed.Remove(rewardedClosed_);
    Retire(std::move(rewardedAd));
    InitAndLoadRewardedAds();
    RestoreTimeAndSound();
}

// Takes ownership of the ad and parks it in a posted task with an empty body; dropping the task
// frees the ad. The shared_ptr keeps the lambda copyable, which a captured unique_ptr would not.
void AdSupport::Retire(std::unique_ptr<engine::Ad> ad) {
    // Its closing event is still running: the ad goes at the next frame.
    gameObject().engine().PostToMainThread([old = std::shared_ptr<engine::Ad>(std::move(ad))] {});
}

void AdSupport::RestoreTimeAndSound() {
    engine::Time::SetTimeScale(1.0f);
    // A stored 0 means sound is on; with any other value the volume is left as it is, so closing
    // an ad does not undo the player's mute.
    if (engine::PlayerPrefs::GetInt(ProfileKeys::Sounds) == 0)
        if (engine::Audio* audio = engine::Audio::Current()) audio->SetVolume(1.0f);
}

