#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA rows (from the top) as an opaque PNG. False (logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
