#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class GameObject;
class NavMesh;
class LineRenderer;
class UiLine;
} // namespace engine

// The driving route from the player's car to a target, along the navigation mesh: one line on
// the road in the street view (LineMesh, following the road's height between the turns) and the
// same route on the maps (LineMeshNavigator, in map units, which are city coordinates), plus GameControl's guidance arrow turned toward the
// target. Its own object being shown is the route being on.
//   NavigationOpen(Target): shows the route toward Target (the mission's checkpoints); the route
//   is computed again from where the car is 0.1 s after opening and every 0.5 s of game time
//   after that. A car off the mesh (in the air) keeps the last line.
//   NavigationClose(): hides it, the map lines and the arrow; missions, the police and reaching
//   a map target call it, and so does start-up.
//   After each frame, outside missions, the arrow points at the target horizontally; during a
//   mission the mission point aims it.
// One instance, registered as NavigationDebugger::instance.
class NavigationDebugger : public engine::Component {
public:
    static engine::Ref<NavigationDebugger> instance;

    engine::Ref<engine::LineRenderer> LineMesh;
    std::vector<engine::Ref<engine::UiLine>> LineMeshNavigator; // the minimap's and the big map's
    engine::Ref<engine::GameObject> MissionTarget;
    engine::Vec3 ArrowTarget{0.0f};
    float LineHeight = 0.4f; // metres above the mesh, clear of the road's surface

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void NavigationOpen(engine::GameObject& Target);
    void NavigationClose();
    // The routine's step: the path from where the car is now onto both lines.
    void Route();

private:
    engine::Routine NavigationUpdate();
    // The street band's points between two corners, on the road's own height.
    void FollowRoad(const engine::NavMesh& mesh, const engine::Vec3& from, const engine::Vec3& to);

    // Made once and reused by every cycle.
    engine::WaitForSeconds FirstWait{0.1f}, SecoundWait{0.4f};
    engine::RoutineId routine_;
    std::vector<engine::Vec3> corners_, street_;
    std::vector<engine::Vec2> map_;
};
