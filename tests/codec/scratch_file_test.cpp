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
#include <sys/wait.h>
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
    Creation creation;
    std::function<fs::path(const fs::path& folder)> prepare; // gives the scratch file's path
    std::u16string reason;
};

class ScratchFileCreationTest : public ScratchFileTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(ScratchFileCreationTest, FailsWithTheRealReasonFinishesAndLeavesTheFolderAsItWas)
{
    const auto& [name, creation, prepare, reason] = GetParam();
    const fs::path scratch = prepare(m_folder);
    const auto before = Listing(m_folder);

    const auto outcome =
        Encrypt(u"A", TenSpaces, m_recorder.Sink(), m_recorder.Yield(), PlaceFor(scratch, creation));

    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.text, u"Cannot encrypt: the scratch file " + scratch.u16string() + u" could not be created: " +
                                reason + u".");
    ASSERT_EQ(m_recorder.trace, "F");
    EXPECT_EQ(m_recorder.reports[0].progress, 100);
    EXPECT_EQ(m_recorder.reports[0].byteLength, 22);
    EXPECT_EQ(Listing(m_folder), before);
}

// A folder name in Japanese shows that the path reaches the text unchanged.
fs::path InMissingFolder(const fs::path& folder)
{
    return folder / u8"\u65E5\u672C" / "temp.dat";
}

fs::path UnderAFile(const fs::path& folder)
{
    std::ofstream(folder / "plain") << "a regular file";
    return folder / "plain" / "temp.dat";
}

fs::path AtAFolder(const fs::path& folder)
{
    fs::create_directory(folder / "temp.dat");
    std::ofstream(folder / "temp.dat" / "kept.txt") << "kept";
    return folder / "temp.dat";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScratchFileCreationTest,
    ::testing::Values(CreationCase{"MissingFolderNameless", Creation::Nameless, InMissingFolder,
                                   u"No such file or directory"},
                      CreationCase{"MissingFolderNamed", Creation::Named, InMissingFolder, u"No such file or directory"},
                      CreationCase{"FileForFolderNameless", Creation::Nameless, UnderAFile, u"Not a directory"},
                      CreationCase{"FileForFolderNamed", Creation::Named, UnderAFile, u"Not a directory"},
                      // The old file cannot be deleted: its reason, not the creation's "File exists".
                      CreationCase{"DirectoryAtThePathNamed", Creation::Named, AtAFolder, u"Is a directory"}),
    CaseName());

TEST_F(ScratchFileTest, AnOldEntryThatCannotBeDeletedStaysAndANamelessFileStillGoesBesideIt)
{
    if (!TakesNamelessFiles(m_folder))
        GTEST_SKIP() << "the file system of " << m_folder << " makes no nameless files";
    AtAFolder(m_folder);
    const auto before = Listing(m_folder);

    const auto outcome = Run(u"A", TenSpaces);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    EXPECT_EQ(Listing(m_folder), before);
}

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
            const fs::path file = NamelessFileHeldIn(m_folder);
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
    ASSERT_FALSE(file.Create().error);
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
    fs::resize_file(NamelessFileHeldIn(m_folder), 4);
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

class ScratchFileWaysTest : public ScratchFileTest, public ::testing::WithParamInterface<Creation> {};

TEST_P(ScratchFileWaysTest, APlantedSymbolicLinkIsNeverWrittenThrough)
{
    const fs::path target = m_folder / "target.txt";
    std::ofstream(target) << "precious";
    fs::create_symlink(target, m_scratch);

    const auto outcome = Run(u"A", TenSpaces, GetParam());

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    EXPECT_EQ(ContentOf(target), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_scratch)));
}

TEST_P(ScratchFileWaysTest, TheFileHasNoNameAndIsTheOwnersAloneWhileTheRunIsUnderWay)
{
    const Creation creation = GetParam();
    if (creation == Creation::Nameless && !TakesNamelessFiles(m_folder))
        GTEST_SKIP() << "the file system of " << m_folder << " makes no nameless files";
    const mode_t previousMask = ::umask(0);
    std::vector<mode_t> modes;
    std::string heldAs;
    m_recorder.onYield = [&] {
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_scratch)));
        const fs::path held = NamelessFileHeldIn(m_folder);
        struct stat status {};
        ASSERT_EQ(::stat(held.c_str(), &status), 0);
        modes.push_back(status.st_mode);
        heldAs = fs::read_symlink(held).filename().native();
    };

    const auto outcome = Run(u"A", TenSpaces, creation);
    ::umask(previousMask);

    EXPECT_FALSE(outcome.failed);
    ASSERT_FALSE(modes.empty());
    for (const mode_t mode : modes)
        EXPECT_EQ(mode, S_IFREG | 0600);
    // A file made nameless never had the name; the system shows it by its inode number.
    if (creation == Creation::Nameless)
        EXPECT_EQ(heldAs.front(), '#') << heldAs;
    else
        EXPECT_EQ(heldAs, "temp.dat (deleted)");
    EXPECT_TRUE(NamelessFileHeldIn(m_folder).empty());
    EXPECT_TRUE(FolderIsEmpty());
}

/// Waits until `gate` is closed at its other end, then runs Encrypt `runs` times through `place`,
/// each time with this copy's own message; exits with 0 when every run gave this copy's text, else
/// writes the first other text to stderr and exits with 1.
[[noreturn]] void EncryptAgainAndAgain(int copy, const ScratchPlace& place, int runs, int gate)
{
    const std::u16string message = u"copy " + std::u16string(1, static_cast<char16_t>(u'A' + copy));
    const std::u16string expected = EncodedTextOf(message + TenSpaces);
    char byte = 0;
    while (::read(gate, &byte, 1) != 0) {
    }
    for (int run = 1; run <= runs; ++run) {
        const auto outcome = Encrypt(message, TenSpaces, {}, {}, place);
        if (outcome.text != expected) {
            // One write, so that the lines of copies that fail together do not mix.
            const std::string line =
                "copy " + std::to_string(copy) + ", run " + std::to_string(run) + ": " + Narrow(outcome.text) + "\n";
            std::cerr.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
            std::_Exit(1);
        }
    }
    std::_Exit(0);
}

TEST_P(ScratchFileWaysTest, CopiesRunningOnOnePathEachGetTheirOwnTextEveryTime)
{
    // Enough copies and runs that, without the retry, runs of the named form met each other's
    // file at its creation in about a third of the runs.
    constexpr int Copies = 8;
    constexpr int Runs = 200;
    const ScratchPlace place = ScratchPlaceFor(GetParam());
    // The copies start together, once the gate's writing end is closed.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < Copies; ++copy) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            EncryptAgainAndAgain(copy, place, Runs, gate[0]);
        }
        EXPECT_NE(child, -1);
        if (child == -1)
            break;
        copies.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy with process id " << child;
    }
    EXPECT_TRUE(FolderIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ScratchFileWaysTest, ::testing::Values(Creation::Nameless, Creation::Named),
                         [](const auto& info) { return NameOf(info.param); });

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
