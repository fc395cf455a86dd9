/*
 * Tests how ScratchPlaceIn picks the scratch file's place from three folders and what it leaves
 * behind. A program folder the user can write holds temp.dat; failing that, a private
 * "blankwhisper" folder in the runtime folder; without a runtime folder, a "blankwhisper-<uid>"
 * folder in the temporary folder. An entry that is not such a private folder is left untouched and
 * the file goes straight into the temporary folder for one run, and the one-run tests check that
 * such a file never shows a name there, even when its process is killed.
 */
#include "codec/encrypt.h"
#include "codec/scratch_file_location.h"

#include "tests/codec/encrypt_recorder.h"
#include "tests/codec/reference_encoding.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace blankwhisper {
namespace {

namespace fs = std::filesystem;

/// The user "nobody", owner of a folder that is not ours when the tests run as root.
constexpr uid_t NobodyId = 65534;

struct FileStatus {
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    uid_t owner = 0;
    mode_t permissions = 0;
};

// lstat, not stat, so a symbolic link is reported as a link rather than as its target; a path that
// cannot be read gives the default status with exists false.
FileStatus StatusOf(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    // Masking with 07777 drops the file type and keeps the permission bits with setuid, setgid and
    // sticky, so a 0700 folder compares equal to 0700u.
    return {true, S_ISLNK(status.st_mode), S_ISDIR(status.st_mode), status.st_uid, status.st_mode & 07777};
}

/// A folder that exists, belongs to this user and that no one else may enter.
void ExpectPrivateFolder(const fs::path& folder)
{
    const auto status = StatusOf(folder);
    EXPECT_TRUE(status.isFolder) << folder;
    EXPECT_FALSE(status.isLink) << folder;
    EXPECT_EQ(status.owner, ::geteuid()) << folder;
    EXPECT_EQ(status.permissions, 0700u) << folder;
}

/// Each test gets three folders of its own under a fresh temporary folder: the program's
/// folder, a runtime folder (mode 0700, as the system makes it) and a temporary folder.
class ScratchFileLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the name is built in a writable std::string
        // and then read back as the folder made.
        std::string name = (fs::temp_directory_path() / "scratch_location_test-XXXXXX").native();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        m_root = name;
        fs::create_directory(m_root / "program");
        fs::create_directory(m_root / "runtime");
        // owner_all is 0700, the mode the system gives a runtime folder.
        fs::permissions(m_root / "runtime", fs::perms::owner_all);
        fs::create_directory(m_root / "tmp");
        // The order is program, runtime, temporary, as the fields are used throughout.
        m_folders = {m_root / "program", m_root / "runtime", m_root / "tmp"};
    }

    void TearDown() override
    {
        // The error_code form reports a failure to remove instead of throwing, so a leftover entry
        // never fails the teardown.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    /// Gives the program a folder in which this user cannot create files.
    void LoseProgramFolder() { m_folders.program = m_root / "missing"; }

    fs::path TemporaryFolderOfUser() const
    {
        // Named by the effective user id, so for uid 1000 this is tmp/blankwhisper-1000.
        return m_folders.temporary / ("blankwhisper-" + std::to_string(::geteuid()));
    }

    /// The entries of a folder, by name.
    static std::vector<std::string> EntriesOf(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorted so that comparisons with expected vectors do not depend on the order the
        // directory lists its entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_root;
    ScratchFolders m_folders;
};

TEST_F(ScratchFileLocationTest, AProgramFolderTheUserCanWriteHoldsTheFileAndNothingElseIsMade)
{
    const auto place = ScratchPlaceIn(m_folders);

    EXPECT_EQ(place.file(), m_folders.program / "temp.dat");
    // forOneRun is false because this file's place persists between runs.
    EXPECT_FALSE(place.forOneRun());
    EXPECT_TRUE(EntriesOf(m_folders.runtime).empty());
    EXPECT_TRUE(EntriesOf(m_folders.temporary).empty());
}

TEST_F(ScratchFileLocationTest, WithoutAUsableProgramFolderTheFileGoesToAPrivateFolderOfTheRuntimeFolder)
{
    // A regular file, so the program path exists but is not a folder.
    std::ofstream(m_root / "a file") << "x";
    fs::create_directory(m_root / "read-only");
    // r-x for the owner only: the folder can be entered but no file can be created in it.
    fs::permissions(m_root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        fs::path program;
    };
    std::vector<Case> cases = {
        {"unknown", {}},
        {"missing", m_root / "missing"},
        {"a file, not a folder", m_root / "a file"},
    };
    // Root may create files in any folder; only another user meets a read-only one.
    if (::geteuid() != 0)
        cases.push_back({"read-only", m_root / "read-only"});

    // The runtime folder's "blankwhisper" made by the first case is not removed, so each later
    // case also checks that an existing private folder is taken again.
    for (const auto& [name, program] : cases) {
        SCOPED_TRACE(name);
        m_folders.program = program;

        EXPECT_EQ(ScratchPlaceIn(m_folders).file(), m_folders.runtime / "blankwhisper" / "temp.dat");
        ExpectPrivateFolder(m_folders.runtime / "blankwhisper");
        EXPECT_TRUE(EntriesOf(m_folders.temporary).empty());
    }
}

TEST_F(ScratchFileLocationTest, AnExistingPrivateFolderIsUsedAsItIs)
{
    LoseProgramFolder();
    fs::create_directory(m_folders.runtime / "blankwhisper");
    fs::permissions(m_folders.runtime / "blankwhisper", fs::perms::owner_all);
    // A file already in the folder must survive, and the listing shows ScratchPlaceIn only picks
    // the path without creating temp.dat.
    std::ofstream(m_folders.runtime / "blankwhisper" / "other") << "kept";

    EXPECT_EQ(ScratchPlaceIn(m_folders).file(), m_folders.runtime / "blankwhisper" / "temp.dat");
    EXPECT_EQ(EntriesOf(m_folders.runtime / "blankwhisper"), std::vector<std::string>{"other"});
}

TEST_F(ScratchFileLocationTest, WithoutARuntimeFolderTheFileGoesToAFolderOfTheUsersOwnInTheTemporaryFolder)
{
    LoseProgramFolder();
    // An empty path stands for no runtime folder.
    m_folders.runtime.clear();

    EXPECT_EQ(ScratchPlaceIn(m_folders).file(), TemporaryFolderOfUser() / "temp.dat");
    ExpectPrivateFolder(TemporaryFolderOfUser());
}

/// Puts something at `path` that the scratch file must not go into.
using Planting = std::function<void(const fs::path& path, const fs::path& root)>;

struct HostileCase {
    const char* name;
    Planting plant;
    bool needsRoot;
};

const std::vector<HostileCase> HostileCases = {
    {"a symbolic link to a private folder",
     [](const fs::path& path, const fs::path& root) {
         // The target is itself a private folder, so only the link in its place makes the entry
         // hostile.
         fs::create_directory(root / "elsewhere");
         fs::permissions(root / "elsewhere", fs::perms::owner_all);
         fs::create_directory_symlink(root / "elsewhere", path);
     },
     false},
    {"a folder that others may enter",
     [](const fs::path& path, const fs::path&) {
         fs::create_directory(path);
         // Mode 0755: owned and a folder, but group and others may enter.
         fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
     },
     false},
    {"a file", [](const fs::path& path, const fs::path&) { std::ofstream(path) << "x"; }, false},
    {"a folder of another user",
     [](const fs::path& path, const fs::path&) {
         fs::create_directory(path);
         fs::permissions(path, fs::perms::owner_all);
         // Changing the owner needs root, hence needsRoot; ASSERT is allowed here because the
         // lambda returns void.
         ASSERT_EQ(::chown(path.c_str(), NobodyId, NobodyId), 0);
     },
     true},
};

/// The refused entry stays as it was, and the file goes to the temporary folder for one run.
void ExpectRefused(const ScratchPlace& place, const fs::path& hostile, const FileStatus& before,
                   const fs::path& temporary)
{
    // A refused entry gives a place directly in the temporary folder, and the file there lasts
    // only for the run.
    EXPECT_TRUE(place.forOneRun());
    EXPECT_EQ(place.file(), temporary / "temp.dat");
    const auto after = StatusOf(hostile);
    // Equal link flag, owner and permissions show the entry was neither replaced, chowned nor
    // chmoded.
    EXPECT_EQ(after.isLink, before.isLink);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.permissions, before.permissions);
}

TEST_F(ScratchFileLocationTest, AHostileEntryWhereThePrivateFolderGoesIsRefused)
{
    LoseProgramFolder();
    ScratchFolders withoutRuntime = m_folders;
    withoutRuntime.runtime.clear();
    const struct {
        const char* name;
        ScratchFolders folders;
        fs::path hostile;
    } places[] = {
        {"in the runtime folder", m_folders, m_folders.runtime / "blankwhisper"},
        {"in the temporary folder", withoutRuntime, TemporaryFolderOfUser()},
    };

    for (const auto& place : places) {
        // Cases that need root are skipped for other users, since chown to nobody would fail.
        for (const auto& [name, plant, needsRoot] : HostileCases) {
            if (needsRoot && ::geteuid() != 0)
                continue;
            SCOPED_TRACE(std::string(name) + " " + place.name);
            // Clears the previous case's entry; remove_all on a symbolic link removes the link,
            // not the folder it points to.
            fs::remove_all(place.hostile);
            plant(place.hostile, m_root);
            const auto before = StatusOf(place.hostile);

            ExpectRefused(ScratchPlaceIn(place.folders), place.hostile, before, m_folders.temporary);
            // Nothing is made for the run before it creates its file.
            EXPECT_EQ(EntriesOf(m_folders.temporary),
                      place.folders.runtime.empty() ? std::vector<std::string>{TemporaryFolderOfUser().filename().string()}
                                                    : std::vector<std::string>{});
        }
    }
}

/// A run beside a refused private folder, in either way of making its file.
class OneRunFileTest : public ScratchFileLocationTest, public ::testing::WithParamInterface<Creation> {
protected:
    void SetUp() override
    {
        ScratchFileLocationTest::SetUp();
        LoseProgramFolder();
        // A regular file where the private folder would go makes ScratchPlaceIn refuse it and give
        // a one-run place.
        std::ofstream(m_folders.runtime / "blankwhisper") << "not a folder";
    }

    // The refused place is made in the way the parameter names, Nameless or Named.
    ScratchPlace Place() const { return PlaceFor(ScratchPlaceIn(m_folders), GetParam()); }
};

TEST_P(OneRunFileTest, GivesTheTextAndLeavesNothingInTheTemporaryFolder)
{
    const ScratchPlace place = Place();
    ASSERT_TRUE(place.forOneRun());
    std::vector<std::vector<std::string>> duringRun;
    const auto outcome = Encrypt(
        u"A", TenSpaces, {}, [&] { duringRun.push_back(EntriesOf(m_folders.temporary)); }, place);

    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, EncodedTextOf(u"A" + TenSpaces));
    // At least one yield must have happened, or the emptiness checks below proved nothing.
    ASSERT_FALSE(duringRun.empty());
    for (const auto& entries : duringRun)
        EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(EntriesOf(m_folders.temporary).empty());
}

TEST_P(OneRunFileTest, ARunKilledDuringAYieldLeavesNothingInTheTemporaryFolder)
{
    const ScratchPlace place = Place();
    ASSERT_TRUE(place.forOneRun());
    int yielded[2];
    ASSERT_EQ(::pipe(yielded), 0);
    const pid_t child = ::fork();
    // The child stops in its first yield; _Exit(1) is reached only if Encrypt returns without ever
    // blocking there.
    if (child == 0) {
        // Says so at the first yield, then waits there to be killed.
        Encrypt(u"A", TenSpaces, {}, [&] {
            const char byte = 'y';
            if (::write(yielded[1], &byte, 1) == 1)
                for (;;)
                    ::pause();
        }, place);
        std::_Exit(1);
    }
    ASSERT_NE(child, -1);
    ::close(yielded[1]);
    char byte = 0;
    const bool inYield = ::read(yielded[0], &byte, 1) == 1;
    ::close(yielded[0]);
    // The child's file is looked up as held open by its process id, while the child is still
    // paused in the yield.
    const fs::path held = NamelessFileHeldIn(m_folders.temporary, std::to_string(child));
    const auto duringRun = EntriesOf(m_folders.temporary);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(inYield);
    EXPECT_FALSE(held.empty());
    EXPECT_TRUE(duringRun.empty());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(EntriesOf(m_folders.temporary).empty());
    // The runtime folder still holds only the planted regular file.
    EXPECT_EQ(EntriesOf(m_folders.runtime), std::vector<std::string>{"blankwhisper"});
}

INSTANTIATE_TEST_SUITE_P(Ways, OneRunFileTest, ::testing::Values(Creation::Nameless, Creation::Named),
                         [](const auto& info) { return NameOf(info.param); });

TEST_F(ScratchFileLocationTest, WithNoFolderToBeHadThePathInTheProgramFolderStands)
{
    // All three folders are missing, so none can hold the file or be made.
    m_folders = {m_root / "program-missing", m_root / "runtime-missing", m_root / "tmp-missing"};

    // The program folder's path is still given although nothing can be created there, and neither
    // other folder is made.
    EXPECT_EQ(ScratchPlaceIn(m_folders).file(), m_root / "program-missing" / "temp.dat");
    EXPECT_FALSE(fs::exists(m_root / "runtime-missing"));
    EXPECT_FALSE(fs::exists(m_root / "tmp-missing"));
}

TEST(DefaultScratchPlaceTest, IsTempDatBesideTheRunningProgramInItsBuildFolder)
{
    const fs::path path = DefaultScratchPlace().file();

    EXPECT_EQ(path.filename(), "temp.dat");
    EXPECT_TRUE(path.is_absolute());
    // The parent folder must hold an entry named codec_tests, which places the file beside the
    // running test program.
    EXPECT_TRUE(fs::exists(path.parent_path() / "codec_tests"));
}

} // namespace
} // namespace blankwhisper
