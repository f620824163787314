/*
 * Steps a stored level up against a quadratic experience curve and returns it with the range of
 * the bar.
 */
#include "game/missions/LevelCurve.h"

namespace {

float LevelStart(int level) { return 1250.0f * static_cast<float>(level) * static_cast<float>(level); }

} // namespace

LevelBar LevelUp(int storedLevel, float xp) {
    int level = storedLevel;
    float maxXp = LevelStart(level + 1);
    if (xp >= maxXp) {
        ++level;
        maxXp = LevelStart(level + 1);
    }
    const float minXp = LevelStart(level);
    // From level 1 with 20000 experience: the first step gives level 2 and the range 5000 to
    // 11250, this one level 3.
    if (xp >= maxXp) ++level;
    return {level, minXp, maxXp};
}
