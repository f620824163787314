#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything below the object to its rect on screen:
// drawing is cut to it and touches outside it do not reach what lies below. Screen-space
// canvases only; the rect is taken axis-aligned.
class RectMask final : public Component {};

} // namespace engine
