#pragma once

struct CityObjects;
class TrafficControl;

// Layers that keep the traffic's triggers away from what they never react to (each would
// otherwise test every triangle of the street and building meshes around it every sub-step):
// the manager's zone meets only the traffic cars (kSmallThingsLayer) and the waypoints, and a
// car's brake zone (its "TriggerVolume", assets/vehicle/TrafficCar.json) only the cars and the
// other brake zones.
inline constexpr int kTrafficZoneLayer = 10;
inline constexpr int kWaypointLayer = 11;
inline constexpr int kBrakeZoneLayer = 12;

// The traffic manager and its pool, from assets/scenes/Traffic.json: the manager's object with
// its waypoint zone (a kinematic trigger sphere that follows the player's car), and every pool car
// built from the traffic rig (assets/vehicle/TrafficCar.json) dressed in its model, its wheel
// colliders, chassis and zones fitted to that model, under one parent "TrafficCars"; and which of
// the layers above meet. A damaged
// file throws an AssetError naming it.
TrafficControl& AddTraffic(const CityObjects& city);
