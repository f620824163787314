#pragma once
#include <string>

// How numbers are shown to the player. Every label that shows a number uses one of these; the
// separators come from the current number locale.
namespace engine {

struct NumberLocale {
    std::string groupSeparator = ",";   // German ".", French "\u202F" (narrow no-break space)
    std::string decimalSeparator = "."; // German and French ","
};

void SetNumberLocale(const NumberLocale& locale);
const NumberLocale& CurrentNumberLocale();

// "0,0" (coins, prices): thousands grouping and at least two digits.
// 0 -> "00", 7 -> "07", 4400 -> "4,400", -7 -> "-07", -4400 -> "-4,400".
std::string FormatGrouped(long long value);

// "n0": rounded to a whole number, halves away from zero, with thousands grouping.
// 1234.5 -> "1,235", -2.5 -> "-3", 0.4 -> "0".
std::string FormatN0(double value);

// Nearest: the nearest whole number, halves to even, written plainly. 2.5 -> "2", 3.5 -> "4".
std::string FormatNearest(double value);

// Clock, "{0:0}:{1:00}" of floor(seconds / 60) and the remainder of seconds divided by 60, each
// rounded half away from zero: 75 -> "1:15", 59.6 -> "0:60" (the remainder rounds up to 60),
// -5 -> "-1:-05". Computed in single precision like the game's timers.
std::string FormatClock(float seconds);

// Plain: the shortest text that reads back as the same value, laid out like the game's default
// float formatting: 0.1f -> "0.1", 2 -> "2", 1e20 -> "1E+20", 1e-5 -> "1E-05". The exponent form
// is used below 0.0001 and from 1E+09 (float) or 1E+17 (double) up, unless every digit is needed.
std::string FormatPlain(float value);
std::string FormatPlain(double value);

} // namespace engine
