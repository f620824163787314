#include "engine/ads/AdsService.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Nothing leaves the machine: the game only says that the service started.
class LocalAnalytics : public Analytics {
public:
    void Initialize() override { Log::Info("Analytics: started (local, nothing is sent)"); }
};

} // namespace

AdsSettings AdsSettings::Read(const std::filesystem::path& file) {
    AdsSettings s;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is the normal case and gives the defaults without a log entry.
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    // The fields go into a copy, so an exception halfway leaves the defaults whole: if the
    // provider was read as "off" and a later field throws, the result still says "local".
    AdsSettings read = s;
    try {
        Json json = Json::parse(text.str());
        if (!json.is_object()) throw AssetError(file.string() + ": expected an object");
        FieldReader r(json, file.string() + ": ");
        r.Read("provider", read.provider);
        r.Read("interstitialAdUnit", read.interstitialAdUnit);
        r.Read("rewardedAdUnit", read.rewardedAdUnit);
        r.Read("loadDelaySeconds", read.local.loadDelaySeconds);
        r.Read("failLoads", read.local.failLoads);
        r.Read("interstitialSeconds", read.local.interstitialSeconds);
        r.Read("rewardedSeconds", read.local.rewardedSeconds);
        r.Finish();
    } catch (const std::exception& e) {
        Log::Error("The ad settings are not used: ", e.what());
        return s;
    }
    return read;
}

AdsService::AdsService(Engine& engine, AdsSettings settings) : settings_(std::move(settings)), analytics_(std::make_unique<LocalAnalytics>()) {
    if (settings_.provider == "local") {
        provider_ = std::make_unique<LocalAdsProvider>(engine, settings_.local);
        return;
    }
    if (settings_.provider != "off") Log::Error("Ads: no provider named '", settings_.provider, "'; no ads are shown");
    // Reached for "off" and for unknown names alike, so provider_ is never null and Provider() can
    // return a reference.
    provider_ = std::make_unique<NoAdsProvider>(engine);
}

// Null when no engine is running, so callers must check.
AdsService* AdsService::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AdsService>() : nullptr;
}

} // namespace engine
