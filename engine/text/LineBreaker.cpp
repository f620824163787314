/*
 * Marks for each character whether a line may end after it. Find makes two passes over one result:
 * libunibreak fills in the breaks for the whole text, then libthai adds word boundaries within
 * each run of Thai characters. The dictionary handle is opened by the constructor, used by Find
 * and released by the destructor.
 */
#include "engine/text/LineBreaker.h"

#include "engine/core/Log.h"

#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

bool IsThai(char32_t cp) { return cp >= 0x0E01 && cp <= 0x0E5B; }

} // namespace

LineBreaker::LineBreaker() {
    // The libunibreak tables are process-wide, so they are set up once however many breakers are
    // made.
    static std::once_flag tables;
    std::call_once(tables, [] { init_linebreak(); });
    thai_ = th_brk_new(nullptr);
    if (!thai_) {
        const std::string message = "Thai word dictionary missing (libthai-data): Thai text cannot wrap by words";
        Log::Error(message);
        throw std::runtime_error(message);
    }
}

LineBreaker::~LineBreaker() { th_brk_delete(thai_); }

std::vector<BreakKind> LineBreaker::Find(std::u32string_view chars, std::string_view language) const {
    std::vector<BreakKind> kinds(chars.size(), BreakKind::None);
    if (chars.empty()) return kinds;

    // Keeps the primary subtag: "zh-Hans" becomes "zh"; a tag without a separator stays whole.
    const std::string lang(language.substr(0, language.find_first_of("-_")));
    std::vector<char> raw(chars.size());
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(chars.data()), chars.size(), lang.c_str(), raw.data());
    for (size_t i = 0; i < chars.size(); ++i) {
        kinds[i] = raw[i] == LINEBREAK_MUSTBREAK ? BreakKind::Must
                   : raw[i] == LINEBREAK_ALLOWBREAK ? BreakKind::Allow
                                                    : BreakKind::None;
    }

    // The Unicode rules never break inside Thai words or between them (no spaces there);
    // the dictionary finds the word boundaries.
    std::vector<thwchar_t> run;
    std::vector<int> positions;
    for (size_t begin = 0; begin < chars.size();) {
        if (!IsThai(chars[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < chars.size() && IsThai(chars[end])) ++end;
        run.assign(chars.begin() + begin, chars.begin() + end);
        // libthai reads a zero-terminated string.
        run.push_back(0);
        positions.resize(run.size());
        const int count = th_brk_wc_find_breaks(thai_, run.data(), positions.data(), positions.size());
        for (int k = 0; k < count; ++k) {
            const size_t at = begin + static_cast<size_t>(positions[k]);
            // A position is the offset in the run where the next word starts, so the break belongs
            // to the character before it: run at 5, position 3 marks kinds[7]. A Must stays.
            if (at > begin && at < end && kinds[at - 1] == BreakKind::None) kinds[at - 1] = BreakKind::Allow;
        }
        begin = end;
    }
    return kinds;
}

} // namespace engine
