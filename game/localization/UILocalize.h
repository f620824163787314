#pragma once
#include "engine/core/Component.h"
#include "game/localization/ILocalize.h"

#include <string>
#include <utility>

namespace Vantrel {

// Binds the text element on its object (a Label, else a Text3D) to a word id: the element shows
// the word in the current language, filled in when the binding first becomes active and again on
// every LocalizeManager::Refresh while it is active.
class UILocalize : public engine::Component, public ILocalize {
public:
    UILocalize() = default;
    explicit UILocalize(std::string id) : wordId(std::move(id)) {}

    void Awake() override { UpdateLocalize(); }
    // An empty or missing translation leaves the element's text as it is; a word id without a
    // word in the current language shows the word id.
    void UpdateLocalize() override;

    std::string wordId;
};

} // namespace Vantrel
