#pragma once

struct CityObjects;
class TrafficControl;

// The traffic manager and its pool, from assets/scenes/Traffic.json: the manager's object with
// its waypoint zone (a kinematic trigger sphere that follows the player's car), and every pool car
// built from the traffic rig (assets/vehicle/TrafficCar.json) dressed in its model, its wheel
// colliders, chassis and zones fitted to that model, under one parent "TrafficCars". A damaged
// file throws an AssetError naming it.
TrafficControl& AddTraffic(const CityObjects& city);
