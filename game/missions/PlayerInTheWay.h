#pragma once

namespace engine {
class NavMeshAgent;
}

// The agents' bodies are kinematic: one driven into the player's car would shove it with no limit
// of force. So an agent whose path runs into the player's car brakes to stop short of it, or to
// keep the car's own pace along the path.
// The agent speed (m/s) to use instead of `speed` this frame.
float SpeedClearOfPlayer(const engine::NavMeshAgent& agent, float speed);
