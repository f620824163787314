/*
 * Converts the localization records to and from JSON, strictly on reading and with a fixed layout
 * on writing. Decode parses the whole text first, then walks it while the small checkers compare
 * each value with the expected shape; the first mismatch throws and no partial result is returned.
 * A place string is built along the way, so that the error can name the exact element. Encode puts
 * the layout together by hand and leaves only the quoting and escaping of strings to the JSON
 * library.
 */
#include "game/localization/ResourceJson.h"

#include "game/localization/DataError.h"

#include "engine/assets/JsonParse.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace Vantrel {

namespace {

using nlohmann::json;

// An empty place stands for the root. A number as the third entry's id reads "[2].WordId: expected
// a text, found number".
[[noreturn]] void Fail(const std::string& place, const std::string& why) {
    throw DataError((place.empty() ? std::string("top level") : place) + ": " + why);
}

json Parse(std::string_view text) {
    try {
        return engine::ParseJson<json>(text);
    } catch (const engine::AssetError& e) {
        // Rethrown as DataError so that callers meet one exception type for bad syntax and bad
        // content.
        throw DataError(std::string("not valid JSON: ") + e.what());
    }
}

void Expect(const json& value, json::value_t type, const std::string& place, const char* what) {
    if (value.type() != type) Fail(place, std::string("expected ") + what + ", found " + value.type_name());
}

// The match is case-sensitive: "English" is accepted, "english" is refused.
SupportedLanguage Language(const json& value, const std::string& place) {
    Expect(value, json::value_t::string, place, "a language name");
    const auto& name = value.get_ref<const std::string&>();
    const auto language = LanguageByName(name);
    if (!language) Fail(place, "\"" + name + "\" is not a language");
    return *language;
}

// An object with exactly these fields.
void Fields(const json& value, std::initializer_list<const char*> names, const std::string& place) {
    // Must come first: the lookups and the walk below rely on the value being an object.
    Expect(value, json::value_t::object, place, "an object");
    for (const char* name : names)
        if (!value.contains(name)) Fail(place, std::string("missing field \"") + name + "\"");
    // The first loop finds what is missing, this one what is too much, such as a misspelled field
    // beside the right ones.
    for (const auto& [key, _] : value.items()) {
        bool known = false;
        for (const char* name : names) known = known || key == name;
        if (!known) Fail(place, "unknown field \"" + key + "\"");
    }
}

// Steps can be chained: Index("", 3) gives "[3]", and Index("[3].WordContainer", 1) gives
// "[3].WordContainer[1]".
std::string Index(std::string place, std::size_t i) {
    place += '[';
    place += std::to_string(i);
    place += ']';
    return place;
}

// A JSON string, UTF-8 kept as it is.
std::string Text(const std::string& text, const std::string& place) {
    // dump() adds the quotes and escapes, and by default throws type_error on invalid UTF-8.
    try {
        return json(text).dump();
    } catch (const json::type_error&) {
        Fail(place, "the text is not UTF-8");
    }
}

// A value outside the list is written as its number in quotes, such as "99", which Decode refuses
// as no language.
std::string LanguageText(SupportedLanguage language) { return json(LanguageName(language)).dump(); }

} // namespace

template <> std::string ResourceJson::Encode(const std::vector<LocalizeData>& data) {
    // An empty list comes out as "[" and "]" on two lines.
    std::string out = "[\n";
    for (std::size_t i = 0; i < data.size(); ++i) {
        const LocalizeData& entry = data[i];
        const std::string place = Index("", i);
        out += "  {\"WordId\": " + Text(entry.WordId, place + ".WordId") + ", \"WordContainer\": [";
        for (std::size_t j = 0; j < entry.WordContainer.size(); ++j) {
            const Word& word = entry.WordContainer[j];
            // The separator stands before each pair, so the first pair needs only the line break
            // and no comma is left after the last.
            out += (j == 0 ? "\n    [" : ",\n    [") + LanguageText(word.supportedLanguage) + ", " +
                   Text(word.translatedWord, Index(place + ".WordContainer", j)) + "]";
        }
        // An entry without words closes on its own line as "[]}".
        out += entry.WordContainer.empty() ? "]}" : "\n  ]}";
        out += i + 1 < data.size() ? ",\n" : "\n";
    }
    return out + "]\n";
}

template <> std::string ResourceJson::Encode(const std::vector<LanguageType>& data) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < data.size(); ++i)
        out += "  {\"supportedLanguage\": " + LanguageText(data[i].supportedLanguage) +
               ", \"selected\": " + (data[i].selected ? "true" : "false") + (i + 1 < data.size() ? "},\n" : "}\n");
    return out + "]\n";
}

template <> std::string ResourceJson::Encode(const SupportedLanguage& data) { return LanguageText(data) + "\n"; }

template <> std::vector<LocalizeData> ResourceJson::Decode(std::string_view text) {
    const json root = Parse(text);
    Expect(root, json::value_t::array, "", "a list of entries");
    std::vector<LocalizeData> entries;
    entries.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string place = Index("", i);
        const json& item = root[i];
        // Checked before the lookups below, because indexing a const JSON object with a key it
        // lacks is undefined behaviour.
        Fields(item, {"WordId", "WordContainer"}, place);
        Expect(item["WordId"], json::value_t::string, place + ".WordId", "a text");
        const json& words = item["WordContainer"];
        Expect(words, json::value_t::array, place + ".WordContainer", "a list of [language, text] pairs");
        LocalizeData entry;
        entry.WordId = item["WordId"].get<std::string>();
        for (std::size_t j = 0; j < words.size(); ++j) {
            const std::string wordPlace = Index(place + ".WordContainer", j);
            const json& pair = words[j];
            // The size check makes pair[0] and pair[1] valid to read.
            if (!pair.is_array() || pair.size() != 2) Fail(wordPlace, "expected a [language, text] pair");
            Expect(pair[1], json::value_t::string, wordPlace + "[1]", "a text");
            entry.WordContainer.push_back({Language(pair[0], wordPlace + "[0]"), pair[1].get<std::string>()});
        }
        // Order is kept, and repeated ids or languages are not rejected here.
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Each row is checked on its own; how many rows are selected is not.
template <> std::vector<LanguageType> ResourceJson::Decode(std::string_view text) {
    const json root = Parse(text);
    Expect(root, json::value_t::array, "", "a list of language rows");
    std::vector<LanguageType> rows;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string place = Index("", i);
        Fields(root[i], {"supportedLanguage", "selected"}, place);
        Expect(root[i]["selected"], json::value_t::boolean, place + ".selected", "true or false");
        rows.push_back({Language(root[i]["supportedLanguage"], place + ".supportedLanguage"),
                        root[i]["selected"].get<bool>()});
    }
    return rows;
}

// The root itself is the language name, hence the empty place.
template <> SupportedLanguage ResourceJson::Decode(std::string_view text) { return Language(Parse(text), ""); }

} // namespace Vantrel
