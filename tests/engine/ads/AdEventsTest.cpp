// An ad's events reach their handlers on the main thread, whatever thread raised them, and not at
// all once the ad or the handler is gone.
#include "engine/ads/Ads.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;

namespace {

// An ad whose SDK answers from a thread of its own.
class ThreadedAd : public Ad {
public:
    using Ad::Ad;
    void Load(const AdRequest&) override {
        std::thread([this] { Raise(&Ad::OnAdLoaded); }).join();
    }
    bool IsLoaded() const override { return true; }
    void Show() override {}
};

} // namespace

TEST(AdEvents, RaisedOnAnotherThreadTheyRunOnTheMainThreadAtTheNextFrame) {
    Engine engine;
    auto ad = std::make_unique<ThreadedAd>(engine, Ad::Kind::Interstitial, "unit");
    std::vector<std::thread::id> ranOn;
    int id = ad->OnAdLoaded.Add([&] { ranOn.push_back(std::this_thread::get_id()); });
    ad->Load(AdRequest{});
    EXPECT_TRUE(ranOn.empty()) << "not on the raising thread";
    engine.Frame(0.02f);
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());

    ad->OnAdLoaded.Remove(id);
    ad->Load(AdRequest{});
    engine.Frame(0.02f);
    EXPECT_EQ(ranOn.size(), 1u) << "an unsubscribed handler is not called";

    ad->OnAdLoaded.Add([&] { ranOn.push_back(std::this_thread::get_id()); });
    ad->Load(AdRequest{});
    ad.reset();
    engine.Frame(0.02f);
    EXPECT_EQ(ranOn.size(), 1u) << "events of an ad that is gone are dropped";
}
