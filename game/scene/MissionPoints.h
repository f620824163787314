#pragma once

class SceneParts;
namespace engine {
class GameObject;
}

// The city's mission points (city/missions.json, written by citygen): the container
// "RacePointParent" with every point, its checkpoints and start slots. Each point gets its icon on
// the minimap ("MiniMapRacePoints") and on the big map ("BigMapRacePoints"), copies of
// Missions/MiniMapIcon and Missions/BigMapIcon (which shows the mode's icon); the points place
// them at start-up. Adds the container to `parts` and returns it.
engine::GameObject* AddMissionPoints(SceneParts& parts);
