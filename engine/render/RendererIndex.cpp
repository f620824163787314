/*
 * Files each renderer under the moving list or a ground cell, and remembers the place in its Slot
 * so that Erase needs no search. Both calls do nothing when the renderer is already in the wanted
 * state.
 */
#include "engine/render/RendererIndex.h"

#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace engine {

namespace {

// Floor keeps negative positions in cells of their own: x = -10 gives column -1, while x = 10
// gives 0.
uint64_t CellOf(const Vec3& p) {
    auto column = uint32_t(int32_t(std::floor(p.x / RendererIndex::kCellSize)));
    auto row = uint32_t(int32_t(std::floor(p.z / RendererIndex::kCellSize)));
    return uint64_t(column) << 32 | row;
}

} // namespace

void RendererIndex::Insert(MeshRenderer& r) {
    Slot& slot = r.indexSlot_;
    if (slot.placed_) return;
    Lists& lists = Storage();
    slot.placed_ = true;
    slot.inCell_ = r.IsStatic();
    r.drawn_.meshId = 0; // placed again by the next view
    if (!slot.inCell_) {
        slot.index_ = lists.moving.size();
        lists.moving.push_back(&r);
        return;
    }
    const Bounds box = r.WorldBounds();
    slot.cell_ = CellOf(box.center);
    Cell& cell = lists.cells[slot.cell_];
    // The box grows with each insertion and is not shrunk by Erase, so it may be larger than
    // needed.
    cell.box = cell.renderers.empty() ? box
                                      : Bounds::FromMinMax(glm::min(cell.box.Min(), box.Min()), glm::max(cell.box.Max(), box.Max()));
    slot.index_ = cell.renderers.size();
    cell.renderers.push_back(&r);
}

void RendererIndex::Erase(MeshRenderer& r) {
    Slot& slot = r.indexSlot_;
    if (!slot.placed_) return;
    Lists& lists = Storage();
    auto cell = slot.inCell_ ? lists.cells.find(slot.cell_) : lists.cells.end();
    std::vector<MeshRenderer*>& list = slot.inCell_ ? cell->second.renderers : lists.moving;
    // The last entry fills the gap, so its slot must learn the new index.
    list[slot.index_] = list.back();
    list[slot.index_]->indexSlot_.index_ = slot.index_;
    list.pop_back();
    if (slot.inCell_ && list.empty()) lists.cells.erase(cell);
    slot.placed_ = false;
}

} // namespace engine
