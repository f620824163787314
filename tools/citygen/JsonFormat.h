#pragma once
#include <nlohmann/json.hpp>

#include <string>

// A value rounded to `decimals` places, never -0, so that it prints the same way every time.
double Rounded(double value, int decimals);

// Reviewable JSON: anything short stays on one line; long arrays of numbers and points are
// packed into lines; other long values get one member or element per line. Ends with a newline.
std::string FormatJson(const nlohmann::ordered_json& value);
