#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

NumberLocale& Locale() {
    static NumberLocale locale;
    return locale;
}

// A finite number as 0.d1d2d3... x 10^scale; digits has no trailing zeros and is empty for zero.
struct Decimal {
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// Reads what std::to_chars writes in scientific form: [-]d[.ddd]e(+|-)xx.
Decimal ParseScientific(std::string_view text) {
    Decimal decimal;
    if (!text.empty() && text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') decimal.digits += c;
    }
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    decimal.scale = exponent + 1;
    while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
    if (decimal.digits.empty()) decimal.scale = 0;
    return decimal;
}

// The shortest digits that read back as the same value.
template <class T> Decimal Shortest(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return ParseScientific(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

// The value correctly rounded to this many significant digits.
Decimal Significant(double value, int digits) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    return ParseScientific(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

// The whole-number digits of a decimal rounded half away from zero ("" for zero).
std::string WholeAwayFromZero(const Decimal& decimal) {
    if (decimal.scale <= 0) return decimal.scale == 0 && !decimal.digits.empty() && decimal.digits[0] >= '5' ? "1" : "";
    const size_t scale = static_cast<size_t>(decimal.scale);
    std::string whole = decimal.digits.substr(0, std::min(scale, decimal.digits.size()));
    whole.resize(scale, '0');
    if (decimal.digits.size() > scale && decimal.digits[scale] >= '5') {
        size_t i = whole.size();
        while (i > 0 && whole[i - 1] == '9') whole[--i] = '0';
        if (i == 0) whole.insert(whole.begin(), '1');
        else ++whole[i - 1];
    }
    return whole;
}

std::string Grouped(std::string_view digits) {
    const std::string& separator = Locale().groupSeparator;
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Sign in front of digits that are not all zero: a value that rounds to zero shows no sign.
std::string Signed(bool negative, std::string digits) {
    const bool zero = std::all_of(digits.begin(), digits.end(), [](char c) { return c < '1' || c > '9'; });
    return negative && !zero ? "-" + digits : digits;
}

std::string NotFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// A custom "0" / "00" field of a single-precision value: first 7 significant digits, then the
// whole number rounded half away from zero, padded with zeros to minDigits.
std::string CustomWholeField(float value, size_t minDigits) {
    if (!std::isfinite(value)) return NotFinite(value);
    const Decimal decimal = value == 0 ? Decimal{} : Significant(value, 7);
    std::string whole = WholeAwayFromZero(decimal);
    if (whole.size() < minDigits) whole.insert(0, minDigits - whole.size(), '0');
    return Signed(decimal.negative, whole);
}

template <class T> std::string Plain(T value, int roundTripDigits) {
    if (!std::isfinite(value)) return NotFinite(value);
    if (value == 0) return "0";
    const Decimal decimal = Shortest(value);
    const std::string& point = Locale().decimalSeparator;
    const std::string& digits = decimal.digits;
    const int count = static_cast<int>(digits.size());
    std::string out;
    if (decimal.scale > std::max(count, roundTripDigits) || decimal.scale < -3) {
        out = digits.substr(0, 1);
        if (count > 1) out += point + digits.substr(1);
        const int exponent = decimal.scale - 1;
        const std::string magnitude = std::to_string(std::abs(exponent));
        out += std::string(exponent < 0 ? "E-" : "E+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
    } else if (decimal.scale > 0) {
        const size_t scale = static_cast<size_t>(decimal.scale);
        out = digits.substr(0, std::min(scale, digits.size()));
        out.resize(std::max(scale, out.size()), '0');
        if (digits.size() > scale) out += point + digits.substr(scale);
    } else {
        out = "0" + point + std::string(static_cast<size_t>(-decimal.scale), '0') + digits;
    }
    return decimal.negative ? "-" + out : out;
}

} // namespace

void SetNumberLocale(const NumberLocale& locale) { Locale() = locale; }

const NumberLocale& CurrentNumberLocale() { return Locale(); }

std::string FormatGrouped(long long value) {
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return Signed(value < 0, Grouped(digits));
}

std::string FormatN0(double value) {
    if (!std::isfinite(value)) return NotFinite(value);
    const double whole = std::round(value); // halves away from zero, exactly
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(whole), std::chars_format::fixed, 0);
    return Signed(whole < 0, Grouped(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer))));
}

std::string FormatNearest(double value) {
    // nearbyint rounds halves to even in the default rounding mode; + 0.0 turns -0 into 0.
    return FormatPlain(std::nearbyint(value) + 0.0);
}

std::string FormatClock(float seconds) {
    const float minutes = std::floor(seconds / 60.0f);
    const float rest = std::fmod(seconds, 60.0f);
    return CustomWholeField(minutes, 1) + ":" + CustomWholeField(rest, 2);
}

std::string FormatPlain(float value) { return Plain(value, 9); }

std::string FormatPlain(double value) { return Plain(value, 17); }

} // namespace engine
