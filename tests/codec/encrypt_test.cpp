#include "codec/code_page.h"
#include "codec/decrypt.h"
#include "codec/encrypt.h"

#include "tests/codec/address_space_limit.h"
#include "tests/codec/descriptor_limit.h"
#include "tests/codec/encrypt_recorder.h"
#include "tests/codec/case_name.h"
#include "tests/codec/reference_encoding.h"
#include "tests/data/mixed_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace blankwhisper {
namespace {

namespace fs = std::filesystem;

/// One character's line: CR LF, then per digit a TAB and that many spaces.
std::u16string Line(std::initializer_list<int> digits)
{
    std::u16string line = u"\r\n";
    for (const int digit : digits)
        line += u'\t' + std::u16string(static_cast<std::size_t>(digit), u' ');
    return line;
}

std::u16string Repeat(std::u16string_view piece, std::size_t count)
{
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

/// The order of a run's reports (E, O, F by phase) and yields (y).
std::string TraceOf(std::u16string_view text, std::size_t blocks)
{
    std::string trace;
    for (const char16_t character : text) {
        trace += 'E';
        trace += std::string(SpacesOfCharacter(character), 'y');
    }
    for (std::size_t i = 0; i < blocks; ++i)
        trace += "Oy";
    return trace + 'F';
}

class EncryptTest : public ScratchFolderTest {};

struct ExampleCase {
    const char* name;
    std::u16string message;
    std::u16string encoded;
    std::string writeTrace;
};

class EncryptExampleTest : public EncryptTest, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(EncryptExampleTest, WritesEachPieceWithOneYieldPerSpaceThenReadsOneBlock)
{
    const auto& [name, message, encoded, writeTrace] = GetParam();
    const std::u16string expected = encoded + Repeat(Line({2, 0}), 10);

    const auto outcome = Run(message, TenSpaces);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, expected);
    // Ten key-phrase spaces, two yields each, then one block read back.
    EXPECT_EQ(m_recorder.trace, writeTrace + "EyyEyyEyyEyyEyyEyyEyyEyyEyyEyy" + "OyF");
    EXPECT_EQ(m_recorder.Figures(EncryptPhase::Outputting), std::vector<int>{100});
    EXPECT_EQ(m_recorder.Figures(EncryptPhase::Finished), std::vector<int>{100});
    const auto byteLength = static_cast<std::int32_t>(2 * (message.size() + 10));
    for (std::size_t i = 0; i < m_recorder.reports.size(); ++i) {
        EXPECT_EQ(m_recorder.reports[i].byteLength, byteLength);
        if (i > 0) {
            EXPECT_GE(m_recorder.reports[i].elapsedSeconds, m_recorder.reports[i - 1].elapsedSeconds);
        }
    }
    EXPECT_TRUE(FolderIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncryptExampleTest,
    ::testing::Values(ExampleCase{"Empty", u"", u"", ""},
                      ExampleCase{"LetterA", u"A", u"\r\n\t    \t ", "Eyyyyy"},
                      // A line break is two characters; no CR LF of the message survives.
                      ExampleCase{"CrLf", u"\r\n", Line({13}) + Line({10}), "E" + std::string(13, 'y') + "E" + std::string(10, 'y')},
                      ExampleCase{"Tab", u"\t", Line({9}), "E" + std::string(9, 'y')},
                      ExampleCase{"HalfWidthKatakanaA", u"\uFF71", Line({11, 1}), "E" + std::string(12, 'y')},
                      ExampleCase{"HiraganaA", u"\u3042", Line({8, 2, 10, 0}), "E" + std::string(20, 'y')},
                      // Single bytes that Windows maps and glibc's table leaves out.
                      ExampleCase{"WindowsOnlyBytes", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3",
                                  Line({8, 0}) + Line({10, 0}) + Line({15, 13}) + Line({15, 14}) + Line({15, 15}),
                                  "E" + std::string(8, 'y') + "E" + std::string(10, 'y') + "E" + std::string(28, 'y') +
                                      "E" + std::string(29, 'y') + "E" + std::string(30, 'y')}),
    CaseName());

TEST_F(EncryptTest, WritesAMultiLineMixedMessageLineByLine)
{
    // Each character: CR LF, then for each hexadecimal digit of its code a TAB and that many spaces.
    const std::u16string expected =
        u"\r\n\t    \t        " // H 48
        u"\r\n\t      \t         " // i 69
        u"\r\n\t             " // CR D
        u"\r\n\t          " // LF A
        u"\r\n\t        \t  \t          \t" // あ 82A0
        u"\r\n\t        \t          \t           \t               " // 漢 8ABF
        u"\r\n\t         " // TAB 9
        u"\r\n\t           \t " // ｱ B1
        u"\r\n\t      \t           " // k 6B
        u"\r\n\t      \t     " // e 65
        u"\r\n\t       \t         " // y 79
        u"\r\n\t  \t" // space 20
        u"\r\n\t  \t" // space 20
        u"\r\n\t  \t" // space 20
        u"\r\n\t  \t" // space 20
        u"\r\n\t  \t" // space 20
        u"\r\n\t  \t" // space 20
        u"\r\n\t  \t"; // space 20

    const auto outcome = Run(u"Hi\r\n\u3042\u6F22\t\uFF71", u"key       ");

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, expected);
}

TEST_F(EncryptTest, EachReportCarriesTheSecondsSinceTheStartRoundedDownToHundredths)
{
    // The run's clock moves on 0.3745 seconds at each yield and stands still in between.
    EncryptClock::time_point now{std::chrono::hours(9)};
    m_recorder.onYield = [&now] { now += std::chrono::microseconds(374'500); };

    const auto outcome =
        Encrypt(u"A", TenSpaces, m_recorder.Sink(), m_recorder.Yield(), m_scratch, [&now] { return now; });

    ASSERT_FALSE(outcome.failed);
    // Before the reports of A and the ten spaces: 0, 5, 7, ... 23 yields (A is 41, a space 20);
    // 25 before the one block's report, 26 before the Finished one.
    const std::vector<double> expected{0, 1.87, 2.62, 3.37, 4.11, 4.86, 5.61, 6.36, 7.11, 7.86, 8.61, 9.36, 9.73};
    ASSERT_EQ(m_recorder.reports.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m_recorder.reports[i].elapsedSeconds, static_cast<float>(expected[i])) << "report " << i;
}

TEST_F(EncryptTest, TheSystemClockTimesTheRunByDefault)
{
    // 26 yields of at least 2 ms each.
    m_recorder.onYield = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };

    const auto outcome = Run(u"A", TenSpaces);

    ASSERT_FALSE(outcome.failed);
    ASSERT_EQ(m_recorder.trace.back(), 'F');
    EXPECT_GE(m_recorder.reports.back().elapsedSeconds, 0.05f);
}

TEST_F(EncryptTest, EmptyKeyPhraseGivesTheSixtyCharacterTextAndItsReports)
{
    const auto outcome = Run(u"", TenSpaces);

    EXPECT_EQ(outcome.text, Repeat(u"\r\n\t  \t", 10));
    EXPECT_EQ(outcome.text.size(), 60u);
    EXPECT_EQ(m_recorder.Figures(EncryptPhase::Encrypting), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(EncryptTest, NothingToEncodeMakesOnlyTheFinishedReport)
{
    const auto outcome = Run(u"", u"");

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, u"");
    EXPECT_EQ(m_recorder.trace, "F");
    EXPECT_TRUE(FolderIsEmpty());
}

/// A message of characters of code 1 (4 bytes each) but the last, of code 1 to 4 (4 to 7 bytes),
/// so that with the ten-space key phrase (60 bytes) the whitespace text is `length` bytes long.
std::u16string MessageEncodedAs(std::size_t length)
{
    const std::size_t bytes = length - 60;
    std::u16string message(bytes / 4, u'\x01');
    message.back() = static_cast<char16_t>(1 + bytes % 4);
    return message;
}

struct ReadBackCase {
    std::size_t length;
    std::vector<int> figures;
};

class EncryptReadBackTest : public EncryptTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(EncryptReadBackTest, ReadsBlocksOfAThousandBytesEachWithAReportAndAYield)
{
    const auto& [length, figures] = GetParam();
    const std::u16string message = MessageEncodedAs(length);

    const auto outcome = Run(message, TenSpaces);

    EXPECT_FALSE(outcome.failed);
    ASSERT_EQ(outcome.text.size(), length);
    EXPECT_EQ(outcome.text, EncodedTextOf(message + TenSpaces));
    EXPECT_EQ(m_recorder.trace, TraceOf(message + TenSpaces, figures.size()));
    EXPECT_EQ(m_recorder.Figures(EncryptPhase::Outputting), figures);
    EXPECT_TRUE(FolderIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EncryptReadBackTest,
                         ::testing::Values(ReadBackCase{999, {100}}, ReadBackCase{1000, {100}},
                                           ReadBackCase{1001, {100, 100}}, ReadBackCase{2000, {0, 100}},
                                           ReadBackCase{2500, {0, 0, 100}}),
                         [](const auto& info) { return "File" + std::to_string(info.param.length) + "Bytes"; });

TEST_F(EncryptTest, LongMixedTextComesBackWhole)
{
    // Long enough to pass through the write and read buffers several times.
    const std::u16string message = MixedMessage(40000);

    const auto outcome = Run(message, u"key phrase \u3042\u3044");

    const std::u16string snapshot = message + u"key phrase \u3042\u3044";
    const std::u16string expected = EncodedTextOf(snapshot);
    ASSERT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.text == expected);
    EXPECT_TRUE(m_recorder.trace == TraceOf(snapshot, (expected.size() + 999) / 1000));
}

TEST_F(EncryptTest, EditsDuringAYieldChangeNeitherTheTextNorTheReports)
{
    std::u16string message = u"message";
    std::u16string keyPhrase = u"key phrase";
    const std::u16string expected = EncodedTextOf(message + keyPhrase);
    m_recorder.onYield = [&] {
        std::fill(message.begin(), message.end(), u'Z');
        std::fill(keyPhrase.begin(), keyPhrase.end(), u'\u3042');
    };

    const auto outcome = Run(message, keyPhrase);

    EXPECT_EQ(outcome.text, expected);
    EXPECT_EQ(m_recorder.trace, TraceOf(u"messagekey phrase", 1));
    for (const auto& report : m_recorder.reports)
        EXPECT_EQ(report.byteLength, 34);
}

TEST_F(EncryptTest, ALongerFileLeftByAnEarlierRunContributesNothing)
{
    std::ofstream(m_scratch) << std::string(5000, 'x');

    const auto outcome = Run(u"", TenSpaces);

    EXPECT_EQ(outcome.text, Repeat(u"\r\n\t  \t", 10));
    EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(EncryptTest, SinkAndYieldThatThrowAreSkipped)
{
    const auto outcome = Encrypt(
        u"A", TenSpaces, [](const EncryptProgress&) { throw std::runtime_error("sink"); },
        [] { throw std::runtime_error("yield"); }, m_scratch);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(EncryptTest, EmptySinkAndYieldAreAllowed)
{
    const auto outcome = Encrypt(u"A", TenSpaces, {}, {}, m_scratch);

    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
}

struct UnencodableCase {
    const char* name;
    std::u16string message;
    std::u16string keyPhrase;
    std::u16string text;
};

class EncryptUnencodableTest : public EncryptTest, public ::testing::WithParamInterface<UnencodableCase> {};

TEST_P(EncryptUnencodableTest, RefusesBeforeWritingReportingOrYielding)
{
    const auto& [name, message, keyPhrase, text] = GetParam();
    std::ofstream(m_folder / "other.txt") << "kept";

    const auto outcome = Run(message, keyPhrase);

    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.text, text);
    EXPECT_EQ(m_recorder.trace, "");
    EXPECT_FALSE(fs::exists(m_scratch));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncryptUnencodableTest,
    ::testing::Values(
        UnencodableCase{"EAcuteInMessage", u"abc\u00E9", TenSpaces,
                        u"Cannot encrypt: the character \"\u00E9\" (U+00E9) at position 4 of the message cannot be "
                        u"carried through code page 932."},
        // The yen sign maps onto the backslash and would come back changed.
        UnencodableCase{"EAcuteInMessageBeforeYenInKeyPhrase", u"message \u00E9", u"ab\u00A5       ",
                        u"Cannot encrypt: the character \"\u00E9\" (U+00E9) at position 9 of the message cannot be "
                        u"carried through code page 932."},
        UnencodableCase{"YenInKeyPhrase", u"message", u"ab\u00A5       ",
                        u"Cannot encrypt: the character \"\u00A5\" (U+00A5) at position 3 of the key phrase cannot "
                        u"be carried through code page 932."},
        UnencodableCase{"LoneSurrogate", u"x" + std::u16string(1, char16_t{0xD800}) + u"y", TenSpaces,
                        u"Cannot encrypt: the character U+D800 at position 2 of the message cannot be carried "
                        u"through code page 932."},
        UnencodableCase{"Emoji", u"\U0001F600", TenSpaces,
                        u"Cannot encrypt: the character \"\U0001F600\" (U+1F600) at position 1 of the message cannot "
                        u"be carried through code page 932."},
        UnencodableCase{"ControlInKeyPhrase", u"", u"key\u0085phrase",
                        u"Cannot encrypt: the character U+0085 at position 4 of the key phrase cannot be carried "
                        u"through code page 932."},
        // NUL's code 0 is written, but its line Decrypt reads as nothing.
        UnencodableCase{"NulInMessage", std::u16string(u"ab\0c", 4), TenSpaces,
                        u"Cannot encrypt: the character U+0000 at position 3 of the message cannot be carried "
                        u"through code page 932."},
        UnencodableCase{"NulInKeyPhrase", u"message", std::u16string(u"key\0phrase", 10),
                        u"Cannot encrypt: the character U+0000 at position 4 of the key phrase cannot be carried "
                        u"through code page 932."}),
    CaseName());

/// What a run is short of, in a child process of its own.
enum class Shortage { Memory, Descriptors };

struct ShortageCase {
    const char* name;
    Shortage shortage;
    std::size_t messageLength;
    /// How many more bytes than it holds the process may map, when it is short of memory.
    std::size_t headroom;
};

/// What the run that met the shortage writes to stderr, as a pattern.
std::string ShortagePattern(const ShortageCase& row)
{
    return row.shortage == Shortage::Memory
               ? "^Cannot encrypt: there is not enough memory for a message of " + std::to_string(row.messageLength) +
                     " characters\\.\n$"
               : "^Cannot encrypt: code page 932 could not be loaded: too many files are open\\.\n$";
}

/// Runs Encrypt on a message of letters A in a process that may map only `headroom` more bytes
/// than it holds, or open no more descriptors; then, with the limit lifted, a short run and the
/// Decrypt of its text. Writes the first run's text to stderr and exits with 0 when that run
/// failed, left no file and made the Finished reports of its failure (one when memory ran out,
/// none when the code page could not be loaded), and the second run's text decrypted back.
[[noreturn]] void EncryptWhenShortOf(const ShortageCase& row, const fs::path& scratch)
{
    const std::u16string message(row.messageLength, u'A');
    if (row.shortage == Shortage::Memory)
        LimitAddressSpaceToCurrentPlus(row.headroom);
    else
        LimitDescriptorsToThoseOpen();
    int finishedReports = 0;
    const auto starved = Encrypt(
        message, TenSpaces, [&](const EncryptProgress& report) { finishedReports += report.phase == EncryptPhase::Finished; },
        {}, scratch);
    const int expectedReports = row.shortage == Shortage::Memory ? 1 : 0;
    const bool failedCleanly = starved.failed && finishedReports == expectedReports && !fs::exists(scratch);
    if (row.shortage == Shortage::Memory)
        LiftAddressSpaceLimit();
    else
        LiftDescriptorLimit();
    const auto fed = Encrypt(u"shortage over", TenSpaces, {}, {}, scratch);
    const auto decrypted = Decrypt(fed.text, TenSpaces);
    std::cerr << Narrow(starved.text) << std::endl;
    EndChild(failedCleanly && !fed.failed && fed.text == EncodedTextOf(u"shortage over" + TenSpaces) &&
                 decrypted.text == u"shortage over",
             scratch.parent_path());
}

class EncryptShortageTest : public EncryptTest, public ::testing::WithParamInterface<ShortageCase> {};

TEST_P(EncryptShortageTest, FailsWithItsOwnTextLeavesNoFileAndIsNotRemembered)
{
    const ShortageCase& row = GetParam();
    if (row.shortage == Shortage::Memory && !AddressSpaceCanBeLimited)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    // A fresh process: no memory freed by earlier tests stays mapped to spare it the limit, and
    // the code page's table is not built yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EncryptWhenShortOf(row, m_scratch), ::testing::ExitedWithCode(0), ShortagePattern(row));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncryptShortageTest,
    ::testing::Values(
        // 36 MB of whitespace text, 72 MB once read back into 16-bit characters; room for the codes
        // of the message and the run's buffers, not for the whole text in 16 bits.
        ShortageCase{"TextReadBack", Shortage::Memory, 4000000, std::size_t{32} << 20},
        // The first run builds the code page's table: room for the failure text, not for mapping
        // iconv's converter modules.
        ShortageCase{"CodePageTable", Shortage::Memory, 20, std::size_t{32} << 10},
        // The first run builds the code page's table: no descriptor free to load the converters.
        ShortageCase{"CodePageConverters", Shortage::Descriptors, 20, 0}),
    CaseName());

} // namespace
} // namespace blankwhisper
