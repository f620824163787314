#pragma once

struct CityObjects;
class TrafficControl;

// Layers that keep the traffic's triggers and cars away from what they never react to (each
// pair would otherwise be tested every sub-step, a trigger against every triangle of the street
// and building meshes around it): the manager's zone meets only the traffic cars and the
// waypoints; a car's brake zone (its "TriggerVolume") only the cars and the other brake zones;
// a car's combo zone only the player's car, the one thing that reacts to it; the sidewalks' zones,
// there for the player, not the traffic cars. The traffic cars have a layer of their own
// (assets/vehicle/TrafficCar.json), which the chase camera looks past.
inline constexpr int kTrafficZoneLayer = 10;
inline constexpr int kWaypointLayer = 11;
inline constexpr int kBrakeZoneLayer = 12;
inline constexpr int kTrafficCarLayer = 13;
inline constexpr int kSidewalkLayer = 14;
inline constexpr int kComboZoneLayer = 15;

// The traffic manager and its pool, from assets/scenes/Traffic.json: the manager's object with
// its waypoint zone (a kinematic trigger sphere that follows the player's car), and every pool car
// built from the traffic rig (assets/vehicle/TrafficCar.json) dressed in its model, its wheel
// colliders, chassis and zones fitted to that model, under one parent "TrafficCars"; and which of
// the layers above meet. A damaged
// file throws an AssetError naming it.
TrafficControl& AddTraffic(const CityObjects& city);
