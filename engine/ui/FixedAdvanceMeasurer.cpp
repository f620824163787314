/*
 * Estimates text size by arithmetic alone, without a font. Measure splits the text at newlines and
 * LineCount wraps each piece greedily, returning its line count and raising the shared widest
 * value.
 */
#include "engine/ui/FixedAdvanceMeasurer.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Lines taken by the text between two newlines; widest grows to the widest of them.
float LineCount(std::string_view line, float advance, float maxWidth, bool wrap, float& widest) {
    // Holds word lengths in code points. Consecutive spaces yield words of length 0, so each space
    // still counts towards the width.
    std::vector<int> words;
    int current = 0;
    for (unsigned char c : line) {
        if ((c & 0xC0) == 0x80) continue; // continuation byte: same code point
        if (c == ' ') {
            words.push_back(current);
            current = 0;
        } else {
            ++current;
        }
    }
    words.push_back(current);
    if (!wrap || maxWidth <= 0.0f) {
        // One space between neighbouring words, then the words themselves.
        int chars = static_cast<int>(words.size()) - 1;
        for (int w : words) chars += w;
        widest = std::max(widest, static_cast<float>(chars) * advance);
        return 1.0f;
    }
    // The small addition keeps a quotient just under a whole number from losing a character; at
    // least one per line keeps the divisions below valid.
    const int perLine = std::max(1, static_cast<int>(maxWidth / advance + 1e-4f));
    float lines = 1;
    int used = 0; // characters on the current line
    for (int w : words) {
        int need = used == 0 ? w : used + 1 + w;
        if (need <= perLine) {
            used = need;
        } else if (w <= perLine) {
            widest = std::max(widest, static_cast<float>(used) * advance);
            lines += 1;
            used = w;
        } else {
            // A word longer than a line: break it between characters.
            if (used > 0) {
                widest = std::max(widest, static_cast<float>(used) * advance);
                lines += 1;
            }
            // Subtracting 1 avoids an extra line on exact multiples. With 10 per line, 25
            // characters add 2 lines and leave 5 on the last; 20 add 1 and leave 10.
            lines += static_cast<float>((w - 1) / perLine);
            used = w - (w - 1) / perLine * perLine;
            widest = std::max(widest, static_cast<float>(std::min(w, perLine)) * advance);
        }
    }
    widest = std::max(widest, static_cast<float>(used) * advance);
    return lines;
}

} // namespace

Vec2 FixedAdvanceMeasurer::Measure(std::string_view text, int fontSize, float maxWidth, bool wrap, std::string_view) {
    // Empty text has no height, whereas an empty line within a text counts as one: "a\n" is two
    // lines high.
    if (text.empty()) return Vec2(0.0f);
    const float size = static_cast<float>(fontSize);
    float widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        lines += LineCount(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                           size * 0.5f, maxWidth, wrap, widest);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return Vec2(widest, lines * size);
}

} // namespace engine
