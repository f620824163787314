#pragma once

struct CityObjects;
class GameControl;
class SceneParts;

// The rival racers (GameControl.RacerAi) and the companion car, from assets/scenes/Racers.json:
// each racer is its rig (assets/vehicle/RacerCar.json) on a navigation agent, dressed in its
// catalogue model; the companion is its rig (assets/vehicle/Companion.json) with the friend's and
// the offender's models, the escort frame "EscortFollowParent" and the HUD profiles
// "FriendProfile" and "OffenderProfile" from the parts, and every junction of the city to flee
// to. A damaged file throws an AssetError naming it.
void AddRacers(const CityObjects& city, GameControl& control, SceneParts& parts);
