#pragma once
#include "game/localization/LanguageType.h"
#include "game/localization/LocalizeData.h"
#include "game/localization/PanelOptions.h"
#include "game/localization/SupportedLanguage.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

// The byte form of the authoring files: "VTRL", a format version, the kind of record, then the
// record's stored fields (little-endian integers, length-prefixed UTF-8 strings, counted lists).
// Decoding restores exactly what was encoded and throws DataError on anything else: a wrong
// signature, version or kind, a truncated or overlong field, bytes left over.
class BinaryEncoding {
public:
    static constexpr std::uint16_t Version = 1;

    static std::string Encode(const std::vector<LocalizeData>& entries);
    static std::string Encode(const std::vector<LanguageType>& rows);
    static std::string Encode(SupportedLanguage language);
    static std::string Encode(const PanelOptions& options);

    template <class T> static T Decode(std::string_view bytes);
};

template <> std::vector<LocalizeData> BinaryEncoding::Decode(std::string_view bytes);
template <> std::vector<LanguageType> BinaryEncoding::Decode(std::string_view bytes);
template <> SupportedLanguage BinaryEncoding::Decode(std::string_view bytes);
template <> PanelOptions BinaryEncoding::Decode(std::string_view bytes);

} // namespace Vantrel
