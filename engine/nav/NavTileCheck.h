#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Detour trusts a tile's counts and indices: it lays its arrays out from the header's counts and
// follows every vertex, neighbour, detail and tree index without a bound. A tile from a file is
// therefore checked first: the counts must add up to exactly its size, every index must stay
// inside its array and every number must be finite. `data` must be aligned as malloc aligns.
// Returns what is wrong, or "" for a tile Detour may take.
std::string NavTileProblem(const unsigned char* data, std::size_t size, int maxPolys);

} // namespace engine
