/*
 * Checks FillTemplate, which puts named values into holes written as {name} in a form, using
 * gtest's value-parameterized tests. Each case gives only a form and the text expected back. A
 * value goes in as written and is never searched again, and anything that is not a known, closed
 * hole stays untouched: {{n}} gives {7}, because only the inner {n} is a hole.
 */
#include "codec/text_template.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace blankwhisper {
namespace {

struct FillCase {
    const char* name;
    std::u16string form;
    std::u16string expected;

    // PrintTo lets gtest show a failing case by its name, not by the bytes of its strings.
    friend void PrintTo(const FillCase& fillCase, std::ostream* out) { *out << fillCase.name; }
};

class FillTemplateTest : public ::testing::TestWithParam<FillCase> {};

// The same holes for every case: a value that looks like a hole, one with a lone brace, and a
// plain one.
TEST_P(FillTemplateTest, PutsEachValueInItsHoleOnce)
{
    const auto& [name, form, expected] = GetParam();

    const std::u16string text =
        FillTemplate(form, {{u"path", u"/home/{reason}/a{b"}, {u"reason", u"{path}"}, {u"n", u"7"}});

    EXPECT_EQ(text, expected);
}

// The last argument names each generated test after its case, so every name must be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTemplateTest,
    ::testing::Values(FillCase{"NoHoles", u"Blankwhisper", u"Blankwhisper"},
                      FillCase{"Empty", u"", u""},
                      FillCase{"OneHole", u"Length: {n}", u"Length: 7"},
                      FillCase{"SameHoleTwice", u"{n}{n}%", u"77%"},
                      FillCase{"HoleAtStartAndEnd", u"{n} of {n}", u"7 of 7"},
                      FillCase{"ValuesAreNeverSearchedForHoles", u"file {path}: {reason}.",
                               u"file /home/{reason}/a{b: {path}."},
                      FillCase{"UnknownHoleStaysAsWritten", u"{size} {n}", u"{size} 7"},
                      FillCase{"UnclosedBraceStaysAsWritten", u"{n} {n", u"7 {n"},
                      FillCase{"BraceInsideAnUnknownHole", u"{{n}}", u"{7}"},
                      FillCase{"HoleNamesAreCaseSensitive", u"{N}", u"{N}"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace blankwhisper
