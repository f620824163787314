// The translators' CSV import: a spreadsheet file from outside the game.
#include "FuzzSupport.h"

#include "game/localization/DataError.h"
#include "game/localization/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path file = fuzz::Scratch() / "import.csv";
    fuzz::WriteFile(file, fuzz::Bytes(data, size));
    try {
        Vantrel::Utils::LoadCsv(file.string());
    } catch (const Vantrel::DataError&) {
    }
    return 0;
}
