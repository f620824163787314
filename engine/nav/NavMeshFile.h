#pragma once
#include <cstdint>

namespace engine {

// The navigation mesh file: a small header, then the Detour data of each tile.
//   char[8] magic "CDNAVMSH", u32 version,
//   f32 origin x, y, z, f32 tile width, f32 tile height, u32 max tiles, u32 max polygons per tile,
//   u32 tile count, then per tile: u32 byte count, that many bytes.
// Numbers are little-endian. Polygons carry kNavPolyFlagDrive, which the default query filter
// accepts, and area kNavAreaRoad.
inline constexpr char kNavMeshMagic[8] = {'C', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
inline constexpr std::uint32_t kNavMeshVersion = 1;
inline constexpr unsigned short kNavPolyFlagDrive = 1;
inline constexpr unsigned char kNavAreaRoad = 0;

} // namespace engine
