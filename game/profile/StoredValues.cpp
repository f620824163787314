#include "game/profile/StoredValues.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "game/profile/ProfileKeys.h"

#include <algorithm>

using engine::PlayerPrefs;

int StoredUpgradeLevel(const char* levelKey, int carCode) {
    return std::clamp(PlayerPrefs::GetInt(ProfileKeys::PerCar(levelKey, carCode)), 0, kMaxUpgradeLevel);
}

std::string PlateText(std::string_view text) {
    const engine::DecodedText decoded = engine::DecodeUtf8(text);
    const size_t chars = std::min<size_t>(decoded.chars.size(), kPlateLength);
    return std::string(text.substr(0, decoded.byteOffsets[chars]));
}

std::string StoredPlate() { return PlateText(PlayerPrefs::GetString(ProfileKeys::Plate)); }
