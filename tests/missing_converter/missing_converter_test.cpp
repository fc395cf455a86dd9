// The codec in a process whose C library cannot convert code page 932: this executable's own
// iconv_open, which the codec's calls reach ahead of the C library's, opens no converter.

#include "codec/code_page.h"
#include "codec/decrypt.h"
#include "codec/encrypt.h"
#include "codec/system_texts.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <filesystem>
#include <string>

extern "C" iconv_t iconv_open(const char*, const char*)
{
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

namespace blankwhisper {
namespace {

TEST(MissingConverterTest, EncryptSaysSoBeforeWritingReportingOrYielding)
{
    const std::filesystem::path scratch = std::filesystem::path(::testing::TempDir()) / "missing-converter.dat";
    int calls = 0;

    const CodecOutcome outcome = Encrypt(
        u"abc", u"key phrase", [&](const EncryptProgress&) { ++calls; }, [&] { ++calls; }, scratch);

    EXPECT_EQ(CodePageStatusNow(), CodePageStatus::Missing);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.text, u"Cannot encrypt: code page 932 is not available on this system.");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

TEST(MissingConverterTest, DecryptFailsWithTheWrongKeyText)
{
    // Lines of value 0 alone need no code page, and an empty key phrase matches anything.
    for (const std::u16string& encodedText : {std::u16string(u"\r\n\t    \t "), std::u16string(u"\r\n\t")}) {
        const CodecOutcome outcome = Decrypt(encodedText, u"");

        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.text, texts::WrongKeyText);
    }
}

TEST(MissingConverterTest, NoCharacterHasACode)
{
    for (const char16_t character : {u'A', u'\u0080', u'\u3042'}) {
        EXPECT_EQ(CharacterCodeOf(character), DefaultCharacterCode);
        EXPECT_FALSE(IsEncodable(character));
    }
    for (const std::int32_t code : {0x41, 0x80, 0xFF, 0x82A0})
        EXPECT_EQ(CharacterFromCode(code), std::nullopt);
}

} // namespace
} // namespace blankwhisper
