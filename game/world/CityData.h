#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

// The city as content: what tools/citygen writes to assets/city/city.json and what the scene
// builder turns into objects. World metres, left-handed, Y up, +Z north, +X east. A yaw is in
// degrees about +Y: 0 faces +Z, 90 faces +X. A 2D point (glm::vec2) is (x, z) on the ground.

enum class RoadKind { Lane, Street, Avenue, Highway };

// A WaypointConnectPoint: one end of a road that meets a junction.
struct RoadEndData {
    std::string junction;              // the WaysConnector; empty when it names none
    bool twoLineWay = true;            // read only from the road's index-0 end
    float moreDistanceToCenter = 0.0f; // metres; read only from the road's index-0 end
};

// A road: its waypoints in child order. Each waypoint lies on the centre line; its forward axis
// (see RoadGeometry.h) points towards increasing indices.
struct RoadData {
    std::string name;
    RoadKind kind = RoadKind::Street;
    float width = 0.0f; // asphalt, kerb to kerb
    std::vector<glm::vec3> waypoints;
    std::optional<RoadEndData> first; // on waypoint 0
    std::optional<RoadEndData> last;  // on the last waypoint; none is a dead end
};

enum class RoadEnd { First, Last };

struct RoadEndRef {
    std::string road;
    RoadEnd end = RoadEnd::First;
};

// A WaypointConnector: the road ends that meet here.
struct JunctionData {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<RoadEndRef> connectPoints;
};

struct Pose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

struct NamedPose {
    std::string name;
    Pose pose;
};

// An upright box: centre, full size along its own x, y, z, turned by yaw.
struct BoxData {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    float yaw = 0.0f;
};

// A strip beside a road with one start point per pedestrian; its trigger zone is tagged "Sidewalk".
struct SidewalkData {
    std::string name;
    std::string road;
    float width = 0.0f;
    std::vector<glm::vec3> path;  // the strip's centre line
    std::vector<Pose> points;     // pedestrians walk along each point's forward axis and back
};

// A building standing on the ground: a rectangular footprint extruded to its height.
struct BuildingData {
    glm::vec2 center{0.0f};
    glm::vec2 size{0.0f}; // along its own x and z
    float yaw = 0.0f;
    float height = 0.0f;
    std::string style;
    int variant = 0;
};

// A street prop; breakable ones fall over when a car hits them.
struct PropData {
    std::string kind;
    Pose pose;
    bool breakable = false;
};

struct TreeData {
    glm::vec3 position{0.0f};
    float height = 0.0f;
};

// Everything inside the shore polygon below the water level is sea (tag "Sea").
struct SeaData {
    float level = 0.0f;
    std::vector<glm::vec2> shore;
};

struct ParkData {
    std::string name;
    std::vector<glm::vec2> area;
};

// The football pitch of the ball game: the goal trigger is the object named "GoalCollider".
struct PitchData {
    Pose center;
    glm::vec2 size{0.0f}; // width (x) and length (z)
    std::vector<BoxData> goals;
    BoxData goalTrigger;
    glm::vec3 ball{0.0f};
};

struct RailwayData {
    std::vector<glm::vec3> track; // centre line
    float width = 0.0f;           // of the track bed
    std::vector<Pose> crossings;  // level crossings; yaw is the track's direction there
    std::vector<BoxData> trainWay; // the blocking train-way collider, as boxes
};

// An overpass: the deck carries `road` over whatever lies below; the ramps are the solid
// embankments under the road where it climbs, each box's top at or below the road.
struct BridgeData {
    std::string name;
    std::string road;
    std::vector<BoxData> deck;
    std::vector<BoxData> pillars;
    std::vector<BoxData> ramps;
};

struct GarageData {
    Pose point;      // the GaragePoint: in front of the door, facing it
    BoxData trigger; // tagged "Garage"
};

// The big map's picture: one image covering [corner, corner + size] on the ground, north up.
struct MapImageData {
    std::string image;
    float pixelsPerMetre = 1.0f;
    glm::vec2 corner{0.0f};
    glm::vec2 size{0.0f};
};

// The wall along the land edges of the city that keeps cars in; the sea closes the rest.
struct BoundaryData {
    std::vector<BoxData> walls;
};

struct CityData {
    int version = 0;
    glm::vec2 boundsMin{0.0f};
    glm::vec2 boundsMax{0.0f};
    MapImageData map;
    std::string navMesh; // file name beside city.json
    std::vector<RoadData> roads;
    std::vector<JunctionData> junctions;
    std::vector<SidewalkData> sidewalks;
    std::vector<BuildingData> buildings;
    std::vector<PropData> props;
    std::vector<TreeData> trees;
    SeaData sea;
    std::vector<ParkData> parks;
    PitchData pitch;
    RailwayData railway;
    std::vector<BridgeData> bridges;
    GarageData garage;
    BoundaryData boundary;
    std::vector<Pose> spawnPoints;
    std::vector<NamedPose> destinations;
    std::vector<NamedPose> missionSites;
};

const char* RoadKindName(RoadKind kind);
std::optional<RoadKind> RoadKindFromName(const std::string& name);
