/*
 * Turns the records into semicolon-separated text and back. Cells are not quoted, so line breaks
 * and semicolons inside a translation travel as {newLine} and {comma}, and loading puts them back.
 * The header row ties the two directions together: saving writes the language names there, and
 * loading uses them to decide which language each cell belongs to. File access goes through the
 * shared whole-file reader and writer.
 */
#include "engine/core/Log.h"
#include "game/localization/DataError.h"
#include "game/localization/Utf8.h"
#include "game/localization/Utils.h"

#include <algorithm>

namespace Vantrel {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The search goes on behind each match, so inserted text is not searched again. from must not be
// empty, or the loop would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    return out.append(text.substr(start));
}

// Gives one part more than there are separators: "a;;b" gives "a", "" and "b", and empty text
// gives one empty part. LoadCsv relies on this when it reads the first line and first cell without
// a size check.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

void TrimTrailingSemicolons(std::string& line) {
    while (!line.empty() && line.back() == ';') line.pop_back();
}

// Trimming comes first, so a line break at the end is dropped instead of becoming {newLine}: "Go;
// now\n" is written as "Go{comma} now".
std::string EscapeCell(const std::string& text) {
    if (text.empty()) return text;
    return ReplaceAll(ReplaceAll(Utf8::TrimEnd(text), "\n", "{newLine}"), ";", "{comma}");
}

} // namespace

std::string Utils::ConvertToCsv(const std::vector<LocalizeData>& localizeDatas) {
    // Columns stand in the order in which their languages first appear in the records; a language
    // without a word gets none.
    std::vector<SupportedLanguage> columns;
    for (const LocalizeData& entry : localizeDatas)
        for (const Word& word : entry.WordContainer)
            if (std::find(columns.begin(), columns.end(), word.supportedLanguage) == columns.end())
                columns.push_back(word.supportedLanguage);

    std::string header = "WordId;";
    for (SupportedLanguage language : columns) header += LanguageName(language) + ";";
    TrimTrailingSemicolons(header);
    std::string csv = header + "\n";

    for (const LocalizeData& entry : localizeDatas) {
        std::string row = entry.WordId + ";";
        for (SupportedLanguage language : columns) {
            const auto word = std::find_if(entry.WordContainer.begin(), entry.WordContainer.end(),
                                           [&](const Word& w) { return w.supportedLanguage == language; });
            // A missing word still gets its separator, which keeps later cells under their own
            // language. If an entry has two words in one language, the first is written.
            if (word != entry.WordContainer.end()) row += EscapeCell(word->translatedWord);
            row += ";";
        }
        // "Id;Hi;;" is written as "Id;Hi". Loading then creates no Word for the languages cut off,
        // whereas an empty cell between filled ones comes back as a Word with empty text.
        TrimTrailingSemicolons(row);
        csv += row + "\n";
    }
    return csv;
}

void Utils::SaveCsv(const std::vector<LocalizeData>& localizeDatas, const std::string& path) {
    // The mark lets spreadsheet programs recognise UTF-8. LoadCsv removes it, since otherwise the
    // first header cell would not equal "WordId".
    WriteWholeFile(path, std::string(ByteOrderMark) + ConvertToCsv(localizeDatas), false);
}

std::vector<LocalizeData> Utils::LoadCsv(const std::string& path) {
    std::string_view content;
    const std::string file = ReadWholeFile(path);
    content = file;
    if (content.starts_with(ByteOrderMark)) content.remove_prefix(ByteOrderMark.size());
    std::vector<std::string> lines = Split(content, '\n');
    // Spreadsheet programs end their lines with "\r\n".
    for (std::string& line : lines)
        if (line.ends_with('\r')) line.pop_back();
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); }))
        throw DataError(path + ": is empty");

    struct Column {
        SupportedLanguage language;
        bool skipped;
    };
    std::vector<Column> columns;
    const std::vector<std::string> header = Split(lines[0], ';');
    if (header[0] != "WordId") throw DataError(path + ": its first line is no header: it must start with WordId");
    for (std::size_t i = 1; i < header.size(); ++i) {
        const auto language = LanguageByName(header[i], true);
        if (!language)
            engine::Log::Error(header[i], " is not a supported language. Check the spelling or add it inside Settings Window");
        // An unknown language keeps its place as a skipped column, so that cell c still belongs to
        // columns[c - 1]. The English filled in for it is never used.
        columns.push_back({language.value_or(SupportedLanguage::English), !language});
    }

    std::vector<LocalizeData> entries;
    // Reading ends at the first empty line after the header; the line break that closes the file
    // produces one.
    for (std::size_t l = 1; l < lines.size() && !lines[l].empty(); ++l) {
        // "/;" is also accepted as a semicolon within a text. It has to be replaced before the
        // split: "Id;a/;b" gives the cells "Id" and "a{comma}b", and the text ends up as "a;b".
        const std::vector<std::string> cells = Split(ReplaceAll(lines[l], "/;", "{comma}"), ';');
        if (cells[0].empty()) continue;
        // Fewer cells than languages are fine, as saving drops empty ones at the end. More would
        // index past columns: with two languages, a row of four cells has three texts and is
        // refused.
        if (cells.size() - 1 > columns.size())
            throw DataError(path + ": line " + std::to_string(l + 1) + " has " + std::to_string(cells.size() - 1) +
                            " text cells, the header names " + std::to_string(columns.size()) + " languages");
        LocalizeData entry;
        entry.WordId = cells[0];
        for (std::size_t c = 1; c < cells.size(); ++c) {
            if (columns[c - 1].skipped) continue;
            entry.WordContainer.push_back(
                {columns[c - 1].language, ReplaceAll(ReplaceAll(cells[c], "{newLine}", "\n"), "{comma}", ";")});
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace Vantrel
