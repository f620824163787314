#pragma once
// Stored values with a range of their own, read the one way every reader agrees on. An edited
// save can hold anything; what comes out of here is in range, and a value brought into range is
// logged.
#include <string>
#include <string_view>

inline constexpr int kMaxUpgradeLevel = 4;
// An upgrade level of a car ("CAR SPEED LEVEL" and the other four, + car code), held to 0..4.
int StoredUpgradeLevel(const char* levelKey, int carCode);

inline constexpr int kPlateLength = 8; // characters
// The text cut to the plate's length, at whole UTF-8 characters.
std::string PlateText(std::string_view text);
// "PLATE", cut to the plate's length.
std::string StoredPlate();
