#include "scratch_file_location.h"

#include <fcntl.h>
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

} // namespace

ScratchPlace::ScratchPlace(std::filesystem::path file) : m_file(std::move(file)) {}

ScratchPlace ScratchPlace::ForOneRun(const std::filesystem::path& temporary)
{
    ScratchPlace place(temporary / ScratchFileName);
    place.m_forOneRun = true;
    return place;
}

ScratchPlace detail::WithoutNamelessFiles(ScratchPlace place)
{
    place.m_namelessFiles = false;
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
    if (folders.temporary.is_absolute() && CanCreateFilesIn(folders.temporary))
        return ScratchPlace::ForOneRun(folders.temporary);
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
