#pragma once
#include "engine/net/HttpClient.h"
#include "game/localization/FileControl.h"
#include "game/localization/GoogleSubmitData.h"
#include "game/localization/TranslateData.h"

#include <functional>
#include <string>

namespace Vantrel {

// The web translation client: a GET to
//   <address>?sl=<source code>&tl=<target code>&q=<sentence, URL-encoded>
// whose answer body is the translated text. One request at a time.
class GoogleTranslation {
public:
    using TranslateAction = std::function<void(const TranslateData&)>;

    GoogleTranslation(engine::HttpClient& client, std::string serviceAddress);

    void Translate(GoogleSubmitData submitData, TranslateAction translateAction);
    // Once per frame, after the client's Poll: hands a finished answer to the handler, or logs why
    // there is none.
    void Update();

private:
    FileControl _fileLoader;
    TranslateAction _translateAction;
    GoogleSubmitData _submitData;
    std::string address_;
    bool waiting_ = false;
};

} // namespace Vantrel
