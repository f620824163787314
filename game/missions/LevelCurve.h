#pragma once
// The experience curve: a player at level L holds between 1250 L² and 1250 (L + 1)² experience.

struct LevelBar {
    int level;
    float minXp, maxXp; // the bar's range
};

// The level after a result that left xp experience, from the stored level: at most two levels
// up. After a double step the bar keeps the range of the first new level.
LevelBar LevelUp(int storedLevel, float xp);
