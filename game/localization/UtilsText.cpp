/*
 * Measures how far apart two texts are and uses that to map a misspelt language name to the
 * nearest supported one.
 */
#include "game/localization/Utf8.h"
#include "game/localization/Utils.h"

#include <algorithm>

namespace Vantrel {

int Utils::LevenshteinDistance(std::string_view a, std::string_view b) {
    // In UTF-16 an accented letter such as é is one unit, so changing it costs one edit instead of
    // two.
    const std::u16string s = Utf8::ToUtf16(a), t = Utf8::ToUtf16(b);
    const std::size_t width = t.size() + 1;
    // Cell i * width + j holds the cost of turning the first i units of s into the first j of t.
    // The first row and column are pure insertions and deletions.
    std::vector<int> d((s.size() + 1) * width);
    for (std::size_t i = 0; i <= s.size(); ++i) d[i * width] = static_cast<int>(i);
    for (std::size_t j = 0; j <= t.size(); ++j) d[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= s.size(); ++i)
        for (std::size_t j = 1; j <= t.size(); ++j) {
            const int cost = s[i - 1] == t[j - 1] ? 0 : 1;
            d[i * width + j] = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                                         d[(i - 1) * width + j - 1] + cost});
        }
    return d[s.size() * width + t.size()];
}

bool Utils::TryParse(std::string_view input, SupportedLanguage& result) {
    // -1 means that no name has been measured yet, so the first one is taken whatever its
    // distance.
    int best = -1;
    for (int value = 0; value < SupportedLanguageCount; ++value) {
        const int distance = LevenshteinDistance(input, SupportedLanguageNames[value]);
        if (best < 0 || distance < best) {
            best = distance;
            result = static_cast<SupportedLanguage>(value);
        }
    }
    return true;
}

} // namespace Vantrel
