#pragma once
// A car model or a drawn wheel is dozens of small parts (panels, seams, handles, nuts, spokes) that
// never move against the whole. As renderers of their own each costs every view a visit a frame and
// each part mesh a batch; merged at load, per material, a model draws in a few batches, shared by
// every car that wears it.
#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

// Merges the renderers under `root` that stand still against it into one renderer per shadow
// setting on a new child "RigidParts", and destroys the merged parts' objects. A part is merged when
// its object holds only its renderer, has no children, shares root's layer and is not in `keep`, and
// it and every object between it and root are active and hold no components: nothing can move,
// hide or recolour it apart from the whole. Models merged alike share one mesh, so every car of a
// model still draws in one call per material.
void MergeRigidParts(engine::Transform& root, const std::vector<const engine::MeshRenderer*>& keep = {});
