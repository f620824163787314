/*
 * Plays the missions unattended as a state machine stepped once per frame. A point goes through
 * travel, approach, ready, run and result, with a pursuit in between if one starts, and then the
 * next point is taken. The phases share current_, the result being built up, and seconds_, the
 * time in the phase, which is reset at each change. Results gather in played_, where tourStart_
 * marks off the current tour.
 */
#include "game/missions/MissionsAutoplay.h"

#include "engine/ads/HouseAdScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/platform/Memory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RacePointShared.h"
#include "game/missions/RoadRoute.h"
#include "game/profile/ProfileKeys.h"
#include "game/scene/CityScene.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/CityLoader.h"
#include "game/world/PoliceCarControl.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;
using Mode = RacePoint::Mode;

namespace {

constexpr float kRunUp = 80;        // metres of road before an ordinary point
constexpr float kRunUpTurn = 30;    // degrees a run-up may bend at a junction
constexpr float kApproachFor = 90;  // seconds to get into a point's trigger and be accepted
constexpr float kGiveUpAfter = 360; // seconds of a mission that has not ended: cancelled
constexpr float kReadFor = 1.5f;    // seconds on the ready panel before pressing it
constexpr float kLost = 30;         // metres off the line to a point that ask for a new one

// Used for the way to a point only; the mission itself is driven by the autopilot's PlayMission.
RouteFollower::Style ApproachStyle() {
    RouteFollower::Style style;
    style.topSpeed = 60;
    return style;
}

// An overlay that still takes taps holds the button under it.
bool Tappable(const engine::Ref<engine::Image>& overlay) { return !overlay || !overlay->raycastTarget; }

std::string Text(const engine::Ref<engine::Label>& label) { return label ? label->text : ""; }

} // namespace

// False leaves the phase at Start, so this is tried again on the next frame until the game's
// singletons and the player's car exist. A city that fails to load also asks the engine to quit.
bool MissionsAutoplay::Begin(engine::Engine& engine) {
    GameUiController* ui = GameUiController::instance.get();
    if (!ui || !GameControl::instance || !CarAssistant::instance || !CarAssistant::instance->VehicleControl) return false;
    std::string error;
    if (!LoadCity(CityFile().string(), city_, error)) {
        engine::Log::Error("autoplay: ", error);
        engine.RequestQuit();
        return false;
    }
    autopilot_ = std::make_unique<Autopilot>(city_);
    // A fresh profile opens on the introduction on the phone: read on and put the phone away.
    if (ui->PhonePanel && ui->PhonePanel->ActiveSelf()) {
        ui->PhoneMessagesBack();
        ui->PhoneCloseButton();
    }
    std::vector<RacePoint*> all;
    for (const auto& o : engine.Objects())
        if (RacePoint* p = o->IsDestroyed() ? nullptr : o->GetComponent<RacePoint>()) all.push_back(p);
    std::sort(all.begin(), all.end(), [](const RacePoint* a, const RacePoint* b) { return a->RaceId < b->RaceId; });
    // A given list keeps its own order and drops unknown ids with a warning. An id listed twice is
    // added twice, but the second is skipped on travel because it already has a result in the
    // tour.
    if (only_.empty()) {
        for (RacePoint* p : all) points_.emplace_back(p);
    } else {
        for (int id : only_) {
            auto it = std::find_if(all.begin(), all.end(), [id](const RacePoint* p) { return p->RaceId == id; });
            if (it != all.end()) points_.emplace_back(*it);
            else engine::Log::Warning("autoplay: no mission point ", id);
        }
    }
    engine::Log::Info("autoplay: ", points_.size(), " mission points to play");
    return true;
}

// Copies current_ as it stands, so the win, coins and rivals must be filled in before this is
// called.
void MissionsAutoplay::Record(const std::string& result) {
    current_.result = result;
    engine::Log::Info("autoplay: ", current_.raceId, " ", current_.mode, ": ", current_.won ? "won" : "lost", ", ",
                      current_.coins, " coins, ", result);
    if (current_.rivals > 0)
        engine::Log::Info("autoplay: ", current_.raceId, ": ", current_.rivalsFinished, " of ", current_.rivals,
                          " rivals over the finish line before the player, in place ", current_.position);
    played_.push_back(current_);
}

bool MissionsAutoplay::EndTour(engine::Engine& engine) {
    int won = 0, nonFinite = 0;
    for (std::size_t i = tourStart_; i < played_.size(); ++i) won += played_[i].won;
    for (const auto& o : engine.Objects()) {
        if (o->IsDestroyed()) continue;
        const engine::Transform& t = o->transform();
        const engine::Vec3 p = t.Position();
        const engine::Quat q = t.Rotation();
        // Summing first is enough: a NaN or infinity in one component makes the whole sum
        // non-finite, even when opposite infinities meet.
        if (!std::isfinite(p.x + p.y + p.z) || !std::isfinite(q.x + q.y + q.z + q.w)) ++nonFinite;
    }
    const long residentKb = engine::ResidentMemoryKb();
    engine::Log::Info("autoplay: tour ", tour_, " over at ", static_cast<long>(engine::Time::timeAsDouble()), " s: won ", won, " of ",
                      played_.size() - tourStart_, ", coins ", engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin), ", resident ",
                      residentKb / 1024, " MB, non-finite transforms ", nonFinite);
    // With until_ at 0 this holds at once, which gives the single tour.
    if (engine::Time::timeAsDouble() >= until_) return false;
    ++tour_;
    // Moving the mark past the old results makes the points count as unplayed again.
    tourStart_ = played_.size();
    index_ = 0;
    return true;
}

// After a detour the index stays, so the point first aimed for is travelled to again.
void MissionsAutoplay::Next() {
    if (!detour_) ++index_;
    detour_ = false;
    phase_ = Phase::Travel;
    seconds_ = 0;
}

void MissionsAutoplay::TravelToPoint(engine::VehicleController& car) {
    RacePoint* point = points_[index_].get();
    const auto tour = played_.begin() + static_cast<std::ptrdiff_t>(tourStart_);
    // Looks only at this tour's results. It also catches a point that was already played as a
    // detour on the way to another.
    const bool played = point && std::any_of(tour, played_.end(), [point](const Played& p) { return p.raceId == point->RaceId; });
    if (!point || played) {
        Next();
        return;
    }
    // Filled in before the route is looked for, so that an unreachable point is still recorded
    // under its own id and mode.
    current_ = Played{point->RaceId, RacePoint::ModeName(point->RacePointMode), point->TargetValue, "", false, 0};
    if (point->RacePointMode == Mode::Radar) {
        if (!autopilot_->RunAtSpeedTrap(*point, car)) {
            Record("unreachable");
            Next();
            return;
        }
    } else {
        // The road data is in city coordinates, while transforms are relative to the world origin,
        // hence the conversion before any route search.
        const Vec3 at = engine::WorldOrigin::ToCity(point->transform().Position());
        // Back along the road the point stands on, as straight as it goes, and from there to the point.
        const Vec3 forward = point->transform().Forward();
        // Negating the forward vector gives the heading away from the point's front: a point
        // facing +x yields -90 degrees.
        const float heading = std::atan2(-forward.x, -forward.z) * engine::Mathf::Rad2Deg;
        const std::vector<Vec3> back = roadroute::Straightest(city_, at, heading, kRunUp, false, kRunUpTurn);
        std::vector<Vec3> line = back.empty() ? std::vector<Vec3>{} : roadroute::Between(city_, back.back(), at);
        // The start pose below reads line[1], so a route needs at least two points.
        if (line.size() < 2) {
            Record("unreachable");
            Next();
            return;
        }
        Autopilot::Travel(car, back.back(), line[1]);
        autopilot_->Follow(std::move(line), ApproachStyle());
    }
    // The baseline for the win: Run compares the stored count with it once the mission is over.
    winsBefore_ = engine::PlayerPrefs::GetInt("TOTAL WIN");
    phase_ = Phase::Approach;
    seconds_ = 0;
}

void MissionsAutoplay::Approach(engine::VehicleController& car) {
    RacePoint* point = points_[index_].get();
    GameControl& control = *GameControl::instance;
    // Tested ahead of the accepted point and the timeout, because a used trap has its result
    // already and goes straight to Next without the ready or result phases.
    if (point && point->RadarUsed) {
        // What the trap paid: the coin pop-up may already show a near miss made on the same step.
        current_.coins = racepoint::RadarTierFor(point->TempSpeedForRadar, point->Reward).share;
        current_.won = point->TempSpeedForRadar > 120; // every tier above the lowest
        Record(Text(GameUiController::instance->RaceInfoBottom));
        Next();
        return;
    }
    // The car may have stopped in another point's trigger. That mission is then played and
    // recorded under its own id, and detour_ brings the car back for the intended one.
    if (RacePoint* accepted = control.CurrentRacePoint.get()) {
        if (accepted != point) {
            engine::Log::Warning("autoplay: stopped in point ", accepted->RaceId, " on the way; ", current_.raceId, " after it");
            detour_ = true;
        }
        current_ = Played{accepted->RaceId, RacePoint::ModeName(accepted->RacePointMode), accepted->TargetValue, "", false, 0};
        phase_ = Phase::Ready;
        seconds_ = 0;
        return;
    }
    // Comes after the acceptance test, so a point accepted on the very last frame still counts.
    if (seconds_ > kApproachFor || !point) {
        Record("not reached");
        Next();
        return;
    }
    // Shoved or turned off the way to the point by the traffic: the way from where the car is.
    if (point->RacePointMode != Mode::Radar && autopilot_->OffRoute() > kLost) {
        const Vec3 here = engine::WorldOrigin::ToCity(car.transform().Position());
        std::vector<Vec3> line = roadroute::Between(city_, here, engine::WorldOrigin::ToCity(point->transform().Position()));
        // If no usable route is found, the old line is kept and the search is repeated while the
        // car stays off it.
        if (line.size() >= 2) autopilot_->Follow(std::move(line), ApproachStyle());
    }
    autopilot_->Drive(car);
}

void MissionsAutoplay::CountRivals(const RacePoint& point) {
    const bool sprint = point.RacePointMode == Mode::Sprint;
    if (!sprint && point.RacePointMode != Mode::Circuit) return;
    // With 8 checkpoints a circuit racer is done at 24 passed.
    const int laps = 3 * static_cast<int>(point.CheckPoints.size()); // a lap racer's targets by the third lap's end
    int rivals = 0, finished = 0;
    for (const auto& racer : GameControl::instance->RacerAi) {
        if (!racer || !racer->gameObject().ActiveSelf()) continue;
        ++rivals;
        finished += sprint ? racer->RanOutOfRoute() : racer->AiTotalPassedCheckpoint >= laps;
    }
    current_.rivals = rivals;
    // The highest count seen is kept, so a finished rival that is later switched off does not
    // improve the player's place: 2 finished stays third place.
    current_.rivalsFinished = std::max(current_.rivalsFinished, finished);
    current_.position = 1 + current_.rivalsFinished;
}

void MissionsAutoplay::Run(engine::VehicleController& car) {
    GameUiController& ui = *GameUiController::instance;
    RacePoint* point = GameControl::instance->CurrentRacePoint.get();
    // A mission has ended when its point says so or when there is no current point any more.
    // Testing this first also keeps the point valid for the code below.
    if (!point || point->FinishRace) {
        autopilot_->LetGo();
        current_.won = engine::PlayerPrefs::GetInt("TOTAL WIN") > winsBefore_;
        current_.coins = ui.LastEarnedReward;
        Record(Text(ui.FinalMissionScoreText));
        phase_ = Phase::Result;
        seconds_ = 0;
        return;
    }
    // The CancelMission test keeps the cancellation from being repeated on later frames while it
    // is already set.
    if (seconds_ > kGiveUpAfter && !ui.CancelMission) {
        engine::Log::Warning("autoplay: ", point->RaceId, " has not ended after ", kGiveUpAfter, " s: cancelled");
        ui.CancelActiveMission();
    }
    CountRivals(*point);
    // The countdown holds the car.
    if (point->StartCountDown && point->CountDown <= -0.5f) autopilot_->PlayMission(*point, car);
}

// The button is pressed before the police are looked at, because continuing is what can start a
// pursuit. The garage is left first, and without a pursuit the next point follows.
void MissionsAutoplay::Continue() {
    GameUiController& ui = *GameUiController::instance;
    ui.RaceFinishContinueButton();
    if (ui.IsPlayerInGarage) ui.OpenGame(); // the upgrades it opened now and then
    PoliceCarControl* police = PoliceCarControl::instance.get();
    if (police && police->Active()) {
        const engine::VehicleController& car = *CarAssistant::instance->VehicleControl;
        const Vec3 forward = car.transform().Forward();
        flee_.emplace(PursuitFlee::Route(city_, engine::WorldOrigin::ToCity(car.transform().Position()),
                                         std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg));
        phase_ = Phase::Pursuit;
        seconds_ = 0;
        // Taken after the continue button, so the difference in EndPursuit covers the pursuit
        // alone.
        coinsBeforePursuit_ = engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin);
        return;
    }
    Next();
}

// Reads seconds_ as the length of the chase, so it has to run before Next resets it. The coins are
// a net change and can be negative.
void MissionsAutoplay::EndPursuit(bool busted) {
    pursuits_.push_back({busted ? "busted" : "escaped", seconds_,
                         engine::PlayerPrefs::GetInt(ProfileKeys::TotalCoin) - coinsBeforePursuit_});
}

void MissionsAutoplay::AfterFrame(engine::Engine& engine) {
    if (phase_ == Phase::Start) {
        if (Begin(engine)) phase_ = Phase::Travel;
        return;
    }
    GameUiController* ui = GameUiController::instance.get();
    CarAssistant* assistant = CarAssistant::instance.get();
    if (!ui || !assistant || !assistant->VehicleControl || !GameControl::instance) return;
    // Checked ahead of the time scale, since a held game would otherwise keep a finished tour from
    // ending.
    if (phase_ == Phase::Travel && index_ >= points_.size()) {
        if (!EndTour(engine)) engine.RequestQuit(); // an ad may still be up after the last result: nothing is left to wait for
        return;
    }
    if (until_ > 0 && engine::Time::timeAsDouble() >= until_) { // the time to run for is up, in mid-tour too
        // The time is already up, so EndTour cannot start another tour and its result is not
        // needed; the call is for the log line.
        EndTour(engine);
        engine.RequestQuit();
        return;
    }
    // An ad or the pause menu holds the game: so does the player, who closes an ad once it can.
    if (engine::Time::timeScale() == 0) {
        for (const auto& o : engine.Objects())
            if (auto* ad = o->IsDestroyed() ? nullptr : o->GetComponent<engine::HouseAdScreen>(); ad && ad->Finished()) ad->CloseAd();
        return;
    }
    engine::VehicleController& car = *assistant->VehicleControl;
    seconds_ += engine::Time::deltaTime();
    switch (phase_) {
    case Phase::Start:
        break;
    case Phase::Travel:
        TravelToPoint(car);
        break;
    case Phase::Approach:
        Approach(car);
        break;
    case Phase::Ready:
        if (seconds_ > kReadFor && ui->RaceReadyPanel && ui->RaceReadyPanel->ActiveSelf()) {
            ui->RaceReadyButton();
            // Reset before the first Run frame, so the mission does not start with what the
            // autopilot held from the approach.
            autopilot_->Reset();
            phase_ = Phase::Run;
            seconds_ = 0;
        }
        break;
    case Phase::Run:
        Run(car);
        break;
    case Phase::Result:
        // Nothing is pressed while the countdown overlay still takes taps; a missing overlay
        // counts as open.
        if (Tappable(ui->ContinueCountdownSlider)) Continue();
        break;
    case Phase::Pursuit: {
        PoliceCarControl* police = PoliceCarControl::instance.get();
        // The arrest is tested before the end of the pursuit, so a chase that is no longer active
        // but ended in an arrest is not recorded as an escape.
        if (police && police->BustedPlayer) {
            EndPursuit(true);
            ui->RaceFinishContinueButton();
            Next();
        } else if (!police || !police->Active()) {
            EndPursuit(false);
            Next();
        } else {
            // flee_ is set by Continue just before this phase is entered, so it holds a route
            // here.
            flee_->Drive(car);
        }
        break;
    }
    }
}
