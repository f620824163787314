/*
 * Keeps the handlers of ad events and brings events from any thread to the main thread: Raiser
 * makes a callable that posts the event's Run to the engine's queue.
 */
#include "engine/ads/Ads.h"

#include "engine/core/Engine.h"

namespace engine {

int AdEvent::Add(Handler handler) {
    handlers_.emplace(next_, std::move(handler));
    return next_++;
}

void AdEvent::Remove(int id) { handlers_.erase(id); }

void AdEvent::Run() const {
    auto copy = handlers_; // a handler may unsubscribe
    // Runs from the copy, so a handler removed by an earlier one in this pass is still called this
    // time.
    for (auto& [id, handler] : copy) handler();
}

Ad::Ad(Engine& engine, Kind kind, std::string adUnitId)
    : engine_(engine), kind_(kind), adUnitId_(std::move(adUnitId)), alive_(std::make_shared<Ad*>(this)) {}

Ad::~Ad() = default;

std::function<void()> Ad::Raiser(AdEvent Ad::*event) const {
    std::weak_ptr<Ad*> alive = alive_;
    Engine* engine = &engine_;
    return [engine, alive, event] {
        engine->PostToMainThread([alive, event] {
            // The ad is looked up when the posted call runs, not when it is posted, so an ad
            // destroyed in between gets no call.
            if (auto ad = alive.lock()) ((**ad).*event).Run();
        });
    };
}

} // namespace engine
