// The localization authoring records in their byte form, each kind read from the same bytes.
// Decoding restores exactly what was encoded, so whatever decodes must encode to the same bytes.
#include "FuzzSupport.h"

#include "game/localization/BinaryEncoding.h"
#include "game/localization/DataError.h"

namespace {

template <class T> void DecodeAndCompare(std::string_view bytes) {
    try {
        const T decoded = Vantrel::BinaryEncoding::Decode<T>(bytes);
        if (Vantrel::BinaryEncoding::Encode(decoded) != bytes) __builtin_trap();
    } catch (const Vantrel::DataError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view bytes = fuzz::Bytes(data, size);
    DecodeAndCompare<std::vector<Vantrel::LocalizeData>>(bytes);
    DecodeAndCompare<std::vector<Vantrel::LanguageType>>(bytes);
    DecodeAndCompare<Vantrel::SupportedLanguage>(bytes);
    DecodeAndCompare<Vantrel::PanelOptions>(bytes);
    return 0;
}
