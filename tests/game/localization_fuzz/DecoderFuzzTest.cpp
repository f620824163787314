/*
 * Feeds random and damaged input to the binary, JSON and CSV readers of localization data. Fuzz
 * generates records and text, and Mutate damages encoded bytes before they go to a decoder. Valid
 * records must round-trip exactly, while damaged input may give a value or a DataError but no
 * other exception and no crash. Each test seeds its own generator, so its input does not depend on
 * which tests ran before it.
 */
#include "engine/core/Log.h"
#include "game/localization/BinaryEncoding.h"
#include "game/localization/DataError.h"
#include "game/localization/ResourceJson.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace Vantrel;

namespace {

// Seeded, so a failure reproduces.
class Fuzz {
public:
    explicit Fuzz(unsigned seed) : rng_(seed) {}

    // Both ends are included, and lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // The list must not be empty, because the upper bound would become -1 and the range invalid.
    template <class T> const T& Pick(const std::vector<T>& items) { return items[Int(0, static_cast<int>(items.size()) - 1)]; }

    // Text mixing plain letters, multi-byte UTF-8, broken UTF-8, white space and the CSV's escapes.
    std::string Text(int maxPieces) {
        // The broken pieces are lone or cut-off UTF-8 bytes. The NUL is built with an explicit
        // count, since a plain "\0" literal would convert to an empty string.
        static const std::vector<std::string> pieces = {
            "a", "Z", " ", "\t", "\n", "\r", ";", "/;", "{comma}", "{newLine}", "{", "}", "ğ", "日本", "😀",
            "\xC2\xA0", "\xE3\x80\x80", "\xE2\x80\xA8", "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\x80", std::string(1, '\0'),
            "English", "german", "\xEF\xBB\xBF", "\"", "\\", "[", "]"};
        std::string s;
        // The limit counts pieces, not bytes, and is drawn once before the loop. Zero pieces give
        // an empty text.
        for (int i = Int(0, maxPieces); i > 0; --i) s += Pick(pieces);
        return s;
    }

    SupportedLanguage Language() {
        // About one in ten values is drawn from -5 to 100, a range that also reaches outside the
        // known languages.
        return static_cast<SupportedLanguage>(Chance(90) ? Int(0, SupportedLanguageCount - 1) : Int(-5, 100));
    }

    // Empty lists, blank ids and repeated languages can all occur; nothing here filters them out.
    std::vector<LocalizeData> Entries() {
        std::vector<LocalizeData> entries(Int(0, 6));
        for (auto& e : entries) {
            e.WordId = Text(4);
            for (int i = Int(0, 5); i > 0; --i) e.WordContainer.push_back({Language(), Text(6)});
        }
        return entries;
    }

    // Flips, cuts, inserts and repeats bytes.
    std::string Mutate(std::string bytes) {
        for (int edits = Int(1, 4); edits > 0; --edits) {
            // Drawn anew for each edit, because earlier edits change the size. For empty bytes it
            // is 0, which still suits the insertion below.
            const int at = bytes.empty() ? 0 : Int(0, static_cast<int>(bytes.size()) - 1);
            switch (Int(0, 4)) {
            case 0: if (!bytes.empty()) bytes[at] = static_cast<char>(Int(0, 255)); break;
            // Only ever shortens: the new size is at most the current one, and 0 empties the
            // string.
            case 1: bytes.resize(Int(0, static_cast<int>(bytes.size()))); break;
            case 2: bytes.insert(bytes.begin() + at, static_cast<char>(Int(0, 255))); break;
            // substr stops at the end, so near it fewer than 16 bytes are repeated. It returns a
            // copy, so the insertion does not read from the string it is changing.
            case 3: if (!bytes.empty()) bytes.insert(at, bytes.substr(at, Int(1, 16))); break;
            // Flips a single bit, a smaller change than the random byte of the first case.
            case 4: if (!bytes.empty()) bytes[at] = static_cast<char>(bytes[at] ^ (1 << Int(0, 7))); break;
            }
        }
        return bytes;
    }

private:
    std::mt19937 rng_;
};

// Decoding either gives a value or a DataError; anything else fails the test.
template <class Decode> void Survives(Decode decode, const std::string& bytes) {
    try {
        (void)decode(bytes);
    } catch (const DataError&) {
    }
}

constexpr int Rounds = 4000;

} // namespace

TEST(DecoderFuzz, BinaryEncodingRoundTripsRandomRecords) {
    Fuzz fuzz(1);
    for (int round = 0; round < Rounds; ++round) {
        const auto entries = fuzz.Entries();
        const auto back = BinaryEncoding::Decode<std::vector<LocalizeData>>(BinaryEncoding::Encode(entries));
        ASSERT_EQ(back.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Only the id and the words are compared; the process flag and the chat are not kept
            // by the encoding.
            ASSERT_EQ(back[i].WordId, entries[i].WordId);
            ASSERT_EQ(back[i].WordContainer, entries[i].WordContainer);
        }
        // Dividing by 7 gives fractions that are mostly inexact, so lost float bits would show. No
        // NaN can arise, which matters because NaN never equals itself.
        const PanelOptions options{fuzz.Text(5), fuzz.Chance(50), static_cast<float>(fuzz.Int(-1000, 1000)) / 7,
                                   static_cast<float>(fuzz.Int(0, 20)) / 10, fuzz.Int(-5, 5000), fuzz.Text(8)};
        ASSERT_EQ(BinaryEncoding::Decode<PanelOptions>(BinaryEncoding::Encode(options)), options);
    }
}

TEST(DecoderFuzz, BinaryDecoderSurvivesMalformedBytes) {
    Fuzz fuzz(2);
    for (int round = 0; round < Rounds; ++round) {
        const std::string entries = fuzz.Mutate(BinaryEncoding::Encode(fuzz.Entries()));
        Survives(BinaryEncoding::Decode<std::vector<LocalizeData>>, entries);
        // The same bytes also go to the wrong decoder, which has to refuse or survive a record of
        // another kind.
        Survives(BinaryEncoding::Decode<PanelOptions>, entries);
        // Makes 0 to 5 copies of one random row, not separately drawn rows.
        const std::string rows = fuzz.Mutate(BinaryEncoding::Encode(std::vector<LanguageType>(fuzz.Int(0, 5), {fuzz.Language(), true})));
        Survives(BinaryEncoding::Decode<std::vector<LanguageType>>, rows);
        Survives(BinaryEncoding::Decode<SupportedLanguage>, fuzz.Mutate(BinaryEncoding::Encode(fuzz.Language())));
        Survives(BinaryEncoding::Decode<PanelOptions>,
                               fuzz.Mutate(BinaryEncoding::Encode(PanelOptions{fuzz.Text(3), true, 1, 2, 3, fuzz.Text(3)})));
        // Starting with the expected mark lets the noise get past the first check and reach the
        // later ones.
        std::string noise = "VTRL";
        for (int i = fuzz.Int(0, 40); i > 0; --i) noise += static_cast<char>(fuzz.Int(0, 255));
        Survives(BinaryEncoding::Decode<std::vector<LocalizeData>>, noise);
    }
}

TEST(DecoderFuzz, ResourceDecoderSurvivesMalformedJson) {
    Fuzz fuzz(3);
    // One valid document for each decoded type. Each text goes to all three decoders, so they also
    // meet well-formed JSON of the wrong shape.
    const std::vector<std::string> seeds = {
        R"([{"WordId": "BUSTED", "WordContainer": [["English", "BUSTED"], ["Turkish", "YAKALANDIN"]]}])",
        R"([{"supportedLanguage": "Korean", "selected": true}, {"supportedLanguage": "Thai", "selected": false}])",
        R"("English")",
    };
    for (int round = 0; round < Rounds; ++round) {
        // Four rounds in five damage a valid document; the rest use text with no JSON structure to
        // begin with.
        const std::string text = fuzz.Chance(80) ? fuzz.Mutate(fuzz.Pick(seeds)) : fuzz.Text(20);
        Survives(ResourceJson::Decode<std::vector<LocalizeData>>, text);
        Survives(ResourceJson::Decode<std::vector<LanguageType>>, text);
        Survives(ResourceJson::Decode<SupportedLanguage>, text);
    }
}

TEST(DecoderFuzz, CsvLoaderSurvivesMalformedFiles) {
    Fuzz fuzz(4);
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::string dir = (std::filesystem::temp_directory_path() / ("citydrive-csv-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    // Malformed rows could otherwise flood the output over 4000 rounds. SetSink hands back the
    // previous sink, which is restored after the loop.
    const auto quiet = engine::Log::SetSink(std::make_shared<engine::RecordingLogSink>());
    for (int round = 0; round < Rounds; ++round) {
        // Half the rounds start from exported records, the rest from a bare header in which "xx"
        // names no language.
        std::string csv = fuzz.Chance(50) ? Utils::ConvertToCsv(fuzz.Entries()) : "WordId;English;xx;Thai\n";
        if (fuzz.Chance(70)) csv = fuzz.Mutate(csv);
        // Added after the mutation, so these lines keep their line ends even when the part above
        // is damaged.
        for (int lines = fuzz.Int(0, 4); lines > 0; --lines) csv += fuzz.Text(8) + "\n";
        // Prepended last, so the byte order mark is intact and sits at the very start of the file.
        if (fuzz.Chance(30)) csv = "\xEF\xBB\xBF" + csv;
        // A new file each round: rewriting one in place makes the file system flush every time.
        const std::string file = dir + "/in" + std::to_string(round) + ".csv";
        std::ofstream(file, std::ios::binary) << csv;
        try {
            // The generated records may have blank ids, but the loader must not return an entry
            // with one.
            for (const LocalizeData& e : Utils::LoadCsv(file)) ASSERT_FALSE(e.WordId.empty());
        } catch (const DataError&) {
        }
        std::filesystem::remove(file);
        SupportedLanguage parsed;
        // The result is ignored. The call stands outside the try block, so even a DataError from
        // it would fail the test.
        Utils::TryParse(fuzz.Text(6), parsed);
    }
    engine::Log::SetSink(quiet);
    std::filesystem::remove_all(dir);
}
