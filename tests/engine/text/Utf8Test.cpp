/*
 * Runs DecodeUtf8 over well-formed and malformed byte strings and checks the code points, with one
 * U+FFFD for each rejected byte, together with the byte offsets returned beside them.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Utf8, DecodesAndReplacesEachBadByte) {
    struct Case {
        std::string text;
        std::u32string chars;
    };
    const Case cases[] = {
        {"a\xC3\xA9\xE0\xB8\x81\xF0\x9F\x9A\x97", U"a\u00E9\u0E01\U0001F697"},
        {"\xC3", U"\uFFFD"},                     // truncated
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE0\xB8z", U"\uFFFD\uFFFDz"},         // cut short by a plain byte
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeUtf8(c.text);
        EXPECT_EQ(decoded.chars, c.chars) << c.text;
        // One offset more than characters: the last is the text's length in bytes.
        ASSERT_EQ(decoded.byteOffsets.size(), decoded.chars.size() + 1);
        EXPECT_EQ(decoded.byteOffsets.back(), c.text.size());
    }
    // The é takes bytes 1 and 2, so z starts at 3.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9z").byteOffsets, (std::vector<uint32_t>{0, 1, 3, 4}));
}
