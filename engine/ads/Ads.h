#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;

// The ads SDK as the game sees it, shaped like a mobile one: initialise with a completion
// callback, create an interstitial or a rewarded ad for an ad unit, load it with a request, ask
// whether it has loaded, show it, and subscribe to its events. A real SDK on a phone build and the
// local house-ad provider both sit behind it.
//
// Whatever thread a provider works on, the events reach their handlers on the engine's main
// thread: Raise hands them to the engine's main-thread queue.

// A request with no targeting and no extras.
struct AdRequest {};

// One event of an ad. Handlers are removed by the number Add gave them.
class AdEvent {
public:
    using Handler = std::function<void()>;
    int Add(Handler handler);
    void Remove(int id);
    bool Empty() const { return handlers_.empty(); }
    void Run() const;

private:
    std::map<int, Handler> handlers_;
    int next_ = 1;
};

class Ad {
public:
    enum class Kind { Interstitial, Rewarded };

    Ad(Engine& engine, Kind kind, std::string adUnitId);
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    Kind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }

    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdClosed, OnUserEarnedReward;

protected:
    // Safe from any thread; the handlers run on the main thread at the next frame, and not at all
    // once this ad is gone.
    void Raise(AdEvent Ad::*event) { Raiser(event)(); }
    // The same as a callable that may outlive the ad (it then does nothing).
    std::function<void()> Raiser(AdEvent Ad::*event) const;

private:
    Engine& engine_;
    Kind kind_;
    std::string adUnitId_;
    std::shared_ptr<Ad*> alive_; // posted events hold it weakly
};

class AdsProvider {
public:
    virtual ~AdsProvider() = default;
    // onComplete runs on the main thread once the SDK is ready; its status is not reported.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<Ad> CreateAd(Ad::Kind kind, const std::string& adUnitId) = 0;
};

// The analytics service: the game only starts it.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;
};

} // namespace engine
