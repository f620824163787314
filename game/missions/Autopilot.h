#pragma once
#include "engine/core/Math.h"
#include "game/missions/DriftDriver.h"
#include "game/missions/HelicopterPilot.h"
#include "game/missions/NearMissPass.h"
#include "game/missions/OffenderChase.h"
#include "game/missions/RacePoint.h"
#include "game/missions/RouteFollower.h"

#include <span>
#include <vector>

namespace engine {
class VehicleController;
}
struct CityData;
class RacePoint;

// Plays the running mission with the player's car, through its real inputs, along the roads:
// the checkpoints in turn (a lap race round again), drifting through the bends in the drift
// modes, flat out along the straightest roads for top speed, along the busy big roads for the
// near misses, cutting off the offender in the cop chase; the helicopter mission it flies with
// the helicopter's two sticks. It replans whenever the next checkpoint changes or the car is off
// its line (respawned, pushed away). Call PlayMission after every frame of the mission's run.
class Autopilot {
public:
    explicit Autopilot(const CityData& city) : city_(city), pilot_(city), chase_(city) {}

    void PlayMission(const RacePoint& point, engine::VehicleController& car);
    // The mission is over: thumbs off the helicopter's sticks.
    void LetGo();
    // Drives along a line (city coordinates), round again when it loops, through the checkpoint
    // gates at the `gates` points of the line; Arrived() says when it is done.
    void Follow(std::vector<engine::Vec3> line, const RouteFollower::Style& style, bool loop = false,
                std::span<const std::size_t> gates = {});
    void Drive(engine::VehicleController& car);
    bool Arrived() const { return follower_.Arrived(); }
    // Metres from the line it follows (a car pushed or turned off it has left it).
    float OffRoute() const { return follower_.OffRoute(); }
    // Forget the plan: the next PlayMission plans afresh.
    void Reset() { planned_ = kNone; }
    // A speed trap: the car set down at the far end of a straight run-up to it (from either way: it
    // spans the road), on the trap's own road where that is long enough, to come through down the
    // middle of the road at the speed that pays best and run on. Drive takes it there, and sets it down at the start again when the traffic
    // held it up too near the trap to get up to speed; false when no road leads to it.
    bool RunAtSpeedTrap(const RacePoint& point, engine::VehicleController& car);

    // The travel: the car set down at rest at a place in the city (city coordinates), facing `toward`.
    static void Travel(engine::VehicleController& car, const engine::Vec3& at, const engine::Vec3& toward);

private:
    static constexpr int kNone = -2, kFreeRoute = -1;
    // Where across the road the car drives: on its line, or past traffic cars close.
    enum class Across { Line, NearMiss };
    void Plan(const RacePoint& point, const engine::Vec3& here, float heading);
    // The car was set down on the route again (the lost-car rule) since the last call, away from
    // the line it followed.
    bool PutBack(const RacePoint& point);
    void FlyHelicopter(const RacePoint& point);
    // The roads a mode without checkpoints drives on from here, turning round where they run out.
    std::vector<engine::Vec3> FreeLine(RacePoint::Mode mode, const engine::Vec3& here, float heading) const;

    const CityData& city_;
    HelicopterPilot pilot_;
    OffenderChase chase_;
    RouteFollower follower_;
    RouteFollower::Style style_;
    Across across_ = Across::Line;
    NearMissPass nearMiss_;
    DriftDriver drift_;
    std::vector<engine::Vec3> runUp_; // to the speed trap being driven at, through it and on; empty otherwise
    engine::Vec3 trap_{0.0f};
    float fastest_ = 0; // km/h, on the way to the trap
    int planned_ = kNone; // the checkpoint (and lap) the line was planned for
    float sinceCheckpoint_ = 0; // seconds on the mission's lost-car clock when last played
};
