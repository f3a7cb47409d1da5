/*
 * Checks UTF-8 decoding, one code point at a time through NextCodePoint and as a whole through
 * Utf8ToUtf16. Both tables pair well-formed text with overlong, surrogate and truncated bytes, and
 * expect the replacement character in place of what is ill-formed.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace huevista {
namespace {

// NextCodePoint moves position forward through its reference parameter. The loop ends only because
// each call consumes at least one byte, even of bad input.
std::u32string Decode(std::string_view utf8) {
    std::u32string decoded;
    for (std::size_t position = 0; position < utf8.size();)
        decoded += NextCodePoint(utf8, position);
    return decoded;
}

struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u32string expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of raw bytes.
void PrintTo(const DecodeCase& decodeCase, std::ostream* out) {
    *out << decodeCase.name;
}

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachMaximalSubpart) {
    EXPECT_EQ(Decode(GetParam().utf8), GetParam().expected);
}

constexpr char32_t R = kReplacementCharacter;

// The number of replacements depends on how far a sequence could still be valid. E2 82 at the end
// is a good start cut short, so it gives one. E0 must be followed by A0 to BF, so in E0 80 AF no
// byte continues another and each gives its own. Some literals are split because a hex escape
// would take a following 'b' or 'A' as another digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "H1 $", U"H1 $"},
                      DecodeCase{"TwoBytes", "\xC3\xA9\xDF\xBF", U"\u00E9\u07FF"},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC\xEF\xBF\xBD", U"\u20AC\uFFFD"},
                      DecodeCase{"FourBytes", "\xF0\x9F\x8E\xA8\xF4\x8F\xBF\xBF",
                                 U"\U0001F3A8\U0010FFFF"},
                      DecodeCase{"StrayContinuation",
                                 "a\x80"
                                 "b",
                                 {U'a', R, U'b'}},
                      DecodeCase{"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
                      DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}},
                      DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
                      DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
                      DecodeCase{"LeadBeforeAscii",
                                 "\xC3"
                                 "A",
                                 {R, U'A'}},
                      DecodeCase{"TruncatedAtEnd", "ok\xE2\x82", {U'o', U'k', R}},
                      DecodeCase{"TruncatedBeforeAscii",
                                 "\xF0\x9F\x8E"
                                 "A",
                                 {R, U'A'}},
                      DecodeCase{"TruncatedBeforeLead", "\xE2\xC3\xA9", {R, U'\u00E9'}}),
    [](const ::testing::TestParamInfo<DecodeCase>& test) { return std::string(test.param.name); });

struct Utf16Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf8ToUtf16, EncodesPairsAndReplacesIllFormedInput) {
    const Utf16Case cases[] = {
        {"empty", "", u""},
        {"Latin-1 and the BMP", "#\xC3\xA9\xE2\x82\xAC", u"#\u00E9\u20AC"},
        {"above the BMP: a surrogate pair", "\xF0\x9F\x8E\xA8", u"\xD83C\xDFA8"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"an overlong '/' is no '/'", "\xC0\xAF", u"\xFFFD\xFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"cut short", "a\xE2\x82", u"a\xFFFD"},
    };
    for (const Utf16Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

}  // namespace
}  // namespace huevista
