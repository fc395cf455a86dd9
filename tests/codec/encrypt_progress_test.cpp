/*
 * Tests the progress numbers behind Encrypt's reports: the Encrypting figure of each character,
 * where that figure next changes, the Outputting figure of a read-back position, and the elapsed
 * seconds. The figure and its change finder are checked against each other over whole runs: every
 * length up to 3000 character by character, the longest run only at its change points. The
 * Outputting and elapsed values come from tables of cases, and the clock is checked for being
 * steady and for following real time.
 */
#include "codec/encrypt_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace blankwhisper {
namespace {

struct EncryptingCase {
    std::int64_t length;
    std::vector<int> figures; ///< for characters 1, 2, ... in turn
};

class EncryptingFigureTest : public ::testing::TestWithParam<EncryptingCase> {};

TEST_P(EncryptingFigureTest, DividesBeforeMultiplyingAndRoundsDown)
{
    // Only the first figures.size() characters are checked, so the case of length 1000 covers
    // characters 1 to 10 and the case of length 101 covers only character 1.
    const auto& [length, figures] = GetParam();
    for (std::size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(EncryptingProgressFigure(static_cast<std::int64_t>(i) + 1, length), figures[i]) << "character " << i + 1;
}

// With 100 characters the figure is the character's own number except at three places, so the list
// reads 1 to 28, 28, 30 to 56, 56, 57, 59 to 100.
std::vector<int> FiguresOfOneHundredCharacters()
{
    std::vector<int> figures;
    for (int i = 1; i <= 100; ++i)
        figures.push_back(i == 29 ? 28 : i == 57 ? 56 : i == 58 ? 57 : i);
    return figures;
}

// Every case has a different length, so the names built from it never clash.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncryptingFigureTest,
    ::testing::Values(EncryptingCase{10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
                      EncryptingCase{13, {7, 15, 23, 30, 38, 46, 53, 61, 69, 76, 84, 92, 100}},
                      // The double quotient lands just below a whole number for 29, 57 and 58.
                      EncryptingCase{100, FiguresOfOneHundredCharacters()},
                      EncryptingCase{50, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38,
                                          40, 42, 44, 46, 48, 50, 52, 54, 56, 57}},
                      EncryptingCase{1000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, EncryptingCase{101, {0}}),
    [](const auto& info) { return "Length" + std::to_string(info.param.length); });

/// Walks the Encrypting figures of a run of `length` characters as Encrypt does, computing the
/// figure only where NextEncryptingFigureChange says that it changes, and checks each against the
/// figure computed afresh.
void ExpectEveryFigureOfARun(std::int64_t length)
{
    // Starting next at 1 makes the first character compute its figure.
    int figure = 0;
    std::int64_t next = 1;
    for (std::int64_t index = 1; index <= length; ++index) {
        if (index >= next) {
            figure = EncryptingProgressFigure(index, length);
            next = NextEncryptingFigureChange(index, length);
            // A change point at or before the current character would mean the finder makes no
            // progress.
            ASSERT_GT(next, index) << "length " << length << ", character " << index;
        }
        ASSERT_EQ(figure, EncryptingProgressFigure(index, length)) << "length " << length << ", character " << index;
    }
    // The last change point must lie exactly one past the end, length + 1.
    EXPECT_EQ(next, length + 1) << "length " << length;
}

TEST(NextEncryptingFigureChangeTest, GivesEveryFigureOfEveryShortRun)
{
    for (std::int64_t length = 1; length <= 3000; ++length)
        ExpectEveryFigureOfARun(length);
}

TEST(NextEncryptingFigureChangeTest, GivesEveryFigureOfLongRuns)
{
    // A few lengths far above 3000, still walked one character at a time.
    for (const std::int64_t length : {65'536, 99'999, 1'000'003, 1'048'586, 4'194'304})
        ExpectEveryFigureOfARun(length);
}

TEST(NextEncryptingFigureChangeTest, LandsWhereTheDoubleArithmeticFallsShortOfTheWholeNumber)
{
    // With 100 characters the figure stays at 28 for character 29 and moves at 30, and stays
    // at 56 for character 57.
    EXPECT_EQ(NextEncryptingFigureChange(28, 100), 30);
    // From 56 the next change is 58, because character 57 still shows 56. From 57, character 58
    // moves to 57, and from 58, character 59 jumps to 59.
    EXPECT_EQ(NextEncryptingFigureChange(56, 100), 58);
    EXPECT_EQ(NextEncryptingFigureChange(57, 100), 58);
    EXPECT_EQ(NextEncryptingFigureChange(58, 100), 59);
    // Characters 1 to 9 of 1000 give 0, and character 10 gives 1.
    EXPECT_EQ(NextEncryptingFigureChange(1, 1000), 10);
    // The last character points one past the end.
    EXPECT_EQ(NextEncryptingFigureChange(100, 100), 101);
}

TEST(NextEncryptingFigureChangeTest, FindsEachChangeOfTheLongestRun)
{
    // Too long to walk character by character: each change is checked on both of its sides,
    // which, as the figure never goes down, fixes every figure in between.
    const std::int64_t length = std::numeric_limits<std::int32_t>::max() / 2;
    std::int64_t index = 1;
    int changes = 0;
    while (index <= length) {
        const int figure = EncryptingProgressFigure(index, length);
        const std::int64_t next = NextEncryptingFigureChange(index, length);
        ASSERT_GT(next, index);
        ASSERT_EQ(EncryptingProgressFigure(next - 1, length), figure) << next;
        if (next <= length) {
            ASSERT_GT(EncryptingProgressFigure(next, length), figure) << next;
        }
        index = next;
        ++changes;
    }
    EXPECT_EQ(index, length + 1);
    // The run starts at figure 0, and every step raises the figure without going past 100. So 101
    // steps means each figure from 0 to 100 appears exactly once.
    EXPECT_EQ(changes, 101);
}

struct OutputtingCase {
    std::int64_t position;
    std::int64_t fileLength;
    // std::nullopt means no figure is given at all, as for the empty file of the last case.
    std::optional<int> figure;
};

class OutputtingFigureTest : public ::testing::TestWithParam<OutputtingCase> {};

TEST_P(OutputtingFigureTest, IsZeroUntilAtMostOneByteIsLeftThenOneHundred)
{
    EXPECT_EQ(OutputtingProgressFigure(GetParam().position, GetParam().fileLength), GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputtingFigureTest,
                         ::testing::Values(OutputtingCase{1001, 2500, 0}, OutputtingCase{2001, 2500, 0},
                                           OutputtingCase{2501, 2500, 100},
                                           // One byte still unread already gives 100.
                                           OutputtingCase{1001, 1001, 100}, OutputtingCase{1002, 1001, 100},
                                           OutputtingCase{1001, 2000, 0}, OutputtingCase{2001, 2000, 100},
                                           OutputtingCase{1001, 1000, 100}, OutputtingCase{61, 60, 100},
                                           OutputtingCase{999, 1001, 0},
                                           OutputtingCase{1, 0, std::nullopt}),
                         [](const auto& info) {
                             // Position and length together, e.g. "Position1001Of2500", keep each
                             // name unique.
                             return "Position" + std::to_string(info.param.position) + "Of" +
                                    std::to_string(info.param.fileLength);
                         });

struct ElapsedCase {
    double seconds;
    float elapsed;
};

class ElapsedSecondsTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedSecondsTest, RoundsDownToHundredthsThenStoresSinglePrecision)
{
    EXPECT_EQ(ElapsedSecondsFrom(GetParam().seconds), GetParam().elapsed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElapsedSecondsTest,
                         ::testing::Values(ElapsedCase{1.239, static_cast<float>(1.23)}, ElapsedCase{0.5, 0.5f},
                                           ElapsedCase{0.009, 0.0f}, ElapsedCase{2.0, 2.0f},
                                           ElapsedCase{12.345, static_cast<float>(12.34)},
                                           ElapsedCase{0.0, 0.0f}),
                         [](const auto& info) {
                             // Test names must not hold a decimal point, so the seconds are named
                             // in whole milliseconds: 1.239 becomes "Milliseconds1239" and 0.009
                             // becomes "Milliseconds9".
                             return "Milliseconds" + std::to_string(std::llround(info.param.seconds * 1000));
                         });

TEST(ElapsedSecondsTest, MeasuresBetweenTwoClockReadings)
{
    // The start is an arbitrary point five hours past the clock's epoch, since only the difference
    // counts.
    const EncryptClock::time_point start{std::chrono::hours(5)};
    EXPECT_EQ(ElapsedSeconds(start, start + std::chrono::milliseconds(1239)), static_cast<float>(1.23));
    // 9,999,999 ns is one nanosecond short of a hundredth, so it rounds down to 0.
    EXPECT_EQ(ElapsedSeconds(start, start + std::chrono::nanoseconds(9'999'999)), 0.0f);
    EXPECT_EQ(ElapsedSeconds(start, start + std::chrono::seconds(61)), 61.0f);
}

TEST(EncryptClockTest, NeverRunsBackwardsAndAdvancesInHundredths)
{
    static_assert(EncryptClock::is_steady);
    const auto start = EncryptClock::now();
    auto previous = start;
    // A thousand readings taken back to back must never decrease.
    for (int i = 0; i < 1000; ++i) {
        const auto now = EncryptClock::now();
        ASSERT_GE(now, previous);
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The bound sits below the 50 ms slept.
    EXPECT_GE(ElapsedSeconds(start, EncryptClock::now()), 0.03f);
}

} // namespace
} // namespace blankwhisper
