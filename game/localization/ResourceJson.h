#pragma once
#include "game/localization/LanguageType.h"
#include "game/localization/LocalizeData.h"
#include "game/localization/SupportedLanguage.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

// The game resources as they ship in assets/localization, one JSON file each:
//   AILocalize.json         [{"WordId": "BUSTED", "WordContainer": [["English", "BUSTED"], ...]}, ...]
//   SupportedLanguage.json  [{"supportedLanguage": "English", "selected": true}, ...]
//   DefaultLanguage.json    "English"
// Languages are written by member name. Anything else — bad JSON, a missing or unknown field, a
// wrong type, a name that is no language — throws DataError naming the place.
// Encode writes the same layout, one word (or row) a line in record order, so that a published
// change shows as the lines it touches; text that is not UTF-8 throws DataError.
class ResourceJson {
public:
    template <class T> static T Decode(std::string_view text);
    template <class T> static std::string Encode(const T& data);
};

template <> std::vector<LocalizeData> ResourceJson::Decode(std::string_view text);
template <> std::vector<LanguageType> ResourceJson::Decode(std::string_view text);
template <> SupportedLanguage ResourceJson::Decode(std::string_view text);
template <> std::string ResourceJson::Encode(const std::vector<LocalizeData>& data);
template <> std::string ResourceJson::Encode(const std::vector<LanguageType>& data);
template <> std::string ResourceJson::Encode(const SupportedLanguage& data);

} // namespace Vantrel
