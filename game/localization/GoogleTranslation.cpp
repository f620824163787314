/*
 * Sends one sentence as a GET request and hands the answer over later. Translate stores the input
 * and the handler and starts the download; Update, called repeatedly, checks for its end and
 * combines the answer with the stored word id and target language. A new Translate replaces an
 * unfinished one, whose handler is then not called.
 */
#include "game/localization/GoogleTranslation.h"

#include "engine/core/Log.h"
#include "game/localization/LanguageCode.h"

namespace Vantrel {

GoogleTranslation::GoogleTranslation(engine::HttpClient& client, std::string serviceAddress)
    : _fileLoader(client), address_(std::move(serviceAddress)) {}

void GoogleTranslation::Translate(GoogleSubmitData submitData, TranslateAction translateAction) {
    _submitData = std::move(submitData);
    _translateAction = std::move(translateAction);
    const std::string url = address_ + "?sl=" + std::string(LanguageCode::GetLanguageCode(_submitData.FromLanguage)) +
                            "&tl=" + std::string(LanguageCode::GetLanguageCode(_submitData.TargetLanguage)) +
                            "&q=" + engine::HttpClient::UrlEncode(_submitData.Sentence);
    _fileLoader.LoadFile(url);
    waiting_ = true;
}

void GoogleTranslation::Update() {
    if (!waiting_ || !_fileLoader.IsDone()) return;
    // Cleared before the outcome is handled, so later frames do not deliver or log it again.
    waiting_ = false;
    const auto result = _fileLoader.GetResult();
    if (!result) {
        engine::Log::Error("Error: ", _fileLoader.Error());
        return;
    }
    if (_translateAction) _translateAction({_submitData.WordId, *result, _submitData.TargetLanguage});
}

} // namespace Vantrel
