#include "scratch_file_location.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace blankwhisper {
namespace {

/// This user may create files in `folder`, a folder that exists.
bool CanCreateFilesIn(const std::filesystem::path& folder)
{
    struct stat status {};
    return !folder.empty() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

/// Creates `folder` with mode 0700 when it is missing; true when it is then a folder of its own,
/// not a symbolic link, owned by this user, that no one else may enter. A folder that someone
/// else put there, or a link to one, could let them see or swap the scratch file.
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    if (!folder.is_absolute())
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 0777) == 0700;
}

/// A new folder of a unique name in `temporary`, mode 0700; empty when none can be made.
std::filesystem::path FreshPrivateFolder(const std::filesystem::path& temporary)
{
    if (!temporary.is_absolute())
        return {};
    std::string name = (temporary / (std::string(PrivateFolderName) + "-XXXXXX")).native();
    if (::mkdtemp(name.data()) == nullptr)
        return {};
    return name;
}

} // namespace

ScratchPlace::ScratchPlace(std::filesystem::path file) : m_file(std::move(file)) {}

ScratchPlace::ScratchPlace(ScratchPlace&& other) noexcept
    : m_file(std::move(other.m_file)), m_ownsFolder(std::exchange(other.m_ownsFolder, false))
{
}

ScratchPlace::~ScratchPlace()
{
    // rmdir removes only an empty folder: whatever someone else put there stays, with it.
    if (m_ownsFolder)
        ::rmdir(m_file.parent_path().c_str());
}

ScratchPlace ScratchPlace::InOwnFolder(const std::filesystem::path& folder)
{
    ScratchPlace place(folder / ScratchFileName);
    place.m_ownsFolder = true;
    return place;
}

ScratchPlace ScratchPlaceIn(const ScratchFolders& folders)
{
    auto inProgramFolder = folders.program / ScratchFileName;
    if (CanCreateFilesIn(folders.program))
        return inProgramFolder;

    const auto privateFolder =
        !folders.runtime.empty()
            ? folders.runtime / PrivateFolderName
            : folders.temporary / (std::string(PrivateFolderName) + "-" + std::to_string(::geteuid()));
    if (IsPrivateFolder(privateFolder))
        return privateFolder / ScratchFileName;
    if (const auto fresh = FreshPrivateFolder(folders.temporary); !fresh.empty())
        return ScratchPlace::InOwnFolder(fresh);
    return inProgramFolder;
}

ScratchPlace DefaultScratchPlace()
{
    ScratchFolders folders;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        folders.program = executable.parent_path();
    // A relative runtime folder is to be ignored, as if it were not set.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        folders.runtime = runtime;
    folders.temporary = std::filesystem::temp_directory_path(error);
    if (error)
        folders.temporary = "/tmp";
    return ScratchPlaceIn(folders);
}

} // namespace blankwhisper
