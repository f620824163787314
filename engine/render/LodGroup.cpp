/*
 * Takes the first level whose threshold is met: with 0.5 and 0.1, a height of 0.3 gives level 1.
 */
#include "engine/render/LodGroup.h"

namespace engine {

int LodGroup::LevelFor(float relativeHeight) const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (relativeHeight >= levels[i].screenRelativeHeight) return int(i);
    return -1;
}

} // namespace engine
