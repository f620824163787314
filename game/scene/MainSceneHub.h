#pragma once
#include "engine/core/GameObject.h"

class GameControl;
class GameUiController;
class SceneParts;

// The hub's and the game control's scene elements, bound by name: each field takes the object
// named after it in the main scene's trees (a list field: the children of the object named after
// it, in order). Sound clips are the named sounds "Sounds/<field>".
void BindGameUi(GameUiController& ui, SceneParts& parts);
void BindGameControl(GameControl& control, SceneParts& parts);
