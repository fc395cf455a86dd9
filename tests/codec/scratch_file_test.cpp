// The scratch file under attack: what other programs, the file system and the system's limits do
// to it during a run, seen directly and through Encrypt.

#include "codec/encrypt.h"
#include "codec/scratch_file.h"

#include "tests/codec/case_name.h"
#include "tests/codec/encrypt_recorder.h"
#include "tests/codec/reference_encoding.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace blankwhisper {
namespace {

namespace fs = std::filesystem;

std::string ContentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Every path under the folder, with the content of each file.
std::vector<std::pair<fs::path, std::string>> Listing(const fs::path& folder)
{
    std::vector<std::pair<fs::path, std::string>> listing;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        listing.emplace_back(entry.path(), entry.is_regular_file() ? ContentOf(entry.path()) : std::string());
    std::sort(listing.begin(), listing.end());
    return listing;
}

/// The run's file as another program can still reach it once it has no name: through the
/// descriptor that holds it, under /proc. Empty when no descriptor holds it.
fs::path ThroughProc(const fs::path& scratch)
{
    const std::string deleted = scratch.native() + " (deleted)";
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error).native() == deleted)
            return entry.path();
    }
    return {};
}

class ScratchFileTest : public ScratchFolderTest {
protected:
    std::u16string FailureText(std::u16string_view step, std::u16string_view reason) const
    {
        return u"Cannot encrypt: the scratch file " + m_scratch.u16string() + u" could not be " +
               std::u16string(step) + u": " + std::u16string(reason) + u".";
    }
};

struct CreationCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> prepare; // gives the scratch file's path
    std::u16string reason;
};

class ScratchFileCreationTest : public ScratchFileTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(ScratchFileCreationTest, FailsWithTheRealReasonFinishesAndLeavesTheFolderAsItWas)
{
    const auto& [name, prepare, reason] = GetParam();
    const fs::path scratch = prepare(m_folder);
    const auto before = Listing(m_folder);

    const auto outcome = Encrypt(u"A", TenSpaces, m_recorder.Sink(), m_recorder.Yield(), scratch);

    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.text, u"Cannot encrypt: the scratch file " + scratch.u16string() + u" could not be created: " +
                                reason + u".");
    ASSERT_EQ(m_recorder.trace, "F");
    EXPECT_EQ(m_recorder.reports[0].progress, 100);
    EXPECT_EQ(m_recorder.reports[0].byteLength, 22);
    EXPECT_EQ(Listing(m_folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScratchFileCreationTest,
    ::testing::Values(
        // A folder name in Japanese shows that the path reaches the text unchanged.
        CreationCase{"MissingFolder", [](const fs::path& folder) { return folder / u8"\u65E5\u672C" / "temp.dat"; },
                     u"No such file or directory"},
        CreationCase{"FileForFolder",
                     [](const fs::path& folder) {
                         std::ofstream(folder / "plain") << "a regular file";
                         return folder / "plain" / "temp.dat";
                     },
                     u"Not a directory"},
        // The old file cannot be deleted: its reason, not the creation's "File exists".
        CreationCase{"DirectoryAtThePath",
                     [](const fs::path& folder) {
                         fs::create_directory(folder / "temp.dat");
                         std::ofstream(folder / "temp.dat" / "kept.txt") << "kept";
                         return folder / "temp.dat";
                     },
                     u"Is a directory"}),
    CaseName());

/// What another program, or a failing disk, does to the file, reached through /proc, while the
/// run waits in a yield.
struct ChangeCase {
    const char* name;
    std::function<void(const fs::path& file)> change;
};

class ScratchFileChangeTest : public ScratchFileTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ScratchFileChangeTest, AChangeDuringTheReadBackFailsTheRunAndLeavesNoFile)
{
    // 72 060 bytes: more than the read-back takes from the file at once, so the change at the
    // yield after the first block reaches bytes still to be read.
    const std::u16string message(8000, u'A');
    bool changed = false;
    m_recorder.onYield = [&] {
        if (!changed && m_recorder.reports.back().phase == EncryptPhase::Outputting) {
            changed = true;
            const fs::path file = ThroughProc(m_scratch);
            ASSERT_FALSE(file.empty());
            GetParam().change(file);
        }
    };

    const auto outcome = Run(message, TenSpaces);

    EXPECT_TRUE(changed);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.text, FailureText(u"read back", u"another program changed it during the run"));
    EXPECT_EQ(m_recorder.reports.back().phase, EncryptPhase::Finished);
    EXPECT_TRUE(FolderIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScratchFileChangeTest,
    ::testing::Values(ChangeCase{"Truncated", [](const fs::path& file) { fs::resize_file(file, 0); }},
                      ChangeCase{"ExtendedWithZeros",
                                 [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) + 1000); }},
                      ChangeCase{"TextAppended",
                                 [](const fs::path& file) { std::ofstream(file, std::ios::app) << "someone else's"; }},
                      ChangeCase{"OneByteOverwrittenInPlace",
                                 [](const fs::path& file) {
                                     std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
                                     stream.seekp(-1, std::ios::end);
                                     stream.put('x');
                                 }}),
    CaseName());

TEST_F(ScratchFileTest, ReadsBackExactlyWhatWasWrittenOrRefusesAFileOfAnotherLength)
{
    ScratchFile file(m_scratch);
    ASSERT_FALSE(file.Create());
    ASSERT_FALSE(file.Write(std::string_view("\r\n\t    \t ")));

    std::int64_t length = 0;
    ASSERT_FALSE(file.Rewind(length));
    EXPECT_EQ(length, 9);
    std::string readBack(16, '\0');
    std::size_t size = 0;
    ASSERT_FALSE(file.Read(readBack, size));
    EXPECT_EQ(readBack.substr(0, size), "\r\n\t    \t ");
    EXPECT_FALSE(file.Read(readBack, size));
    EXPECT_EQ(size, 0u);

    // Cut short between the write phase and the read-back: refused before a byte is read.
    fs::resize_file(ThroughProc(m_scratch), 4);
    const auto error = file.Rewind(length);
    EXPECT_TRUE(error);
    EXPECT_EQ(error.message(), "another program changed it during the run");
    EXPECT_TRUE(FolderIsEmpty());
}

/// Runs Encrypt in a process whose files may not grow beyond `limit` bytes, writes the result
/// to stderr and exits with 0 when the run failed, ended with its one Finished report, read
/// nothing back and left no file.
[[noreturn]] void EncryptUnderFileSizeLimit(std::u16string_view message, const fs::path& scratch, rlim_t limit)
{
    const rlimit fileSize{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    std::signal(SIGXFSZ, SIG_IGN);
    Recorder recorder;
    const auto outcome = Encrypt(message, TenSpaces, recorder.Sink(), recorder.Yield(), scratch);
    std::cerr << Narrow(outcome.text) << std::endl;
    const bool finishedOnce = recorder.trace.find('F') == recorder.trace.size() - 1;
    const bool nothingRead = recorder.trace.find('O') == std::string::npos;
    EndChild(outcome.failed && finishedOnce && nothingRead && !fs::exists(scratch), scratch.parent_path());
}

TEST_F(ScratchFileTest, AFileSizeLimitReachedMidWriteFailsAndLeavesNoFile)
{
    // 180 000 bytes: the write phase hands the file a few buffers before the limit stops it.
    const std::u16string message(20000, u'A');
    EXPECT_EXIT(EncryptUnderFileSizeLimit(message, m_scratch, 100000), ::testing::ExitedWithCode(0),
                "Cannot encrypt: the scratch file .*/temp\\.dat could not be written: File too large\\.");
}

TEST_F(ScratchFileTest, APlantedSymbolicLinkIsNeverWrittenThrough)
{
    const fs::path target = m_folder / "target.txt";
    std::ofstream(target) << "precious";
    fs::create_symlink(target, m_scratch);

    const auto outcome = Run(u"A", TenSpaces);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    EXPECT_EQ(ContentOf(target), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_scratch)));
}

TEST_F(ScratchFileTest, TheFileHasNoNameAndIsTheOwnersAloneWhileTheRunIsUnderWay)
{
    const mode_t previousMask = ::umask(0);
    std::vector<mode_t> modes;
    m_recorder.onYield = [&] {
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_scratch)));
        struct stat status {};
        ASSERT_EQ(::stat(ThroughProc(m_scratch).c_str(), &status), 0);
        modes.push_back(status.st_mode);
    };

    const auto outcome = Run(u"A", TenSpaces);
    ::umask(previousMask);

    EXPECT_FALSE(outcome.failed);
    ASSERT_FALSE(modes.empty());
    for (const mode_t mode : modes)
        EXPECT_EQ(mode, S_IFREG | 0600);
    EXPECT_TRUE(ThroughProc(m_scratch).empty());
    EXPECT_TRUE(FolderIsEmpty());
}

/// Something put at the scratch file's path while the run waits in its first yield: by another
/// program, or by a second run on the same path.
struct IntrusionCase {
    const char* name;
    /// Gives what must still stand at the path after the run, if anything.
    std::function<std::optional<std::string>(const fs::path& scratch)> intrude;
};

class ScratchFileIntrusionTest : public ScratchFileTest, public ::testing::WithParamInterface<IntrusionCase> {};

TEST_P(ScratchFileIntrusionTest, IsNeitherReadNorTouchedAndTheRunGivesItsOwnText)
{
    std::optional<std::optional<std::string>> leftAtPath;
    m_recorder.onYield = [&] {
        if (!leftAtPath)
            leftAtPath = GetParam().intrude(m_scratch);
    };

    const auto outcome = Run(u"A", TenSpaces);

    ASSERT_TRUE(leftAtPath);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    EXPECT_EQ(m_recorder.trace.back(), 'F');
    if (*leftAtPath)
        EXPECT_EQ(ContentOf(m_scratch), **leftAtPath);
    else
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_scratch)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScratchFileIntrusionTest,
    ::testing::Values(
        IntrusionCase{"SymbolicLink",
                      [](const fs::path& scratch) -> std::optional<std::string> {
                          std::ofstream(scratch.parent_path() / "target.txt") << "not the encoded text";
                          fs::create_symlink(scratch.parent_path() / "target.txt", scratch);
                          return "not the encoded text";
                      }},
        // Another copy of the program in the same folder, whose file still has its name.
        IntrusionCase{"AnotherProgramsFile",
                      [](const fs::path& scratch) -> std::optional<std::string> {
                          std::ofstream(scratch) << "\r\n\t    \t ";
                          return "\r\n\t    \t ";
                      }},
        IntrusionCase{"SecondRunOnThePath",
                      [](const fs::path& scratch) -> std::optional<std::string> {
                          Recorder inner;
                          const auto outcome = Encrypt(u"B", TenSpaces, inner.Sink(), inner.Yield(), scratch);
                          EXPECT_FALSE(outcome.failed);
                          EXPECT_EQ(outcome.text, EncodedTextOf(u"B" + TenSpaces));
                          EXPECT_EQ(inner.trace.back(), 'F');
                          return std::nullopt;
                      }}),
    CaseName());

} // namespace
} // namespace blankwhisper
