#pragma once

namespace engine {

// This process's resident memory in KiB, now (VmRSS) and at its peak (VmHWM); -1 where the
// system does not tell.
long ResidentMemoryKb();
long PeakResidentMemoryKb();

} // namespace engine
