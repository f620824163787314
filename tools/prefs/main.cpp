// citydrive-prefs: reads and writes the player's preferences store from the command line.
#include "engine/platform/DataFolder.h"
#include "engine/prefs/PrefsStore.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using engine::PrefsStore;
using engine::PrefsValue;

namespace {

constexpr const char* kUsage = R"(usage: citydrive-prefs [--data DIR] COMMAND
Reads and writes the player's preferences store, DIR/prefs.db. DIR defaults to
$XDG_DATA_HOME/citydrive, or ~/.local/share/citydrive.

commands:
  get (int|float|string) KEY        print the value as a read of that type gives it
  set (int|float|string) KEY VALUE  write the value
  has KEY                           exit 0 if the key is stored, 1 if not
  dump                              print every key with its type and value as JSON
  path                              print the store's file path
  load                              commit each TYPE<TAB>KEY<TAB>VALUE line of stdin,
                                    printing "ok N" once line N is committed

exit status: 0 done; 1 key absent (has) or a bad line (load); 2 usage error;
3 the store could not be opened or written.
)";

// The same values are listed in kUsage; change both together.
enum Exit { kDone = 0, kNo = 1, kUsageError = 2, kStoreError = 3 };

// Numbers in floats print as floats, in their shortest round-trip form.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

enum class Type { Int, Float, String };

std::optional<Type> ParseType(std::string_view text) {
    if (text == "int") return Type::Int;
    if (text == "float") return Type::Float;
    if (text == "string") return Type::String;
    return std::nullopt;
}

// The whole text has to be the number. "12abc" stops at the "a" and is refused, "3000000000" is
// out of range for a 32-bit integer, and leading spaces or a plus sign are not accepted either.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An empty result of ParseNumber stays empty on conversion, so nothing means invalid text. Strings
// are accepted as they are, including the empty one.
std::optional<PrefsValue> ParseValue(Type type, std::string_view text) {
    switch (type) {
    case Type::Int: return ParseNumber<std::int32_t>(text);
    case Type::Float: return ParseNumber<float>(text);
    case Type::String: return std::string(text);
    }
    return std::nullopt;
}

// The shortest form that reads back as the same float, independent of the locale; it fits easily
// in 32 characters. Dump also uses it to spell NaN and the infinities.
std::string FormatFloat(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The type held by the value picks the setter, so a key is stored with the type it was parsed as.
// The result is false when the store reports failure.
bool Write(PrefsStore& store, std::string_view key, const PrefsValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) return store.SetFloat(key, *f);
    return store.SetString(key, std::get<std::string>(value));
}

int Usage(const std::string& problem) {
    std::cerr << "citydrive-prefs: " << problem << "\n" << kUsage;
    return kUsageError;
}

// Always ends with kDone, so the status does not reveal an absent key; the has command does.
int Get(const PrefsStore& store, Type type, const std::string& key) {
    switch (type) {
    case Type::Int: std::cout << store.GetInt(key) << "\n"; break;
    case Type::Float: std::cout << FormatFloat(store.GetFloat(key)) << "\n"; break;
    case Type::String: std::cout << store.GetString(key) << "\n"; break;
    }
    return kDone;
}

int Dump(const PrefsStore& store) {
    Json all = Json::object();
    for (const auto& [key, value] : store.Entries()) {
        // JSON has no NaN or infinity; those are shown as the strings "nan", "inf" and "-inf".
        Json shown;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            shown = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            if (std::isfinite(*f)) shown = *f;
            else shown = FormatFloat(*f);
        } else {
            shown = std::get<std::string>(value);
        }
        // The type is needed to read the value back: a float NaN and the string "nan" both show as
        // "nan".
        all[key] = {{"type", engine::PrefsTypeName(value)}, {"value", shown}};
    }
    // Keys and strings are bytes; anything that is not UTF-8 is shown as U+FFFD.
    std::cout << all.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return kDone;
}

// Each line is committed before its "ok N" is printed, so whoever reads the acknowledgements
// knows exactly which lines are safe.
int Load(PrefsStore& store) {
    std::string line;
    // Stops at the first bad line. Lines acknowledged earlier stay committed, as nothing here
    // takes them back.
    for (int number = 1; std::getline(std::cin, line); ++number) {
        const auto firstTab = line.find('\t');
        // Only the first two tabs separate fields, so a value may contain tabs itself. In
        // "int<TAB>laps<TAB>3" the tabs are at 3 and 8: the key is the 4 characters from 4, and
        // the value starts at 9.
        const auto secondTab = firstTab == std::string::npos ? std::string::npos : line.find('\t', firstTab + 1);
        if (secondTab == std::string::npos) {
            std::cerr << "citydrive-prefs: line " << number << ": expected TYPE<TAB>KEY<TAB>VALUE\n";
            return kNo;
        }
        // A view into `line`; it and the pieces cut from it are valid only until the next getline.
        const std::string_view text(line);
        const auto typeText = text.substr(0, firstTab);
        const auto key = text.substr(firstTab + 1, secondTab - firstTab - 1);
        const auto valueText = text.substr(secondTab + 1);
        const auto type = ParseType(typeText);
        if (!type) {
            std::cerr << "citydrive-prefs: line " << number << ": unknown type \"" << typeText << "\"\n";
            return kNo;
        }
        const auto value = ParseValue(*type, valueText);
        if (!value) {
            std::cerr << "citydrive-prefs: line " << number << ": \"" << valueText << "\" is not a valid "
                      << typeText << "\n";
            return kNo;
        }
        // A store failure has its own status, so the caller can tell it from a malformed line.
        if (!Write(store, key, *value)) {
            std::cerr << "citydrive-prefs: line " << number << ": could not be committed\n";
            return kStoreError;
        }
        // std::endl flushes, so a reader on a pipe gets the acknowledgement at once. With a plain
        // newline it could sit in the buffer after the commit.
        std::cout << "ok " << number << std::endl;
    }
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t next = 0;
    // Recognised only as the first argument; requested help goes to standard output and counts as
    // success.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return kDone;
    }
    std::filesystem::path dataFolder;
    // Accepted only before the command; after it, "--data" is just another operand.
    if (next < args.size() && args[next] == "--data") {
        if (next + 1 >= args.size()) return Usage("--data needs a folder");
        dataFolder = args[next + 1];
        next += 2;
    } else {
        dataFolder = engine::DefaultDataFolder();
    }
    if (next >= args.size()) return Usage("no command given");
    const std::string command = args[next++];
    const std::vector<std::string> operands(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());

    // Type, key and value are all checked before the folder is created and the store opened, so a
    // usage error does not touch the player's data.
    std::optional<Type> type;
    if (command == "get" || command == "set") {
        const bool isSet = command == "set";
        if (operands.size() != (isSet ? 3u : 2u))
            return Usage(command + (isSet ? " takes a type, a key and a value" : " takes a type and a key"));
        type = ParseType(operands[0]);
        if (!type) return Usage("unknown type \"" + operands[0] + "\"; use int, float or string");
    } else if (command == "has") {
        if (operands.size() != 1) return Usage("has takes a key");
    } else if (command == "dump" || command == "path" || command == "load") {
        if (!operands.empty()) return Usage(command + " takes no arguments");
    } else {
        return Usage("unknown command \"" + command + "\"");
    }
    std::optional<PrefsValue> value;
    if (command == "set") {
        // `set int laps 3.5` is refused here, since parsing stops at the point with text left
        // over.
        value = ParseValue(*type, operands[2]);
        if (!value) return Usage("\"" + operands[2] + "\" is not a valid " + operands[0]);
    }

    const auto file = PrefsStore::FileIn(dataFolder);
    // Answered before the folder is ensured, so asking for the path does not create it or open the
    // store.
    if (command == "path") {
        std::cout << file.string() << "\n";
        return kDone;
    }
    if (const auto error = engine::EnsureDataFolder(dataFolder)) {
        std::cerr << "citydrive-prefs: cannot create " << dataFolder.string() << ": " << error.message() << "\n";
        return kStoreError;
    }
    auto opened = PrefsStore::Open(file);
    if (!opened.store) {
        std::cerr << "citydrive-prefs: " << opened.error << "\n";
        return kStoreError;
    }
    // The run goes on with the empty store. The notice goes to stderr, so the output of get and
    // dump stays parseable.
    if (opened.recoveredFromDamage)
        std::cerr << "citydrive-prefs: " << file.string() << " was damaged; it was moved aside to "
                  << opened.damagedCopy.string() << " and the store started empty\n";
    // Refers into `opened`, which therefore has to live until the command is done.
    PrefsStore& store = *opened.store;

    if (command == "get") return Get(store, *type, operands[1]);
    // Both optionals are filled for set by the checks above; a write the store refuses gives
    // kStoreError.
    if (command == "set") return Write(store, operands[1], *value) ? kDone : kStoreError;
    if (command == "has") return store.HasKey(operands[0]) ? kDone : kNo;
    if (command == "dump") return Dump(store);
    // Only load is left: path has returned already and unknown names were turned away above.
    return Load(store);
}
