#pragma once
#include "game/localization/LocalizeData.h"
#include "game/localization/SupportedLanguage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

// Saving and loading of the localization records, the CSV exchange with translators, and two
// text helpers. Every failure to read or write throws DataError; a file or resource that is simply
// not there is no error and gives no object.
//
// Stored types: std::vector<LocalizeData>, std::vector<LanguageType>, SupportedLanguage and
// PanelOptions. A PanelOptions file is always written owner-only (it holds the service key).
class Utils {
public:
    // Writes the record to dataPath, replacing the file as a whole (a crash leaves the old file).
    template <class T> static void SaveDataEditor(const T& data, const std::string& dataPath);
    // The record stored at dataPath, or no object when there is no such file.
    template <class T> static std::optional<T> LoadDataEditor(const std::string& dataPath);
    // The game resource of that name ("AILocalize", ...), or no object when it does not ship.
    template <class T> static std::optional<T> LoadDataResources(std::string_view resourcePath);
    // Writes the record as the game resource of that name (the translators' publish); returns its file.
    template <class T> static std::string SaveDataResources(const T& data, std::string_view resourcePath);

    static bool FileExist(const std::string& dataPath);
    // Deletes the file; logs "Save file could not find !" when there is none.
    static void DeleteData(const std::string& saveFileName);

    // CSV exchange: ";" between cells, one row per word id, one column per language.
    static std::string ConvertToCsv(const std::vector<LocalizeData>& localizeDatas);
    static void SaveCsv(const std::vector<LocalizeData>& localizeDatas, const std::string& path);
    static std::vector<LocalizeData> LoadCsv(const std::string& path);

    // Edit distance over UTF-16 code units, case-sensitive.
    static int LevenshteinDistance(std::string_view a, std::string_view b);
    // The language whose member name is nearest to input (the lower value wins a tie). Always true.
    static bool TryParse(std::string_view input, SupportedLanguage& result);

private:
    static std::string ReadWholeFile(const std::string& path);
    static void WriteWholeFile(const std::string& path, std::string_view bytes, bool ownerOnly);
};

} // namespace Vantrel
