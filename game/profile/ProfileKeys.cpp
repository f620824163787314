/*
 * Builds keys by joining decimal numbers without separators, so different pairs can meet: car 2,
 * item 13 and car 21, item 3 both end in 213.
 */
#include "game/profile/ProfileKeys.h"

namespace ProfileKeys {

std::string MissionWon(int raceId) { return std::to_string(raceId); }

std::string PerCar(const char* prefix, int carCode) { return prefix + std::to_string(carCode); }

std::string Owned(const char* prefix, int carCode, int itemIndex) {
    return prefix + std::to_string(carCode) + std::to_string(itemIndex);
}

std::string DialogueComplete(int dialogue) { return DialogueIsComplete + std::to_string(dialogue); }

} // namespace ProfileKeys
