/*
 * Adds to the stored coins and experience, limiting each sum before it is written back, so the
 * value returned is the one stored.
 */
#include "game/profile/CoinsAndXp.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/profile/ProfileKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using engine::PlayerPrefs;

int AddToTotalCoin(int amount) {
    using Limits = std::numeric_limits<int>;
    // Widened before the addition, since an int sum could overflow before the clamp saw it:
    // 2,147,483,646 + 100 is then held to 2,147,483,647.
    const std::int64_t sum = std::int64_t{PlayerPrefs::GetInt(ProfileKeys::TotalCoin)} + amount;
    const int balance = static_cast<int>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
    PlayerPrefs::SetInt(ProfileKeys::TotalCoin, balance);
    return balance;
}

float AddToXp(float amount) {
    const float largest = std::numeric_limits<float>::max();
    float total = PlayerPrefs::GetFloat(ProfileKeys::Xp) + amount;
    if (std::isinf(total)) total = std::copysign(largest, total);
    PlayerPrefs::SetFloat(ProfileKeys::Xp, total);
    return total;
}
