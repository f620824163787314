#pragma once

namespace engine {

// Registers the UI toolkit's components with ComponentTypes under their class names
// (RectTransform, Canvas, Image, Label, Button, ...), with their fields under their member names.
// LayoutFile::Load calls it; calling it again does no harm.
void RegisterUiComponentTypes();

} // namespace engine
