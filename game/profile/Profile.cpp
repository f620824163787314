/*
 * Fills the preferences with a new player's values and works out the experience each level asks
 * for. The per-car part is driven by a table: the row number is the car code and the column picks
 * the key prefix, so the two arrays must keep the same order. Seeding does not look at what is
 * stored, so another run puts the coins, plate and settings back to their starting values.
 */
#include "game/profile/Profile.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/profile/ProfileKeys.h"

#include <array>

namespace {

// Marks a key to leave unwritten; 0 cannot serve, being a real value in the table.
constexpr int kNone = -1;

// Per car: PAINT, WHEEL, SPOILER, WINDOW, SMOKE, SPOILER PAINT, WHEEL PAINT, CAMBER, NEON.
constexpr std::array<const char*, 9> kSeededKeys = {
    ProfileKeys::Paint,  ProfileKeys::Wheel,        ProfileKeys::Spoiler,    ProfileKeys::Window, ProfileKeys::Smoke,
    ProfileKeys::SpoilerPaint, ProfileKeys::WheelPaint, ProfileKeys::Camber, ProfileKeys::Neon};

constexpr int N = kNone;
// Row 22, for example, writes WHEEL22 = 5, SMOKE22 = 2, CAMBER22 = 4 and NEON22 = 3, and leaves
// its other five keys alone. The row count must match the array size: a missing row would be
// filled with zeros, which are written like other values.
constexpr std::array<std::array<int, 9>, 39> kSeeds = {{
    {8, 28, 15, 9, 9, 8, 8, N, N},  {9, 44, 15, 9, 9, 8, 8, N, N},  {6, 29, N, 9, 9, 8, 8, N, N},
    {2, 24, N, 9, 9, 8, 8, N, N},   {10, 32, N, 9, 9, 8, 8, N, N},  {3, 33, N, 9, 9, 8, 8, N, N},
    {5, 29, N, 9, 9, 8, 8, N, N},   {10, 50, N, 9, 9, 8, 8, N, N},  {1, 18, N, 9, 9, 8, 8, N, N},
    {0, 26, N, 9, 9, 8, 8, N, N},   {4, 29, N, 9, 9, 8, 8, N, N},   {5, 40, N, 9, 9, 8, 8, N, N},
    {2, 42, N, 9, 9, 8, 8, N, N},   {7, 26, N, 9, 9, 8, 8, N, N},   {10, 17, N, 9, 9, 8, 8, N, N},
    {9, 39, N, 9, 9, 8, 8, N, N},   {0, 32, N, 9, 9, 8, 8, N, N},   {6, 53, N, 9, 9, 8, 8, N, N},
    {10, 46, N, 9, 9, 8, 8, N, N},  {8, 39, N, 9, 9, 8, 8, N, N},   {2, 46, N, 9, 9, 8, 8, N, N},
    {10, 35, N, 9, 9, 8, 8, N, N},  // 0-21: paintable cars
    {N, 5, N, N, 2, N, N, 4, 3},    {N, 0, N, N, 7, N, N, 4, 7},    {N, 9, N, N, 5, N, N, 4, 5},
    {N, 0, N, N, 5, N, N, 4, 3},    {N, 7, N, N, 3, N, N, 4, 6},    {N, 5, N, N, 1, N, N, 4, 3},
    {N, 6, N, N, 4, N, N, 4, 7},    {N, 2, N, N, 7, N, N, 4, 7},    {N, 0, N, N, 2, N, N, 4, 3},
    {N, 9, N, N, 4, N, N, 4, 4},    {N, 5, N, N, 4, N, N, 4, 5},    // 22-32: special cars
    {N, 17, N, N, 9, N, 10, N, N},  {N, 20, N, N, 9, N, 9, N, N},   {N, 41, N, N, 9, N, 8, N, N}, // police
    {N, 53, N, N, 9, N, 8, N, N},   // limousine
    {N, N, N, N, 9, N, N, N, N},    // truck
    {N, N, N, N, 9, N, N, N, N},    // passenger motorcycle
}};

} // namespace

void SeedFirstRunProfile() {
    using engine::PlayerPrefs;
    for (int car = 0; car < static_cast<int>(kSeeds.size()); ++car)
        for (size_t k = 0; k < kSeededKeys.size(); ++k)
            if (int v = kSeeds[static_cast<size_t>(car)][k]; v != kNone)
                PlayerPrefs::SetInt(ProfileKeys::PerCar(kSeededKeys[k], car), v);
    PlayerPrefs::SetInt(ProfileKeys::TotalCoin, 4400);
    PlayerPrefs::SetString(ProfileKeys::Plate, "UNBOUND");
    PlayerPrefs::SetInt(ProfileKeys::Quality, 1);
    PlayerPrefs::SetInt(ProfileKeys::Control, 0);
}

float LevelUpXp(int level) {
    // Level 3 gives next = 4, then 4 × 0.5 × 10000 = 20000; level 0 gives 1250.
    float next = static_cast<float>(level + 1);
    return next * (next * 0.125f) * 10000.0f;
}
