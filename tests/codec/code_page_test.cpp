#include "codec/code_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace blankwhisper {

void PrintTo(const HexDigits& digits, std::ostream* out)
{
    *out << '{';
    for (const auto value : digits)
        *out << ' ' << int(value);
    *out << " }";
}

namespace {

/// "U3042" for U+3042: a case name of letters and digits only.
std::string CharacterName(char16_t character)
{
    char name[8];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(character));
    return name;
}

/// "Code82A0" for a code given as its 16-bit pattern, "Minus32096" for one given signed.
std::string CodeName(std::int32_t code)
{
    char name[16];
    if (code < 0)
        std::snprintf(name, sizeof name, "Minus%d", -code);
    else
        std::snprintf(name, sizeof name, "Code%X", static_cast<unsigned>(code));
    return name;
}

HexDigits Digits(std::initializer_list<std::uint8_t> values)
{
    HexDigits digits;
    for (const auto value : values)
        digits.values[digits.count++] = value;
    return digits;
}

struct CharacterCase {
    char16_t character;
    CharacterCode code;
    HexDigits digits;
};

class CharacterCodeTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterCodeTest, GivesTheCodeItsDigitsAndTheCharacterBack)
{
    const auto& [character, code, digits] = GetParam();
    EXPECT_EQ(CharacterCodeOf(character), code);
    EXPECT_EQ(HexDigitsOf(code), digits);
    EXPECT_EQ(CharacterFromCode(code), character);
    EXPECT_TRUE(IsEncodable(character));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterCodeTest,
    ::testing::Values(CharacterCase{u'\t', 9, Digits({9})},
                      CharacterCase{u'\n', 10, Digits({10})},
                      CharacterCase{u'\r', 13, Digits({13})},
                      CharacterCase{u' ', 0x20, Digits({2, 0})},
                      CharacterCase{u'A', 0x41, Digits({4, 1})},
                      CharacterCase{u'a', 0x61, Digits({6, 1})},
                      CharacterCase{u'\\', 0x5C, Digits({5, 12})},
                      CharacterCase{u'~', 0x7E, Digits({7, 14})},
                      // Half-width katakana A: one byte above 0x7F stays a positive code.
                      CharacterCase{u'\uFF71', 0xB1, Digits({11, 1})},
                      // Hiragana A: a double-byte code is negative; its digits are those of the 16 bits.
                      CharacterCase{u'\u3042', -32096, Digits({8, 2, 10, 0})},
                      CharacterCase{u'\uFFE5', static_cast<CharacterCode>(0x818F), Digits({8, 1, 8, 15})},
                      CharacterCase{u'\u6F22', static_cast<CharacterCode>(0x8ABF), Digits({8, 10, 11, 15})},
                      CharacterCase{u'\uE000', static_cast<CharacterCode>(0xF040), Digits({15, 0, 4, 0})},
                      // Single bytes that Windows maps both ways and glibc's table leaves out.
                      CharacterCase{u'\u0080', 0x80, Digits({8, 0})}, CharacterCase{u'\uF8F0', 0xA0, Digits({10, 0})},
                      CharacterCase{u'\uF8F1', 0xFD, Digits({15, 13})}, CharacterCase{u'\uF8F2', 0xFE, Digits({15, 14})},
                      CharacterCase{u'\uF8F3', 0xFF, Digits({15, 15})}),
    [](const auto& info) { return CharacterName(info.param.character); });

struct DigitsCase {
    CharacterCode code;
    HexDigits digits;
};

class HexDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(HexDigitsTest, WritesTheSixteenBitPatternWithoutLeadingZeros)
{
    EXPECT_EQ(HexDigitsOf(GetParam().code), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexDigitsTest,
                         ::testing::Values(DigitsCase{0, Digits({0})}, DigitsCase{15, Digits({15})},
                                           DigitsCase{16, Digits({1, 0})}, DigitsCase{255, Digits({15, 15})},
                                           // No character has a three-digit code, but none is padded to four.
                                           DigitsCase{0x100, Digits({1, 0, 0})},
                                           DigitsCase{-1, Digits({15, 15, 15, 15})},
                                           DigitsCase{-32768, Digits({8, 0, 0, 0})}),
                         [](const auto& info) { return CodeName(info.param.code); });

struct FromCodeCase {
    std::int32_t code;
    std::optional<char16_t> character;
};

class CharacterFromCodeTest : public ::testing::TestWithParam<FromCodeCase> {};

TEST_P(CharacterFromCodeTest, GivesTheStoredCharacterOrNothing)
{
    EXPECT_EQ(CharacterFromCode(GetParam().code), GetParam().character);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterFromCodeTest,
    // Code 0 is NUL's, but its line reads as nothing.
    ::testing::Values(FromCodeCase{0, std::nullopt}, FromCodeCase{0xB1, u'\uFF71'},
                      // A double-byte code, signed or as the same 16 bits unsigned.
                      FromCodeCase{-32096, u'\u3042'}, FromCodeCase{33440, u'\u3042'},
                      FromCodeCase{0x182A0, std::nullopt}, FromCodeCase{-32769, std::nullopt},
                      FromCodeCase{0x10000, std::nullopt},
                      // A lead byte on its own, a lead byte with an invalid trail byte, and a
                      // "lead byte" that is none.
                      FromCodeCase{0x82, std::nullopt}, FromCodeCase{0x8220, std::nullopt},
                      FromCodeCase{0x41A0, std::nullopt}, FromCodeCase{0xFFFF, std::nullopt}),
    [](const auto& info) { return CodeName(info.param.code); });

TEST(IsEncodableTest, RefusesCharactersTheCodePageCannotCarryBack)
{
    struct Case {
        char16_t character;
        CharacterCode code;
    };
    // NUL has code 0, whose line reads as nothing; the yen sign and the overline map one way onto
    // backslash and tilde; the rest have no code.
    for (const auto& [character, code] :
         {Case{u'\0', 0}, Case{u'\u00A5', 0x5C}, Case{u'\u203E', 0x7E}, Case{u'\u00E9', 0x3F}, Case{u'\u0081', 0x3F},
          Case{char16_t{0xD800}, 0x3F}, Case{char16_t{0xDC00}, 0x3F}, Case{u'\uFFFD', 0x3F}}) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(character));
        EXPECT_EQ(CharacterCodeOf(character), code);
        EXPECT_FALSE(IsEncodable(character));
    }
}

TEST(CodePageTablesTest, AgreeInBothDirectionsOverEveryCode)
{
    int characters = 0;
    for (std::int32_t code = 0; code <= 0xFFFF; ++code) {
        const auto character = CharacterFromCode(code);
        if (!character)
            continue;
        ++characters;
        ASSERT_EQ(CharacterFromCode(static_cast<CharacterCode>(code)), character) << code;
        ASSERT_TRUE(IsEncodable(*character)) << code;
        const auto digits = HexDigitsOf(CharacterCodeOf(*character)).count;
        ASSERT_TRUE(digits == 1 || digits == 2 || digits == 4) << code;
    }
    // 196 single-byte characters and the double-byte ones of the code page.
    EXPECT_GT(characters, 9000);
}

TEST(AppendCodesOfTest, TakesACharacterExactlyWhenTheCodePageCarriesItThereAndBack)
{
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto character = static_cast<char16_t>(unit);
        const bool carried = CharacterFromCode(CharacterCodeOf(character)) == character;
        std::vector<CharacterCode> codes{0x41};
        ASSERT_EQ(AppendCodesOf(std::u16string(1, character), codes), carried ? 1u : 0u) << unit;
        const std::vector<CharacterCode> expected =
            carried ? std::vector<CharacterCode>{0x41, CharacterCodeOf(character)} : std::vector<CharacterCode>{0x41};
        ASSERT_EQ(codes, expected) << unit;
    }
}

TEST(AppendCodesOfTest, StopsBeforeTheFirstCharacterThatCannotMakeTheRoundTrip)
{
    std::vector<CharacterCode> codes;
    EXPECT_EQ(AppendCodesOf(u"a\u3042\u00E9b", codes), 2u);
    EXPECT_EQ(codes, (std::vector<CharacterCode>{0x61, static_cast<CharacterCode>(0x82A0)}));
    EXPECT_EQ(AppendCodesOf(u"", codes), 0u);
    EXPECT_EQ(AppendCodesOf(u"\u00A5", codes), 0u);
    EXPECT_EQ(AppendCodesOf(std::u16string(u"b\0c", 3), codes), 1u);
    EXPECT_EQ(codes, (std::vector<CharacterCode>{0x61, static_cast<CharacterCode>(0x82A0), 0x62}));
}

} // namespace
} // namespace blankwhisper
