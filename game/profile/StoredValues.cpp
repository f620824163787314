/*
 * Reads stored values and limits them on the way out, leaving the store as it was, so an
 * out-of-range value is logged again at each read.
 */
#include "game/profile/StoredValues.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "game/profile/ProfileKeys.h"

#include <algorithm>

using engine::PlayerPrefs;

int StoredUpgradeLevel(const char* levelKey, int carCode) {
    const std::string key = ProfileKeys::PerCar(levelKey, carCode);
    const int stored = PlayerPrefs::GetInt(key);
    const int level = std::clamp(stored, 0, kMaxUpgradeLevel);
    if (level != stored) engine::Log::Warning("\"", key, "\" holds level ", stored, ": using level ", level);
    return level;
}

std::string PlateText(std::string_view text) {
    const engine::DecodedText decoded = engine::DecodeUtf8(text);
    // With eight characters or fewer this indexes the offset just past the last one, so
    // byteOffsets needs that extra entry. "ÉCLAIR123" keeps 8 characters, which are 9 bytes.
    const size_t chars = std::min<size_t>(decoded.chars.size(), kPlateLength);
    return std::string(text.substr(0, decoded.byteOffsets[chars]));
}

std::string StoredPlate() {
    const std::string stored = PlayerPrefs::GetString(ProfileKeys::Plate);
    std::string plate = PlateText(stored);
    // The plate is a leading part of the stored text, so differing byte sizes mean it was cut.
    if (plate.size() != stored.size())
        engine::Log::Warning("the stored plate has more than ", kPlateLength, " characters: showing \"", plate, "\"");
    return plate;
}
