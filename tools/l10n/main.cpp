// citydrive-l10n: the translators' tool. It moves the localization entries between the game's
// resources, the authoring copies in the data folder and CSV files, lists what is untranslated,
// fills gaps through the chat-completion service and publishes the copies back into the game.

#include "engine/core/Log.h"
#include "game/localization/ChatGptApi.h"
#include "game/localization/DataError.h"
#include "game/localization/LanguageType.h"
#include "game/localization/PanelOptions.h"
#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Vantrel;

namespace {

constexpr const char* Usage = R"(usage: citydrive-l10n [--data DIR] COMMAND

  export FILE.csv [--authoring]   write the shipped entries (or the authoring copy) as CSV
  import FILE.csv                 read a CSV into the authoring copy (the copy it replaces is
                                  kept beside it)
  publish                         write the authoring copy over the game's resources (the
                                  assets folder's localization/), showing what changed
  missing                         list the word ids without text, per offered language
  translate --language NAME [--endpoint URL]
                                  fill the empty texts of one language through the
                                  chat-completion service at URL (or $CITYDRIVE_TRANSLATE_ENDPOINT)
  stats                           entries and translated texts per language

--data DIR is the authoring folder (default: the game's data folder). The service key is read
from DIR/PanelOptions.txt or $CITYDRIVE_TRANSLATE_KEY.
)";

// Caps the `running` list in Translate; further jobs wait in the queue.
constexpr int InFlight = 4; // requests under way at once

struct Args {
    std::string command;
    std::vector<std::string> files;
    // Optional, so that an option left out differs from one given with an empty value.
    std::optional<std::string> data, endpoint, language;
    bool authoring = false;
};

// Returns nothing after naming the bad option. Options may stand before or after the command; the
// first bare word is the command and later ones are files. Whether a command has what it needs is
// checked by the command itself.
std::optional<Args> Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an argument. A value
        // that begins with "--" is taken as it stands.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 < argc) return std::string(argv[++i]);
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return std::nullopt;
        };
        if (arg == "--data" || arg == "--endpoint" || arg == "--language") {
            auto v = value();
            if (!v) return std::nullopt;
            (arg == "--data" ? a.data : arg == "--endpoint" ? a.endpoint : a.language) = *v;
        } else if (arg == "--authoring") {
            a.authoring = true;
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return std::nullopt;
        } else if (a.command.empty()) {
            a.command = arg;
        } else {
            a.files.push_back(arg);
        }
    }
    return a;
}

// The entries to work on: the authoring copy once there is one, else the shipped resource.
std::vector<LocalizeData> Entries(const char*& source) {
    // A copy that loads wins even if its list is empty; the shipped resource is used only when no
    // copy is returned.
    if (auto copy = Utils::LoadDataEditor<std::vector<LocalizeData>>(Prefix::Localize())) {
        source = "authoring copy";
        return std::move(*copy);
    }
    source = "shipped resource";
    return Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId).value_or(std::vector<LocalizeData>{});
}

// The offered languages (authoring copy, else shipped), or the ones the entries use.
std::vector<SupportedLanguage> Languages(const std::vector<LocalizeData>& entries) {
    auto rows = Utils::LoadDataEditor<std::vector<LanguageType>>(Prefix::SupportedLanguage());
    if (!rows) rows = Utils::LoadDataResources<std::vector<LanguageType>>(Prefix::SupportedLanguageId);
    std::vector<SupportedLanguage> languages;
    if (rows)
        for (const LanguageType& row : *rows)
            if (row.selected) languages.push_back(row.supportedLanguage);
    // Reached when no row is selected or there are no rows. Languages then appear in the order the
    // entries first use them.
    if (languages.empty())
        for (const LocalizeData& e : entries)
            for (const Word& w : e.WordContainer)
                if (std::find(languages.begin(), languages.end(), w.supportedLanguage) == languages.end())
                    languages.push_back(w.supportedLanguage);
    return languages;
}

// The entry's first word in that language, or null.
template <class Entry> auto* WordOf(Entry& e, SupportedLanguage language) {
    // The pointer's constness follows the entry's: Translate gets a writable word from its own
    // list, while HasText gets a read-only one. It points into WordContainer, so adding a word to
    // that entry can invalidate it.
    auto it = std::find_if(e.WordContainer.begin(), e.WordContainer.end(),
                           [&](const Word& w) { return w.supportedLanguage == language; });
    return it == e.WordContainer.end() ? nullptr : &*it;
}

// A word that is absent and one with empty text both count as untranslated.
bool HasText(const LocalizeData& e, SupportedLanguage language) {
    const Word* w = WordOf(e, language);
    return w && !w->translatedWord.empty();
}

int Export(const Args& a) {
    // The comma expression prints the usage and then yields the exit status 2.
    if (a.files.size() != 1) return std::fputs(Usage, stderr), 2;
    std::vector<LocalizeData> entries;
    // Asked for by name, the authoring copy has no fallback: if it is absent the export fails
    // rather than writing the shipped entries in its place.
    if (a.authoring) {
        auto copy = Utils::LoadDataEditor<std::vector<LocalizeData>>(Prefix::Localize());
        if (!copy) return std::fprintf(stderr, "there is no authoring copy at %s\n", Prefix::Localize().c_str()), 1;
        entries = std::move(*copy);
    } else {
        // `entries` is still empty here, so it doubles as the default when the resource gives
        // nothing.
        entries = Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId).value_or(entries);
    }
    Utils::SaveCsv(entries, a.files[0]);
    std::printf("exported %zu entries to %s\n", entries.size(), a.files[0].c_str());
    return 0;
}

// Copies the file to "<file>.before-import-<UTC time>" (never over an earlier copy) and returns
// the copy's name; nothing when there is no such file.
std::optional<std::string> KeepAside(const std::string& file) {
    if (!Utils::FileExist(file)) return std::nullopt;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // The stamp takes 16 characters and a terminator, well within the buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string stem = file + ".before-import-" + stamp;
    std::string target = stem;
    // A second import within the same second finds the name taken and uses "-2", then "-3", and so
    // on.
    for (int n = 2; Utils::FileExist(target); ++n) target = stem + "-" + std::to_string(n);
    std::error_code error;
    std::filesystem::copy_file(file, target, error);
    // Throwing stops Import before it overwrites the only copy.
    if (error) throw DataError(file + ": cannot be kept as " + target + ": " + error.message());
    return target;
}

int Import(const Args& a) {
    if (a.files.size() != 1) return std::fputs(Usage, stderr), 2;
    const auto entries = Utils::LoadCsv(a.files[0]);
    // The import replaces the whole authoring copy: a file without texts would leave nothing of it.
    const char* empty = entries.empty() ? "holds no entries"
                        : std::all_of(entries.begin(), entries.end(), [](const LocalizeData& e) { return e.WordContainer.empty(); })
                            ? "holds no texts in any language"
                            : nullptr;
    if (empty)
        return std::fprintf(stderr, "%s %s; the authoring copy is left as it is\n", a.files[0].c_str(), empty), 1;
    // Has to come before the save; afterwards the file would already hold the imported entries.
    const auto kept = KeepAside(Prefix::Localize());
    Utils::SaveDataEditor(entries, Prefix::Localize());
    std::printf("imported %zu entries into %s\n", entries.size(), Prefix::Localize().c_str());
    if (kept) std::printf("the copy it replaced is kept as %s\n", kept->c_str());
    return 0;
}

// The languages whose text differs between two versions of an entry (a word that is in one only
// counts), in the order of `now`, then of `before`.
std::vector<std::string> ChangedLanguages(const LocalizeData& before, const LocalizeData& now) {
    // Compares in both directions, since one pass cannot see words that exist only on the other
    // side. With English "Go" and French "Va" before, and English "Start" and German "Los" now,
    // the first pass notes English and German. The second meets English again, skips it as already
    // listed, and adds French.
    std::vector<std::string> names;
    const auto note = [&](const LocalizeData& from, const LocalizeData& other) {
        for (const Word& w : from.WordContainer) {
            const Word* there = WordOf(other, w.supportedLanguage);
            const std::string name = LanguageName(w.supportedLanguage);
            if ((!there || there->translatedWord != w.translatedWord) &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    };
    note(now, before);
    note(before, now);
    return names;
}

// What publishing `now` over `before` changes, one entry a line.
void ShowChanges(const std::vector<LocalizeData>& before, const std::vector<LocalizeData>& now) {
    // Gives the address of the first entry with the id, not a copy; the identity check further
    // down depends on that.
    const auto find = [](const std::vector<LocalizeData>& in, const std::string& id) -> const LocalizeData* {
        auto it = std::find_if(in.begin(), in.end(), [&](const LocalizeData& e) { return e.WordId == id; });
        return it == in.end() ? nullptr : &*it;
    };
    bool any = false;
    for (const LocalizeData& e : now)
        if (!find(before, e.WordId)) any = true, std::printf("added: %s\n", e.WordId.c_str());
    for (const LocalizeData& e : before)
        if (!find(now, e.WordId)) any = true, std::printf("removed: %s\n", e.WordId.c_str());
    for (const LocalizeData& e : now) {
        const LocalizeData* old = find(before, e.WordId);
        // When an id occurs more than once in `now`, only its first entry is compared. The address
        // check skips the later ones, so one id yields at most one "changed" line.
        if (old != nullptr && &e == find(now, e.WordId)) {
            std::string list;
            for (const std::string& name : ChangedLanguages(*old, e)) list += (list.empty() ? "" : ", ") + name;
            if (!list.empty()) any = true, std::printf("changed: %s (%s)\n", e.WordId.c_str(), list.c_str());
        }
    }
    if (!any) std::printf("no changes to the entries\n");
}

// Writes the authoring copies over the game's resources: this is how a translation reaches the game.
int Publish() {
    const auto copy = Utils::LoadDataEditor<std::vector<LocalizeData>>(Prefix::Localize());
    if (!copy)
        return std::fprintf(stderr, "there is no authoring copy at %s: import or translate first\n", Prefix::Localize().c_str()), 1;
    // Publishing an empty list would replace the game's texts with nothing.
    if (copy->empty())
        return std::fprintf(stderr, "the authoring copy %s holds no entries; nothing is published\n", Prefix::Localize().c_str()), 1;
    // Has to run before the save below, which overwrites the very resource it compares with.
    ShowChanges(Utils::LoadDataResources<std::vector<LocalizeData>>(Prefix::LocalizeId).value_or(std::vector<LocalizeData>{}),
                *copy);
    // The save is an argument of the print, so the line appears only after it has returned.
    std::printf("published %zu entries to %s\n", copy->size(), Utils::SaveDataResources(*copy, Prefix::LocalizeId).c_str());
    // The offered languages and the default one, where the tools keep copies of them too.
    if (const auto rows = Utils::LoadDataEditor<std::vector<LanguageType>>(Prefix::SupportedLanguage()))
        std::printf("published the offered languages to %s\n", Utils::SaveDataResources(*rows, Prefix::SupportedLanguageId).c_str());
    // Without an authoring copy of the setting, the game's own resource is left untouched.
    if (const auto language = Utils::LoadDataEditor<SupportedLanguage>(Prefix::DefaultLanguage()))
        std::printf("published the default language to %s\n", Utils::SaveDataResources(*language, Prefix::DefaultLanguageId).c_str());
    return 0;
}

int Missing() {
    // Set by Entries on both of its paths before it is printed.
    const char* source;
    const auto entries = Entries(source);
    std::printf("entries: %zu (%s)\n", entries.size(), source);
    for (SupportedLanguage language : Languages(entries)) {
        std::vector<std::string> ids;
        // Uses the same test as Stats, so for each language the missing and translated counts add
        // up to the number of entries.
        for (const LocalizeData& e : entries)
            if (!HasText(e, language)) ids.push_back(e.WordId);
        std::printf("%s: %zu missing\n", LanguageName(language).c_str(), ids.size());
        for (const std::string& id : ids) std::printf("  %s\n", id.c_str());
    }
    // Gaps are a report, not a failure: the exit status is 0 even when texts are missing.
    return 0;
}

int Stats() {
    const char* source;
    const auto entries = Entries(source);
    std::printf("entries: %zu (%s)\n", entries.size(), source);
    for (SupportedLanguage language : Languages(entries)) {
        const auto done = std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return HasText(e, language); });
        // The count is cast to long to match %ld, as the iterator difference type may differ by
        // platform.
        std::printf("%-18s %4ld / %zu translated\n", LanguageName(language).c_str(), static_cast<long>(done), entries.size());
    }
    return 0;
}

// For "  Start\n" the first kept index is 2 and the last is 6, so 5 characters remain. Text of
// white space alone becomes empty, which Translate counts as a failure.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Queues the entries that have English text but none in the target language, keeps up to InFlight
// requests going, and loops until queue and running list are both empty. The answer callback
// changes `entries` and saves them; the loop only counts results and starts new requests.
int Translate(const Args& a) {
    if (!a.language) return std::fputs(Usage, stderr), 2;
    const auto target = LanguageByName(*a.language, true);
    if (!target) {
        // The nearest name is only suggested. Translating into a guessed language would fill the
        // copy with unwanted texts.
        SupportedLanguage nearest;
        Utils::TryParse(*a.language, nearest);
        std::fprintf(stderr, "unknown language \"%s\"; did you mean %s?\n", a.language->c_str(), LanguageName(nearest).c_str());
        return 2;
    }
    const char* fromEnvironment = std::getenv("CITYDRIVE_TRANSLATE_ENDPOINT");
    // The option wins over the environment. An empty --endpoint does not fall back to the variable
    // but ends in the message below.
    const std::string endpoint = a.endpoint ? *a.endpoint : fromEnvironment ? fromEnvironment : "";
    if (endpoint.empty()) {
        std::fputs("which service? pass --endpoint URL (its address, e.g. https://host) "
                   "or set CITYDRIVE_TRANSLATE_ENDPOINT\n", stderr);
        return 2;
    }
    ChatGptApi::SetServiceAddress(endpoint);
    // Only a warning, so a service that asks for no key can still be used.
    if (ChatGptApi::ApiKey().empty())
        std::fputs("warning: no service key (PanelOptions file or CITYDRIVE_TRANSLATE_KEY); "
                   "the service will likely refuse the requests\n", stderr);
    const PanelOptions options = Utils::LoadDataEditor<PanelOptions>(Prefix::PanelOptions()).value_or(PanelOptions{});
    const std::string name = LanguageName(*target);
    const std::string instruction =
        (options.prompt.empty() ? "Translate this text of a car game's user interface. Keep it short, keep its letter "
                                  "case and answer with the translation only."
                                : options.prompt) + "\nTarget language: " + name;

    const char* source;
    auto entries = Entries(source);
    std::deque<std::size_t> jobs;
    // Existing translations are not sent again. With English as the target the two conditions
    // contradict each other, so no job is queued.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!HasText(entries[i], *target) && HasText(entries[i], SupportedLanguage::English)) jobs.push_back(i);
    // Taken now because the queue shrinks as requests start, while the progress line needs the
    // full number.
    const std::size_t total = jobs.size();
    std::printf("%zu texts to translate into %s (%s)\n", total, name.c_str(), source);

    std::size_t translated = 0, failed = 0;
    // Pairs each entry's index with the handle of its request, so that a finished task can be
    // matched to its outcome in `answered`.
    std::vector<std::pair<std::size_t, std::shared_ptr<const RequestTask>>> running;
    std::map<std::size_t, bool> answered;
    while (!jobs.empty() || !running.empty()) {
        while (!jobs.empty() && running.size() < InFlight) {
            const std::size_t i = jobs.front();
            jobs.pop_front();
            LocalizeData& e = entries[i];
            if (!e.Chat) e.Chat = std::make_shared<Chat>();
            // The English word cannot be null here: only entries with English text were queued,
            // and the callback does not remove words.
            GptSubmitData data{e.WordId, instruction, options.temperature, options.maxToken, *target,
                               WordOf(e, SupportedLanguage::English)->translatedWord, e.Chat};
            // The index is captured by value because the loop variable is gone by the time a later
            // answer arrives. Indices stay valid since `entries` neither grows nor shrinks during
            // the run, whereas a pointer to a word might not survive a push_back.
            running.emplace_back(i, ChatGptApi::SendToChatGpt(std::move(data), [&, i](const TranslateData& t) {
                LocalizeData& entry = entries[i];
                const std::string text = Trimmed(t.Message);
                if (Word* w = WordOf(entry, t.SupportedLanguage)) w->Write(text);
                else entry.WordContainer.push_back({t.SupportedLanguage, text});
                // An empty answer is stored as empty text and marked as failed, so the entry still
                // counts as untranslated and the next run queues it again.
                answered[i] = !text.empty();
                // The whole copy is saved after each answer. An interrupted run keeps what has
                // arrived, and the next one continues from it because Entries prefers the
                // authoring copy.
                Utils::SaveDataEditor(entries, Prefix::Localize()); // nothing translated is lost
            }));
        }
        ChatGptApi::Poll();
        std::erase_if(running, [&](const auto& job) {
            if (!job.second->IsDone()) return false;
            // Looking up an index that has no answer inserts false, so a request that ends without
            // its callback having run counts as failed.
            answered[job.first] ? ++translated : ++failed;
            // The carriage return redraws one line. It goes to stderr, so redirected standard
            // output gets only the opening line and the summary.
            std::fprintf(stderr, "\r%s: %zu/%zu translated, %zu failed", name.c_str(), translated, total, failed);
            return true;
        });
        // Gives up the processor between rounds instead of spinning while requests are pending.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (total) std::fputc('\n', stderr);
    std::printf("translated %zu of %zu; authoring copy: %s\n", translated, total, Prefix::Localize().c_str());
    // One failure is enough for status 1, although the other texts are already saved.
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = Parse(argc, argv);
    if (!args || args->command.empty()) return std::fputs(Usage, stderr), 2;
    // Has to precede the commands, because they ask Prefix for the paths of the authoring files.
    if (args->data) Prefix::UseDataFolder(*args->data);
    try {
        if (args->command == "export") return Export(*args);
        if (args->command == "import") return Import(*args);
        if (args->command == "publish") return Publish();
        if (args->command == "missing") return Missing();
        if (args->command == "stats") return Stats();
        if (args->command == "translate") return Translate(*args);
    } catch (const DataError& e) {
        std::fprintf(stderr, "citydrive-l10n: %s\n", e.what());
        return 1;
    }
    // Each known command has returned by now, so only an unknown name gets here.
    std::fprintf(stderr, "unknown command %s\n", args->command.c_str());
    std::fputs(Usage, stderr);
    return 2;
}
