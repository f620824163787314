#pragma once
#include "engine/ads/Ads.h"
#include "engine/ads/LocalAds.h"
#include "engine/core/EngineSystem.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Which ads the game shows and for which ad units. The defaults are the house ads; a player's
// data folder may hold ads.json, e.g.
//   {"provider": "off"}
//   {"provider": "local", "interstitialAdUnit": "...", "rewardedAdUnit": "...",
//    "loadDelaySeconds": 1.5, "failLoads": false, "interstitialSeconds": 5, "rewardedSeconds": 15}
struct AdsSettings {
    std::string provider = "local"; // "local" or "off"
    std::string interstitialAdUnit = "house-interstitial";
    std::string rewardedAdUnit = "house-rewarded";
    LocalAdsSettings local;

    // The defaults with the file's values over them; a damaged file is logged, naming the file and
    // the place, and changes nothing.
    static AdsSettings Read(const std::filesystem::path& file);
};

// The running game's ads and analytics services.
class AdsService : public EngineSystem {
public:
    // An unknown provider name is logged and means no ads.
    AdsService(Engine& engine, AdsSettings settings);
    static AdsService* Current();

    AdsProvider& Provider() { return *provider_; }
    Analytics& Analytic() { return *analytics_; }
    const AdsSettings& Settings() const { return settings_; }

private:
    AdsSettings settings_;
    std::unique_ptr<AdsProvider> provider_;
    std::unique_ptr<Analytics> analytics_;
};

} // namespace engine
