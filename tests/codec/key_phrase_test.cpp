/*
 * Tests PadKeyPhrase, which fills a key phrase with trailing spaces up to ten UTF-16 characters
 * and returns texts of ten or more characters unchanged. Characters are counted, not bytes, so
 * three Japanese characters get seven spaces.
 */
#include "codec/key_phrase.h"

#include "tests/codec/case_name.h"

#include <gtest/gtest.h>

namespace blankwhisper {
namespace {

struct PaddingCase {
    const char* name;
    std::u16string input;
    std::u16string padded;
};

class PadKeyPhraseTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PadKeyPhraseTest, PadsShortTextsToTenCharactersAndLeavesLongerOnesAlone)
{
    EXPECT_EQ(PadKeyPhrase(GetParam().input), GetParam().padded);
}

// Spaces already at the end count toward the ten: "ab  " gets six more. "0123456789 " keeps its
// eleventh character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadKeyPhraseTest,
    ::testing::Values(PaddingCase{"Empty", u"", u"          "},
                      PaddingCase{"NineCharacters", u"123456789", u"123456789 "},
                      PaddingCase{"TenCharacters", u"0123456789", u"0123456789"},
                      PaddingCase{"TwentyFiveCharacters", u"twenty-five characters!!!", u"twenty-five characters!!!"},
                      // Characters are counted, not their bytes in the code page.
                      PaddingCase{"ThreeDoubleByteCharacters", u"\u3042\u3044\u3046", u"\u3042\u3044\u3046       "},
                      PaddingCase{"EndingInSpaces", u"ab  ", u"ab        "},
                      PaddingCase{"TenCharactersAndASpace", u"0123456789 ", u"0123456789 "}),
    CaseName());

} // namespace
} // namespace blankwhisper
