/*
 * Runs the number formats through one table of calls and expected strings: grouped integers,
 * rounded numbers, clock times and plain shortest forms. The formats take their separators from a
 * current number locale that is set apart from the call, so each row names its locale and the loop
 * sets it before calling. A guard puts the earlier locale back when the test ends.
 */
#include "engine/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

using namespace engine;

namespace {

// The locale stays set after a test, so it is saved on construction and restored on leaving the
// scope, also when the test returns early.
struct LocaleGuard {
    NumberLocale saved = CurrentNumberLocale();
    ~LocaleGuard() { SetNumberLocale(saved); }
};

const NumberLocale kEnglish{",", "."};
const NumberLocale kGerman{".", ","};
// The separator is a narrow no-break space, three bytes in UTF-8, so it has to be handled as a
// string and not as one char.
const NumberLocale kFrench{"\u202F", ","};

// Holds a callable and not a finished string, because the formatting must happen after the row's
// locale is set and not while the table is built.
struct Case {
    const char* what;
    std::function<std::string()> format;
    std::string expected;
    NumberLocale locale = kEnglish;
};

} // namespace

// Some rows guard edges of the arithmetic. LLONG_MIN has no positive counterpart in long long, so
// it cannot simply be negated. For 0.49999999999999994, adding 0.5 gives exactly 1 in double, so
// rounding by adding a half and cutting off would show 1 and not 0. The float 123456789 is stored
// as 123456792, and 123456790 is the shorter text that still reads back as the same float.
TEST(NumberFormat, EveryFormatMatchesTheTable) {
    LocaleGuard guard;
    // The clock rounds the seconds after splitting off the minutes and does not carry: 59.6 is 0
    // minutes and 60 seconds, 119.5 is 1 minute and 60. For -5 the minutes round down to -1 while
    // the remainder keeps its sign, which gives -1:-05. The plain format switches to an exponent
    // by type: the float 1e9 already has one, while the double 1e16 is written out.
    const Case cases[] = {
        // "0,0": at least two digits, thousands grouping.
        {"0,0 of 0", [] { return FormatGrouped(0); }, "00"},
        {"0,0 of 7", [] { return FormatGrouped(7); }, "07"},
        {"0,0 of 999", [] { return FormatGrouped(999); }, "999"},
        {"0,0 of 4400", [] { return FormatGrouped(4400); }, "4,400"},
        {"0,0 of 1234567", [] { return FormatGrouped(1234567); }, "1,234,567"},
        {"0,0 of -7", [] { return FormatGrouped(-7); }, "-07"},
        {"0,0 of -100", [] { return FormatGrouped(-100); }, "-100"},
        {"0,0 of -4400", [] { return FormatGrouped(-4400); }, "-4,400"},
        {"0,0 of the lowest", [] { return FormatGrouped(LLONG_MIN); }, "-9,223,372,036,854,775,808"},
        {"0,0 German", [] { return FormatGrouped(4400); }, "4.400", kGerman},
        {"0,0 French", [] { return FormatGrouped(1234567); }, "1\u202F234\u202F567", kFrench},
        // "n0": halves away from zero, grouping.
        {"n0 of 0", [] { return FormatN0(0); }, "0"},
        {"n0 of 2.5", [] { return FormatN0(2.5); }, "3"},
        {"n0 of -2.5", [] { return FormatN0(-2.5); }, "-3"},
        {"n0 of 1234.4", [] { return FormatN0(1234.4); }, "1,234"},
        {"n0 of 1234.5", [] { return FormatN0(1234.5); }, "1,235"},
        {"n0 just below a half", [] { return FormatN0(0.49999999999999994); }, "0"},
        {"n0 of -0.4 has no sign", [] { return FormatN0(-0.4); }, "0"},
        {"n0 of 1e21", [] { return FormatN0(1e21); }, "1,000,000,000,000,000,000,000"},
        {"n0 German", [] { return FormatN0(1234567.0); }, "1.234.567", kGerman},
        // Nearest: halves to even.
        {"nearest 2.5", [] { return FormatNearest(2.5); }, "2"},
        {"nearest 3.5", [] { return FormatNearest(3.5); }, "4"},
        {"nearest 0.5", [] { return FormatNearest(0.5); }, "0"},
        {"nearest -2.5", [] { return FormatNearest(-2.5); }, "-2"},
        {"nearest -0.4 has no sign", [] { return FormatNearest(-0.4); }, "0"},
        {"nearest 428.8", [] { return FormatNearest(428.8); }, "429"},
        // Clock: minutes and the rounded remainder of seconds.
        {"clock 0", [] { return FormatClock(0); }, "0:00"},
        {"clock 5", [] { return FormatClock(5); }, "0:05"},
        {"clock 75", [] { return FormatClock(75); }, "1:15"},
        {"clock 600", [] { return FormatClock(600); }, "10:00"},
        {"clock 59.4", [] { return FormatClock(59.4f); }, "0:59"},
        {"clock 59.6", [] { return FormatClock(59.6f); }, "0:60"},
        {"clock 119.5", [] { return FormatClock(119.5f); }, "1:60"},
        {"clock 2.5 rounds away from zero", [] { return FormatClock(2.5f); }, "0:03"},
        {"clock -5", [] { return FormatClock(-5); }, "-1:-05"},
        // Plain: shortest round trip.
        {"plain 0.1f", [] { return FormatPlain(0.1f); }, "0.1"},
        {"plain 2f", [] { return FormatPlain(2.0f); }, "2"},
        {"plain -60f", [] { return FormatPlain(-60.0f); }, "-60"},
        {"plain -0f", [] { return FormatPlain(-0.0f); }, "0"},
        {"plain 1e20", [] { return FormatPlain(1e20); }, "1E+20"},
        {"plain 1e20f", [] { return FormatPlain(1e20f); }, "1E+20"},
        {"plain 1e9f", [] { return FormatPlain(1e9f); }, "1E+09"},
        {"plain 123456789f", [] { return FormatPlain(123456789.0f); }, "123456790"},
        {"plain 1e16", [] { return FormatPlain(1e16); }, "10000000000000000"},
        {"plain 1.5e300", [] { return FormatPlain(1.5e300); }, "1.5E+300"},
        {"plain 0.0001", [] { return FormatPlain(0.0001); }, "0.0001"},
        {"plain 1e-5f", [] { return FormatPlain(1e-5f); }, "1E-05"},
        {"plain 0.1 + 0.2", [] { return FormatPlain(0.1 + 0.2); }, "0.30000000000000004"},
        {"plain NaN", [] { return FormatPlain(std::nanf("")); }, "NaN"},
        {"plain German", [] { return FormatPlain(2.5f); }, "2,5", kGerman},
    };
    for (const Case& c : cases) {
        // Set for the English rows too, since the row before may have left another locale behind.
        SetNumberLocale(c.locale);
        EXPECT_EQ(c.format(), c.expected) << c.what;
    }
}
