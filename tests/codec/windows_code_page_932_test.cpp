// The codec held against a table of code page 932 written out by hand (windows_code_page_932.h):
// each character's code, both ways, through the code-page functions, Encrypt and Decrypt.

#include "codec/code_page.h"
#include "codec/decrypt.h"
#include "codec/encrypt.h"
#include "tests/codec/encrypt_recorder.h"
#include "tests/codec/reference_encoding.h"
#include "tests/codec/windows_code_page_932.h"

#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <vector>

namespace blankwhisper {
namespace {

// Gives at least four upper-case, zero-padded hex digits: 0x41 gives "0041" and 0x82A0 gives
// "82A0". The 16-character buffer holds any 32-bit value.
std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// These are the key phrase's own code lines, built with EncodedTextOf. They always follow the
// message's lines in an encoded text.
const std::u16string Key = u"table key ";

TEST(WindowsCodePage932Test, EachCharacterGoesToItsCodeAndComesBack)
{
    for (const auto& [character, code] : cp932::BothWays) {
        SCOPED_TRACE("U+" + Hex(character) + " and " + Hex(code));
        // Casting to 16 unsigned bits makes 0x8140 compare equal whether the code comes back
        // positive or as its negative 16-bit form.
        EXPECT_EQ(static_cast<std::uint16_t>(CharacterCodeOf(character)), code);
        EXPECT_TRUE(IsEncodable(character));
        EXPECT_EQ(CharacterFromCode(code), character);
        // A double-byte code also arrives as the negative 16-bit value.
        EXPECT_EQ(CharacterFromCode(static_cast<std::int16_t>(code)), character);
    }
}

TEST(WindowsCodePage932Test, ACharacterThatStandsTwiceComesFromBothCodesAndGoesToTheOneWindowsWrites)
{
    // Decoding accepts both codes, but encoding must pick firstCode. So a character read from
    // 0xFA4A is written back as 0x8754.
    for (const auto& [code, character, firstCode] : cp932::SecondCodes) {
        SCOPED_TRACE("U+" + Hex(character) + " at " + Hex(code));
        EXPECT_EQ(CharacterFromCode(code), character);
        EXPECT_EQ(CharacterFromCode(firstCode), character);
        EXPECT_EQ(static_cast<std::uint16_t>(CharacterCodeOf(character)), firstCode);
        EXPECT_TRUE(IsEncodable(character));
    }
}

TEST(WindowsCodePage932Test, RefusedCharactersCannotMakeTheRoundTrip)
{
    for (const char16_t character : cp932::Refused) {
        SCOPED_TRACE("U+" + Hex(character));
        EXPECT_FALSE(IsEncodable(character));
        std::vector<CharacterCode> codes;
        // A refused character gives no codes, so the one-character text adds nothing to the
        // vector.
        EXPECT_EQ(AppendCodesOf(std::u16string(1, character), codes), 0u);
    }
}

// The fixture supplies m_scratch, the file path that Encrypt is given below.
class WindowsCodePage932RunTest : public ScratchFolderTest {};

TEST_F(WindowsCodePage932RunTest, EncryptWritesEachCharacterAsItsCode)
{
    std::u16string message;
    std::u16string expected;
    for (const auto& [character, code] : cp932::BothWays) {
        message += character;
        // Each character becomes one line holding its code, in message order.
        expected += LineOfCode(code);
    }
    expected += EncodedTextOf(Key);

    // The two empty braces stand for the progress callback and the second callback, neither of
    // which is needed here.
    const CodecOutcome outcome = Encrypt(message, Key, {}, {}, m_scratch);

    // On failure the outcome text is printed, narrowed to char one code unit at a time.
    ASSERT_FALSE(outcome.failed) << std::string(outcome.text.begin(), outcome.text.end());
    EXPECT_TRUE(outcome.text == expected);
}

// Decrypt takes no scratch path, so this is a plain test. The SecondCodes lines follow the
// BothWays lines in one encoded text, and both codes of a character that stands twice must read
// back as that character.
TEST(WindowsCodePage932DecryptTest, ReadsEachCodeAsItsCharacter)
{
    std::u16string encoded;
    std::u16string expected;
    for (const auto& [character, code] : cp932::BothWays) {
        encoded += LineOfCode(code);
        expected += character;
    }
    for (const auto& [code, character, firstCode] : cp932::SecondCodes) {
        encoded += LineOfCode(code);
        expected += character;
    }

    // Decrypt looks for the key phrase's lines at the end and strips them. Everything before them
    // must read as the expected characters.
    const CodecOutcome outcome = Decrypt(encoded + EncodedTextOf(Key), Key);

    ASSERT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.text == expected);
}

} // namespace
} // namespace blankwhisper
