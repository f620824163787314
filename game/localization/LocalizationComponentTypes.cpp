/*
 * Ties component names used in layouts to their C++ types, each with a function that reads its
 * fields.
 */
#include "game/localization/LocalizationComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "game/localization/UIFillDropdown.h"
#include "game/localization/UILocalize.h"

namespace Vantrel {

void RegisterLocalizationComponentTypes() {
    engine::ComponentTypes::Register<UILocalize>("UILocalize",
                                                 [](UILocalize& l, engine::FieldReader& r) { r.Read("wordId", l.wordId); });
    // The reader function is empty because this component takes no fields from the layout.
    engine::ComponentTypes::Register<UIFillDropdown>("UIFillDropdown", [](UIFillDropdown&, engine::FieldReader&) {});
}

} // namespace Vantrel
