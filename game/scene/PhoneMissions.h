#pragma once

namespace engine {
class GameObject;
}

// The phone's mission list and its map's pins for the mission points under points, in their
// order, replacing what they showed: each point gets a copy of the phone's hidden entry
// "MissionButton" in "MissionList" ("Mission 1", "Mission 2", ...) and of its hidden map pin
// "PhoneMissionPin" at the point's place, with the point's mode icon ("Mission Pin 1", ...).
void AddPhoneMissions(engine::GameObject& phone, engine::GameObject* points);
