#pragma once

namespace engine {
class GameObject;
}
class CarAndUpgrades;
class GarageController;

// The garage of the main scene: the garage canvas from the layout files assets/ui/Garage*.json,
// the controller "GarageController" with the catalogue and prices of "Garage/Catalogue", every
// reference wired by name into the canvas and the showroom (its cameras, viewpoints, smoke and
// titles), and the item buttons of the cosmetic panels: one per colour, underglow and camber
// preset of the appearance applier (the player car's CarAndUpgrades), and as many skins, wheels
// (some premium) and spoilers as "CarParts/Items" offers. Damaged content throws an AssetError;
// missing parts are logged by name.
GarageController* BuildGarage(engine::GameObject& showroom, CarAndUpgrades& car);
