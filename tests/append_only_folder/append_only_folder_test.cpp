// The codec in a folder with the append-only attribute, where files can be made but not deleted:
// this executable's own unlink, which the codec's calls reach ahead of the C library's, refuses
// to delete anything in that folder with EPERM, as the file system does. Setting the attribute
// itself needs root and a file system that has it.

#include "codec/encrypt.h"
#include "codec/scratch_file.h"

#include "tests/codec/case_name.h"
#include "tests/codec/encrypt_recorder.h"
#include "tests/codec/reference_encoding.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

/// The folder whose entries cannot be deleted; none while empty.
std::filesystem::path appendOnlyFolder;

} // namespace

extern "C" int unlink(const char* path)
{
    struct stat status {};
    if (!appendOnlyFolder.empty() && std::filesystem::path(path).parent_path() == appendOnlyFolder &&
        ::lstat(path, &status) == 0) {
        errno = EPERM;
        return -1;
    }
    return ::unlinkat(AT_FDCWD, path, 0);
}

namespace blankwhisper {
namespace {

namespace fs = std::filesystem;

std::size_t OpenDescriptors()
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

std::optional<std::string> ContentAt(const fs::path& path)
{
    if (!fs::exists(fs::symlink_status(path)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct AppendOnlyCase {
    const char* name;
    Creation creation;
    /// What stands at the path before the run, if anything.
    std::optional<std::string> oldFile;
    /// The run's failure text after the path, or nothing when the run gives its text.
    std::optional<std::u16string> failure;
    /// What stands at the path after the run.
    std::optional<std::string> left;
};

class AppendOnlyFolderTest : public ScratchFolderTest, public ::testing::WithParamInterface<AppendOnlyCase> {
protected:
    void TearDown() override
    {
        appendOnlyFolder.clear();
        ScratchFolderTest::TearDown();
    }
};

TEST_P(AppendOnlyFolderTest, ARefusedDeletionIsToldAsSuchAndNothingStaysOpen)
{
    const auto& [name, creation, oldFile, failure, left] = GetParam();
    if (creation == Creation::Nameless && !TakesNamelessFiles(m_folder))
        GTEST_SKIP() << "the file system of " << m_folder << " makes no nameless files";
    if (oldFile)
        std::ofstream(m_scratch) << *oldFile;
    const std::size_t descriptorsBefore = OpenDescriptors();
    appendOnlyFolder = m_folder;

    const auto outcome = Run(u"A", TenSpaces, creation);

    appendOnlyFolder.clear();
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_EQ(ContentAt(m_scratch), left);
    EXPECT_EQ(m_recorder.trace.back(), 'F');
    if (failure) {
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.text, u"Cannot encrypt: the scratch file " + m_scratch.u16string() + *failure);
    } else {
        EXPECT_FALSE(outcome.failed);
        EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendOnlyFolderTest,
    ::testing::Values(
        // A nameless file needs no deletion; an old file that cannot be deleted stays as it was.
        AppendOnlyCase{"NamelessInAnEmptyFolder", Creation::Nameless, std::nullopt, std::nullopt, std::nullopt},
        AppendOnlyCase{"NamelessBesideAnOldFile", Creation::Nameless, "old text", std::nullopt, "old text"},
        // The file made with its name cannot lose it again: it stays, empty, and the text says so.
        AppendOnlyCase{"NamedInAnEmptyFolder", Creation::Named, std::nullopt,
                       u" was created but could not be deleted again: Operation not permitted. It is left there, "
                       u"empty.",
                       ""},
        AppendOnlyCase{"NamedBesideAnOldFile", Creation::Named, "old text",
                       u" could not be created: Operation not permitted.", "old text"}),
    CaseName());

TEST_F(AppendOnlyFolderTest, ANamedFileThatKeepsItsNameIsClosedAtOnce)
{
    ScratchFile file(ScratchPlaceFor(Creation::Named));
    const std::size_t descriptorsBefore = OpenDescriptors();
    appendOnlyFolder = m_folder;

    const ScratchFileCreation creation = file.Create();

    appendOnlyFolder.clear();
    EXPECT_EQ(creation.error, std::errc::operation_not_permitted);
    EXPECT_TRUE(creation.keptName);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_EQ(ContentAt(m_scratch), "");
}

} // namespace
} // namespace blankwhisper
