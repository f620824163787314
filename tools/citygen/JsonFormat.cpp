/*
 * Lays out JSON text by trying the one-line form first and splitting only what does not fit. Write
 * calls Compact on a value and, when that is too wide, opens it and calls itself for the members
 * two spaces further in; arrays that Packable accepts are filled line by line instead.
 */
#include "tools/citygen/JsonFormat.h"

#include <cmath>

namespace {

using nlohmann::ordered_json;

constexpr std::size_t kLineWidth = 100;

double PowerOfTen(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= 10.0;
    return p;
}

std::string Compact(const ordered_json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // The key goes through dump as a JSON string, which adds the quotes and escapes.
            out += ordered_json(it.key()).dump() + ": " + Compact(it.value());
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += Compact(v[i]);
        }
        return out + "]";
    }
    return v.dump();
}

// Accepts numbers and arrays of up to four numbers, mixed as they come; one other element sends
// the array to the one-per-line form.
bool Packable(const ordered_json& v) {
    for (const auto& e : v) {
        if (e.is_number()) continue;
        if (e.is_array() && e.size() <= 4) {
            for (const auto& x : e)
                if (!x.is_number()) return false;
            continue;
        }
        return false;
    }
    return true;
}

void Close(std::string& out, std::size_t indent, char bracket) {
    out += '\n';
    out.append(indent, ' ');
    out += bracket;
}

void Write(const ordered_json& v, std::size_t indent, std::string& out) {
    const std::string compact = Compact(v);
    // The width counts the indent and the value, but not a key in front or a comma behind, so a
    // line can run a little past kLineWidth.
    if ((!v.is_object() && !v.is_array()) || indent + compact.size() <= kLineWidth) {
        out += compact;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (v.is_object()) {
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += pad + ordered_json(it.key()).dump() + ": ";
            Write(it.value(), indent + 2, out);
        }
        Close(out, indent, '}');
        return;
    }
    out += "[\n";
    if (Packable(v)) {
        std::string line = pad;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string item = Compact(v[i]) + (i + 1 < v.size() ? "," : "");
            // The first test lets an item that is too wide on its own still go on the empty line,
            // so no blank line is written.
            if (line.size() > pad.size() && line.size() + 1 + item.size() > kLineWidth) {
                out += line + "\n";
                line = pad;
            }
            if (line.size() > pad.size()) line += " ";
            line += item;
        }
        out += line;
    } else {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ",\n";
            out += pad;
            Write(v[i], indent + 2, out);
        }
    }
    Close(out, indent, ']');
}

} // namespace

double Rounded(double value, int decimals) {
    const double scale = PowerOfTen(decimals);
    const double r = std::round(value * scale) / scale;
    // Negative zero compares equal to 0.0: -0.001 at two decimals rounds to -0 and leaves as plain
    // 0.
    return r == 0.0 ? 0.0 : r;
}

std::string FormatJson(const ordered_json& value) {
    std::string out;
    Write(value, 0, out);
    return out + "\n";
}
