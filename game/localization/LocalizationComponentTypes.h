#pragma once

namespace Vantrel {

// Registers the localization components that layout files may carry, "UILocalize" (field
// "wordId") and "UIFillDropdown", with engine::ComponentTypes. Called at start-up before any
// layout is loaded; calling it again does no harm.
void RegisterLocalizationComponentTypes();

} // namespace Vantrel
