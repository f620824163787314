#include "game/localization/LocalizeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/DataError.h"
#include "game/localization/ILocalize.h"
#include "game/localization/LanguageType.h"
#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

namespace Vantrel {

engine::Ref<LocalizeManager> LocalizeManager::_instance;

LocalizeManager& LocalizeManager::Instance() {
    if (!_instance) {
        engine::GameObject* holder = engine::GameObject::Create("LocalizationManager");
        holder->SetSurvivesSceneLoad(true);
        _instance = holder->AddComponent<LocalizeManager>();
    }
    try {
        _instance->Initialize();
    } catch (const DataError& e) {
        // A damaged resource must not stop the game: it is reported once and the manager stays
        // empty, so every text shows its word id.
        engine::Log::Error("localization: ", e.what(), "; the texts show their word ids");
        _instance->Initialized = true;
    }
    return *_instance;
}

void LocalizeManager::Initialize() {
    if (Initialized) return;
    // Everything is read before anything is set, so a bad resource leaves the manager as it was.
    const auto language = Utils::LoadDataResources<SupportedLanguage>(Prefix::DefaultLanguageId);
    const auto rows = Utils::LoadDataResources<std::vector<LanguageType>>(Prefix::SupportedLanguageId);
    auto entries = Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId);

    defaultLanguage = language.value_or(SupportedLanguage::English);
    SupportedLanguages.clear();
    if (rows)
        for (const LanguageType& row : *rows)
            if (row.selected) SupportedLanguages.push_back(row.supportedLanguage);
    _localizeDatas = entries ? std::move(*entries) : std::vector<LocalizeData>{};
    Initialized = true;
}

const Word* LocalizeManager::GetWord(std::string_view wordId, SupportedLanguage supportedLanguage) const {
    for (const LocalizeData& entry : _localizeDatas) {
        if (entry.WordId != wordId) continue;
        for (const Word& word : entry.WordContainer)
            if (word.supportedLanguage == supportedLanguage) return &word;
        return nullptr;
    }
    return nullptr;
}

std::string LocalizeManager::Convert(std::string_view wordId) const {
    const Word* word = GetWord(wordId, defaultLanguage);
    return word ? word->translatedWord : std::string(wordId);
}

void LocalizeManager::ChangeLanguage(SupportedLanguage supportedLanguage) {
    defaultLanguage = supportedLanguage;
    Refresh();
}

void LocalizeManager::Refresh() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    if (!running) return;
    // Labels that name no language are laid out in the UI's (CJK glyph forms, line breaking),
    // and a right-to-left language shows the screens mirrored.
    if (auto* ui = running->GetSystem<engine::UiSystem>()) {
        ui->SetTextLanguage(std::string(LanguageTag(defaultLanguage)));
        ui->SetRightToLeft(IsRightToLeft(defaultLanguage));
    }
    for (ILocalize* element : running->FindObjectsOfType<ILocalize>()) element->UpdateLocalize();
}

} // namespace Vantrel
