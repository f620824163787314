// The run phase of a mission: the mode rules, the checkpoint chain, the lost-car respawn, the
// arrow, and the hold on the car at the start and after the finish.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RacePointShared.h"
#include "game/ui/GameUiController.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarAssistant.h"

#include <cmath>

using namespace racepoint;

namespace {

// Compared with the raw CarSpeed() value. The panel multiplies speed by 1.34 for km/h, so a change
// here also needs the fixed "320 km/h" texts in ModeRule changed.
constexpr float kTopSpeed = 238;       // shown as 320 km/h
constexpr float kLostAfter = 12;       // seconds without a checkpoint
// Counts as a failure because FinishedRace asks for LeftTime < TargetValue, so it must stay above
// the targets set in the scene. RacePointFinish.cpp holds its own copy and tests it by equality,
// so the two must match.
constexpr float kCancelled = 10000;    // result value of a cancelled mission
// The same trick for TimeLeft and PassNear: it fails the mission as long as the target is 2000 or
// less.
constexpr float kTimeRanOut = 2000;

std::string Clock(float v) { return engine::FormatClock(v); }
std::string Nearest(float v) { return engine::FormatNearest(v); }
std::string Plain(float v) { return engine::FormatPlain(v); }

// Whole points banked so far, or 0 without a car. The drift still in progress (DriftScore times
// DriftMultiplier) is left out; FinishedRace adds it for Mode::Drift.
float DriftScore() {
    CarAssistant* car = CarAssistant::instance.get();
    return car ? std::nearbyint(car->DriftTotalScore) : 0.0f;
}

struct Info {
    GameUiController* ui;
    // All three lines are written on each call, so an empty string clears what an earlier frame or
    // mode left there.
    void Lines(const std::string& top, const std::string& mid, const std::string& bottom) const {
        if (!ui) return;
        SetText(ui->RaceInfoTop, top);
        SetText(ui->RaceInfoMid, mid);
        SetText(ui->RaceInfoBottom, bottom);
    }
    // Despite its name the slider is shared: drift points, remaining time, speed and catch damage
    // all go through it.
    void Progress(float v) const {
        if (ui && ui->DriftCompleteSlider) ui->DriftCompleteSlider->SetValue(v);
    }
    // Fills the result panel's line while the mission still runs, so the last values are already
    // there when FinishedRace opens the panel.
    void Score(const std::string& line) const {
        if (ui) SetText(ui->FinalMissionScoreText, line);
    }
};

} // namespace

// One frame of a running mission. The mode rule goes first because it may end the mission; the
// lost-car timer and the cancel button are handled after that.
void RacePoint::RunPhase(float dt) {
    GameUiController* ui = GameUiController::instance.get();
    GameControl* control = GameControl::instance.get();
    if (control) Show(control->ArrowNavigator.get(), true);
    if (ui) {
        SetText(ui->RaceCountdownText, "");
        SetText(ui->RaceCountdownTextNew, "");
        Show(ui->RaceInfoPanel.get(), true);
    }
    ModeRule(dt);
    // ModeRule may have called FinishedRace just now. Going on could let a cancel in the same
    // frame finish the mission a second time and count it twice.
    if (FinishRace) return;
    if (RespawnsOnRoute()) {
        // The timer returns to 0 when a checkpoint is passed or a respawn succeeds. A respawn that
        // gives up early leaves it above the limit, so the next frame tries again. A negative
        // value matches neither branch and stays stopped.
        if (LastCheckpointContactTimer > kLostAfter && !CheckPoints.empty()) RespawnToCheckpoint();
        else if (LastCheckpointContactTimer >= 0) LastCheckpointContactTimer += dt;
    }
    if (ui && ui->CancelMission) {
        LastCheckpointContactTimer = -1;
        // Must be set before FinishedRace, which judges the mission by LeftTime. FinishedRace also
        // reads ui->CancelMission to pay nothing, then clears it.
        LeftTime = kCancelled;
        FinishedRace();
        SetText(ui->FinalMissionScoreText, Word("MISSION CANCELED"));
    }
}

// Brings each scored mode down to one test, LeftTime < TargetValue, which FinishedRace applies.
// Depending on the mode, LeftTime holds elapsed time, time left, speed or a mirrored score.
// FinishedRace resets it to 0, so a case must not use it as a result after that call.
void RacePoint::ModeRule(float dt) {
    GameControl* control = GameControl::instance.get();
    const Info info{GameUiController::instance.get()};
    // RunPhase shows the arrow before calling ModeRule, so modes without a route have to hide it
    // again each frame.
    auto hideArrow = [control] {
        if (control) Show(control->ArrowNavigator.get(), false);
    };
    const std::string target = Word("TARGET") + ": ";
    switch (RacePointMode) {
    case Mode::Sprint:
    case Mode::Circuit:
    case Mode::Truck:
    case Mode::Limousine:
    case Mode::MotorcycleTransport:
    case Mode::Helicopter:
        // Elapsed time, compared with the target at the finish. Passing the target does not stop
        // the run here; the last checkpoint ends it, and a late arrival then fails.
        LeftTime += dt;
        info.Lines(Word("TARGET") + std::string(13, ' ') + Word("NOW"), Clock(TargetValue) + " - " + Clock(LeftTime),
                   RacePointMode == Mode::Circuit ? Word("LAPS") + " " + std::to_string(CircuitLapCount + 1) + "/3" : "");
        info.Score(target + Clock(TargetValue) + ", " + Word("YOUR TIME SCORE") + ": " + Clock(LeftTime));
        break;
    case Mode::Drift: {
        // Mirrors the score around the target so that more points give a smaller value. With a
        // target of 1000 and 1300 points, LeftTime is 700 and passes; the next line turns it back
        // into 1300 for display.
        LeftTime = 2 * TargetValue - DriftScore();
        const float score = 2 * TargetValue - LeftTime;
        info.Lines(Word("DRIFT SCORE"), Plain(score) + " / " + Plain(TargetValue), "");
        info.Progress(score);
        info.Score(target + Plain(TargetValue) + ", " + Word("YOUR DRIFT SCORE") + ": " + Plain(score));
        break;
    }
    case Mode::TimeLeft:
        LeftTime -= dt;
        info.Lines(Word("TIMER"), Nearest(LeftTime) + " / " + Nearest(TargetValue), "");
        info.Progress(LeftTime);
        info.Score(Word("YOUR REMAINING TIME") + ": " + Nearest(LeftTime));
        if (LeftTime < 0) {
            LeftTime = kTimeRanOut;
            FinishedRace();
        }
        break;
    case Mode::PassNear:
        LeftTime -= dt;
        hideArrow();
        info.Lines(Word("TIMER"), Clock(LeftTime),
                   Word("PASSED") + " " + std::to_string(PassedCarCount) + "/" + Plain(TargetValue));
        if (control) PassedCarCount = control->TotalPassedCar;
        info.Score(target + Plain(TargetValue) + ", " + Word("YOUR PASSED CAR") + ": " + std::to_string(PassedCarCount));
        if (LeftTime < 0) {
            LeftTime = kTimeRanOut;
            FinishedRace();
        }
        // The FinishRace test keeps a timeout in this same frame from being followed by a second
        // finish. Time therefore wins over a target reached on the last frame.
        if (!FinishRace && TargetValue <= static_cast<float>(PassedCarCount)) {
            LeftTime = 0;
            FinishedRace();
        }
        break;
    case Mode::Speed: {
        const float speed = CarSpeed();
        SupporterLeftTimer -= dt;
        LeftTime = speed;
        info.Lines(Word("SPEED TIMER"), Clock(SupporterLeftTimer),
                   Word("TARGET") + ": 320 km/h - " + Nearest(speed * 1.34f) + " km/h");
        info.Progress(speed);
        info.Score(Word("YOUR MAX SPEED") + ": 320 km/h");
        hideArrow();
        // Speed is tested before the timer, so reaching it on the last frame still wins. The 0
        // makes the result pass for a positive target.
        if (LeftTime >= kTopSpeed) {
            LeftTime = 0;
            FinishedRace();
        } else if (SupporterLeftTimer <= 0) {
            FinishedRace();
        }
        break;
    }
    case Mode::DriftFree: {
        SupporterLeftTimer -= dt;
        LeftTime = 2 * TargetValue - DriftScore();
        const float score = 2 * TargetValue - LeftTime;
        info.Lines(Word("DRIFT TIMER"), Clock(SupporterLeftTimer), Plain(score) + " / " + Plain(TargetValue));
        info.Progress(score);
        const std::string line = target + Plain(TargetValue) + ", " + Word("YOUR DRIFT SCORE") + ": " + Plain(score);
        info.Score(line);
        hideArrow();
        // Strictly more than the target is needed, in line with FinishedRace: at exactly 1000 of
        // 1000, LeftTime is 1000 and does not pass.
        if (TargetValue < score) {
            FinishedRace();
        } else if (SupporterLeftTimer < 0) {
            LastCheckpointContactTimer = -1;
            // Only the value is borrowed from cancelling. Without ui->CancelMission set,
            // FinishedRace still pays the failure share.
            LeftTime = kCancelled;
            FinishedRace();
            info.Score(line);
        }
        break;
    }
    case Mode::CopChase: {
        if (LeftTime <= 0) {
            // Out of time with the offender free: a result no target passes, since the time left
            // at a catch must pass them all.
            LeftTime = kCancelled;
            FinishedRace();
            break;
        }
        LeftTime -= dt;
        // The time left stays in LeftTime as the result. Damage added at the end of a frame is
        // noticed in the next one, after the time check.
        if (CatchScore >= 100) {
            CatchScore = 100;
            info.Score(Word("OFFENDER'S DAMAGE") + " 100/100");
            FinishedRace();
            break;
        }
        info.Lines(Word("TIMER"), Nearest(LeftTime) + " sec", Word("DAMAGE") + " 100/" + Nearest(CatchScore));
        info.Progress(CatchScore);
        info.Score(Word("OFFENDER'S DAMAGE") + " 100/" + Nearest(CatchScore));
        if (GameUiController* ui = info.ui; ui && ui->PoliceLight) {
            // A triangle wave with a period of one second: alpha is 0 at 0 s, 0.5 at 0.25 s, 1 at
            // 0.5 s and back to 0 at 1 s.
            const float r = std::fmod(2 * engine::Time::time(), 2.0f);
            ui->PoliceLight->alpha = 1 - std::abs(r - 1);
        }
        // Damage grows by 4 per second while catching, so a full catch takes 25 seconds in total
        // and the helicopter appears after about 10. Nothing is lost here when contact breaks.
        if (AiPlayerControl* offender = AiPlayerControl::instance.get(); offender && offender->isCatching) CatchScore += 4 * dt;
        if (CatchScore > 40 && control) Show(control->Helicopter.get(), true);
        break;
    }
    // No rule per frame; RunPhase still handles the cancel button for these modes.
    case Mode::Radar:
    case Mode::MotorcycleStunt:
    case Mode::CopHelicopter:
        break;
    }
}

// Moves the chain on by one: the passed trigger goes off, then the next one goes on, a new lap
// begins or the mission ends.
void RacePoint::NextCheckpoint() {
    // A finished route has no next checkpoint; a late crossing must not end it twice.
    if (FinishRace) return;
    const int count = static_cast<int>(CheckPoints.size());
    GameControl* control = GameControl::instance.get();
    SetCheckpointCollider(CurrentCheckPoint, false);
    ++CurrentCheckPoint;
    ++TotalPassedCheckpoint;
    LastCheckpointContactTimer = 0;
    if (CurrentCheckPoint < count) {
        SetCheckpointCollider(CurrentCheckPoint, true);
        if (RacePointMode == Mode::TimeLeft) {
            // The bonus is added to what is left and the sum becomes the new target and full bar:
            // 8 s left plus a bonus of 15 gives 23 for both.
            LeftTime += TempTargetForTimeLeft;
            TargetValue = LeftTime;
            if (GameUiController* ui = GameUiController::instance.get(); ui && ui->DriftCompleteSlider)
                ui->DriftCompleteSlider->maxValue = LeftTime;
        }
        // The index has already moved on. With 10 checkpoints, count / 3 is 3, so a sprint
        // qualifies once checkpoint index 4 is next; a circuit qualifies on its third lap.
        const bool chased = (RacePointMode == Mode::Sprint && CurrentCheckPoint > count / 3) ||
                            (RacePointMode == Mode::Circuit && CircuitLapCount >= 2);
        if (control && control->LastPoliceTimer > 220 && chased) Show(control->Helicopter.get(), true);
        const bool finalStretch = RacePointMode == Mode::Sprint || (RacePointMode == Mode::Circuit && CircuitLapCount >= 2);
        // Inside this branch the index is below count, so this holds only when the last checkpoint
        // is next.
        if (control && finalStretch && CurrentCheckPoint > count - 2)
            for (const auto& racer : control->RacerAi)
                if (racer) racer->LoseWinFactor = 1;
    } else if (RacePointMode == Mode::TimeLeft) {
        // Arriving with time to spare must pass: 5 s left becomes -5, which is below a positive
        // target.
        LeftTime = -LeftTime;
        FinishedRace();
    } else if (RacePointMode == Mode::Circuit && ++CircuitLapCount < 3) {
        // The condition above has already counted the lap. Laps one and two restart the chain; the
        // third makes the count 3 and falls through to the finish.
        CurrentCheckPoint = 0;
        SetCheckpointCollider(0, true);
    } else {
        // The index stays at count, so the navigation step below opens nothing and the route
        // closed by FinishedRace stays closed.
        FinishedRace();
    }
    if (GameUiController* ui = GameUiController::instance.get()) {
        if (ui->FlashEffect) ui->FlashEffect->alpha = 0.2f;
        Play(ui->CheckpointEnterSound);
    }
    UseFlashFx = true;
    // The route looks one checkpoint past the one the arrow shows; the last one's route stays.
    if (const int next = CurrentCheckPoint + 1; next < count && CheckPoints[next] && NavigationDebugger::instance)
        NavigationDebugger::instance->NavigationOpen(*CheckPoints[next]);
}

void RacePoint::RespawnToCheckpoint() {
    const int count = static_cast<int>(CheckPoints.size());
    GameControl* control = GameControl::instance.get();
    // After the last checkpoint (the result showing) there is no route left to put the car on.
    if (count < 2 || CurrentCheckPoint >= count || !control) return;
    // The car needs a following checkpoint to face. Of 5, index 2 places it at 2 facing 3; the
    // last, index 4, places it at 3 facing 4. This is why fewer than two are refused.
    const int at = CurrentCheckPoint + 1 < count ? CurrentCheckPoint : CurrentCheckPoint - 1;
    if (!CheckPoints[at] || !CheckPoints[at + 1]) return;
    control->SpawnPlayer(CheckPoints[at]->transform());
    engine::Vec3 ahead = CheckPoints[at + 1]->transform().Position();
    // Using its own height keeps the look direction level, so a higher or lower checkpoint does
    // not pitch it.
    ahead.y = control->transform().Position().y;
    control->transform().LookAt(ahead);
    LastCheckpointContactTimer = 0;
}

// Aims at the checkpoint's x and z but at the arrow's own height, so it turns without tilting.
// With no valid checkpoint it keeps the last ArrowTarget.
void RacePoint::AimArrow() {
    GameControl* control = GameControl::instance.get();
    if (!control || !control->ArrowNavigator) return;
    engine::Transform& arrow = control->ArrowNavigator->transform();
    const int count = static_cast<int>(CheckPoints.size());
    if (count > 0 && CurrentCheckPoint < count && CheckPoints[CurrentCheckPoint]) {
        const engine::Vec3 c = CheckPoints[CurrentCheckPoint]->transform().Position();
        ArrowTarget = engine::Vec3(c.x, arrow.Position().y, c.z);
    }
    arrow.LookAt(ArrowTarget);
}

// Overwrites the car's inputs each frame while a hold flag is set. The flags must be cleared
// elsewhere to release the car; RaceFinishContinue does so for the finish.
void RacePoint::LateUpdate() {
    CarAssistant* car = CarAssistant::instance.get();
    engine::VehicleController* v = car ? car->VehicleControl.get() : nullptr;
    if (!v) return;
    if (BrakeForFinish) {
        v->gasInput = 0;
        v->handbrakeInput = 1;
        v->steerInput = FinishSteerTimer;
        // Steering moves by one unit per second, so from the -0.5 set in FinishedRace it takes
        // about 1.5 s to reach full lock at 1.
        if (FinishSteerTimer < 1) FinishSteerTimer += engine::Time::deltaTime();
    }
    if (BrakeForStart) {
        // Gas is left untouched here, unlike at the finish. With both flags set, this steering
        // value wins.
        v->handbrakeInput = 1;
        v->steerInput = 0;
    }
}
