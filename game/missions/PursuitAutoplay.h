#pragma once
#include "game/missions/PursuitFlee.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// --autoplay pursuit: as soon as the city is up, one pursuit starts and the fleeing autopilot
// plays it out; a busted run continues from the result panel. Then the game quits. Call
// AfterFrame after every frame.
class PursuitAutoplay {
public:
    struct Pursuit {
        std::string outcome; // "escaped" or "busted"
        float seconds = 0;
        int coins = 0; // the coin total's change over it: the reward and any drift paid meanwhile
    };

    void AfterFrame(engine::Engine& engine);
    const std::vector<Pursuit>& Pursuits() const { return pursuits_; }

private:
    std::optional<PursuitFlee> driver_;
    float seconds_ = 0;
    int coinsBefore_ = 0; // the total when it started
    bool done_ = false;
    std::vector<Pursuit> pursuits_;
};
