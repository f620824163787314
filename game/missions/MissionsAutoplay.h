#pragma once
#include "engine/core/Ref.h"
#include "game/missions/Autopilot.h"
#include "game/missions/PursuitAutoplay.h"
#include "game/missions/PursuitFlee.h"
#include "game/world/CityData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
class RacePoint;

// --autoplay missions: once the city is up (the first-run introduction put away), it visits the
// mission points in turn by their RaceId: travels near each, drives into its trigger and stands
// still to accept, presses ready and continue as a player would (once their countdown overlays
// let taps through and no ad holds the game), and lets the autopilot play. A speed trap is driven
// through at the speed that pays best. A pursuit the continue rule starts is fled until it ends. After the last
// point the game quits, or, given a time to run for, tours the points again until that much game
// time has passed (and then quits, in mid-tour too), logging a line per tour (wins, coins, resident memory, transforms that are not
// finite). Call AfterFrame after every frame.
class MissionsAutoplay {
public:
    struct Played {
        int raceId = 0;
        std::string mode;   // RacePoint::ModeName
        float target = 0;   // the point's TargetValue
        std::string result; // the result panel's score line, the speed trap's word, or why it never ran
        bool won = false;
        int coins = 0; // paid for it
        // Races: the rival racers, how many crossed the finish line before the player, and so
        // the player's place (0 without rivals).
        int rivals = 0, rivalsFinished = 0, position = 0;
    };

    // only: the RaceIds to play, in this order; empty plays every point. untilSeconds: game time
    // to keep touring for (0: one tour).
    explicit MissionsAutoplay(std::vector<int> only, double untilSeconds = 0)
        : only_(std::move(only)), until_(untilSeconds) {}

    void AfterFrame(engine::Engine& engine);
    const std::vector<Played>& Missions() const { return played_; }
    // The pursuits the continue rule started along the way, as they ended.
    const std::vector<PursuitAutoplay::Pursuit>& Pursuits() const { return pursuits_; }

private:
    enum class Phase { Start, Travel, Approach, Ready, Run, Result, Pursuit };
    bool Begin(engine::Engine& engine);
    void TravelToPoint(engine::VehicleController& car);
    void Approach(engine::VehicleController& car);
    void Run(engine::VehicleController& car);
    void Continue();
    // The rivals of a race, and which have crossed its finish line so far.
    void CountRivals(const RacePoint& point);
    void Record(const std::string& result);
    void Next();
    void EndPursuit(bool busted);
    // Logs the tour just ended; true if another one starts.
    bool EndTour(engine::Engine& engine);

    std::vector<int> only_;
    double until_ = 0;
    int tour_ = 1;
    std::size_t tourStart_ = 0; // the first of played_ in this tour
    Phase phase_ = Phase::Start;
    CityData city_;
    std::unique_ptr<Autopilot> autopilot_;
    std::optional<PursuitFlee> flee_;
    std::vector<engine::Ref<RacePoint>> points_;
    std::size_t index_ = 0;
    bool detour_ = false; // the point played was not the one driven to, which is still to come
    float seconds_ = 0; // in the current phase
    int winsBefore_ = 0;
    Played current_;
    std::vector<Played> played_;
    int coinsBeforePursuit_ = 0;
    std::vector<PursuitAutoplay::Pursuit> pursuits_;
};
