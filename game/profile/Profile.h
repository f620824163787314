#pragma once
// The first-run profile and the level curve.

// Writes the starting profile: the per-car values of cars 0-38, then the coins, plate, quality
// and control scheme. It does not write "FIRST OPEN 1"; the first-car flow does.
void SeedFirstRunProfile();

// Experience at which a player at the given level reaches the next one: 1250 × (level + 1)²,
// computed in 32-bit floats as (L + 1) × ((L + 1) × 0.125) × 10000.
float LevelUpXp(int level);
