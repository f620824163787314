#pragma once
#include "game/missions/RacePoint.h"
#include "game/world/CityData.h"
#include "tools/citygen/CityParams.h"

#include <string>
#include <vector>

// What a mode asks of its point: a route of checkpoints along the roads (a loop for lap races,
// tall gates for the helicopter), a time target worked out from a pace, and start slots.
struct MissionModeNeeds {
    enum class Route { None, Road, Loop, Air } route = Route::None;
    bool timed = false;     // the target is a time: route length / pace
    bool racers = false;    // start slots for the rival racers and the player
    bool startSlot = false; // the player starts on slot 3
};
MissionModeNeeds NeedsOf(RacePoint::Mode mode);
// The mode of that enumeration name; false when there is none.
bool ModeFromName(const std::string& name, RacePoint::Mode& mode);

// A checkpoint gate: where a car crosses it, facing along the route, and its width across.
struct MissionGate {
    Pose pose;
    float width = 0.0f;
};

struct PlannedMission {
    RacePoint::Mode mode = RacePoint::Mode::Sprint;
    int raceId = 0;
    Pose point;             // the trigger volume, on the lane, facing along the road
    float pointWidth = 0.0f; // across the road's half
    std::vector<MissionGate> checkpoints;
    std::vector<Pose> slots;
    int reward = 0;
    float target = 0.0f;
    float routeLength = 0.0f; // metres, all laps
    bool trainWayClose = false; // the route crosses the railway
};

// Puts the planned points on the city's mission sites: the top-speed and speed-trap points on the
// longest straights, lap races where a block closes into a loop, the rest in the plan's order from
// the garage outwards. Routes chain roads through junctions. Fails naming the point it cannot place.
bool PlanMissions(const CityData& city, const MissionParams& params, std::uint32_t seed, std::vector<PlannedMission>& out,
                  std::string& error);
