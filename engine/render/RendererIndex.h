#pragma once
#include "engine/render/Bounds.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class MeshRenderer;

// The live renderers as the views look for them: those that may move in one list, visited every
// frame, and the static ones by square cell of the ground, so a view visits only the cells it
// sees. Kept by the renderers themselves (enabling, disabling, turning static, the floating
// origin's shifts).
class RendererIndex {
public:
    static constexpr float kCellSize = 64.0f; // metres

    struct Cell {
        Bounds box; // around every renderer placed in it since it was made
        std::vector<MeshRenderer*> renderers;
    };

    static const std::vector<MeshRenderer*>& Moving() { return Storage().moving; }
    static const std::unordered_map<uint64_t, Cell>& Cells() { return Storage().cells; }

    // Where a renderer is in the index; a copy starts outside.
    class Slot {
    public:
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }

    private:
        friend class RendererIndex;
        bool placed_ = false;
        bool inCell_ = false; // else among the moving ones
        uint64_t cell_ = 0;
        size_t index_ = 0;
    };

    static void Insert(MeshRenderer& renderer);
    static void Erase(MeshRenderer& renderer);

private:
    struct Lists {
        std::vector<MeshRenderer*> moving;
        std::unordered_map<uint64_t, Cell> cells;
    };
    static Lists& Storage() {
        static Lists lists;
        return lists;
    }
};

} // namespace engine
