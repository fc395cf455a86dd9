#include "codec/key_phrase.h"

#include <gtest/gtest.h>

namespace blankwhisper {
namespace {

struct PaddingCase {
    std::u16string input;
    std::u16string padded;
};

class PadKeyPhraseTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PadKeyPhraseTest, PadsShortTextsToTenCharactersAndLeavesLongerOnesAlone)
{
    EXPECT_EQ(PadKeyPhrase(GetParam().input), GetParam().padded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadKeyPhraseTest,
    ::testing::Values(PaddingCase{u"", u"          "},
                      PaddingCase{u"123456789", u"123456789 "},
                      PaddingCase{u"0123456789", u"0123456789"},
                      PaddingCase{u"twenty-five characters!!!", u"twenty-five characters!!!"},
                      // Characters are counted, not their bytes in the code page.
                      PaddingCase{u"\u3042\u3044\u3046", u"\u3042\u3044\u3046       "},
                      PaddingCase{u"ab  ", u"ab        "},
                      PaddingCase{u"0123456789 ", u"0123456789 "}));

} // namespace
} // namespace blankwhisper
