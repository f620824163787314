/*
 * Shows the word for this element's id in the manager's current language, on a Label or, without
 * one, on a Text3D.
 */
#include "game/localization/UILocalize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "game/localization/LocalizeManager.h"

namespace Vantrel {

void UILocalize::UpdateLocalize() {
    const LocalizeManager& manager = LocalizeManager::Instance();
    const Word* word = manager.GetWord(wordId, manager.defaultLanguage);
    // An id without a word is shown itself.
    std::string t = word ? word->translatedWord : wordId;
    std::string* shown = nullptr;
    if (auto* label = GetComponent<engine::Label>())
        shown = &label->text;
    else if (auto* text3D = GetComponent<engine::Text3D>())
        shown = &text3D->text;
    // An empty translation leaves the present text standing.
    if (!shown || t.empty()) return;
    *shown = std::move(t);
}

} // namespace Vantrel
