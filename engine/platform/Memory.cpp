/*
 * Scans the Linux /proc/self/status text afresh on every call and converts the number after the
 * requested field's name.
 */
#include "engine/platform/Memory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {
namespace {

long StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    // Also reached when the file cannot be opened, since the first getline then fails.
    return -1;
}

} // namespace

long ResidentMemoryKb() { return StatusField("VmRSS"); }
long PeakResidentMemoryKb() { return StatusField("VmHWM"); }

} // namespace engine
