#pragma once

// Where Encrypt's scratch file goes: somewhere only its user can reach.

#include <filesystem>
#include <string_view>

namespace blankwhisper {

/// Name of the scratch file through which Encrypt passes its text.
inline constexpr std::string_view ScratchFileName = "temp.dat";

/// Name of the private folder that holds the scratch file outside the program's folder.
inline constexpr std::string_view PrivateFolderName = "blankwhisper";

/// The folders that the scratch file may go to, as the running process sees them.
struct ScratchFolders {
    /// The folder of the running executable; empty when it is not known.
    std::filesystem::path program;
    /// The user's runtime folder ($XDG_RUNTIME_DIR); empty when it is not set.
    std::filesystem::path runtime;
    /// The temporary folder ($TMPDIR or /tmp).
    std::filesystem::path temporary;
};

class ScratchPlace;

namespace detail {

/// The place as a file system that cannot make nameless files (O_TMPFILE) has it, so that the
/// tests can run the named form that such file systems get.
ScratchPlace WithoutNamelessFiles(ScratchPlace place);

} // namespace detail

/// Where one Encrypt run's scratch file goes. Only a description: nothing is made on disk until
/// the file is created (ScratchFile::Create).
class ScratchPlace {
public:
    /// The file at `file`, in a folder that outlives the run. Implicit, so that a caller that
    /// knows its path simply names it.
    ScratchPlace(std::filesystem::path file);

    /// A file for one run in `temporary`, a folder that others may reach too: made there nameless
    /// from the start where the file system allows it, else as `temp.dat` in a fresh private
    /// folder of a unique name that goes again as soon as the file has lost its name.
    static ScratchPlace ForOneRun(const std::filesystem::path& temporary);

    /// The file's path; for one run, `temp.dat` in the temporary folder, a name that the file
    /// never takes.
    const std::filesystem::path& file() const { return m_file; }

    /// The file goes to the temporary folder for one run (ForOneRun).
    bool forOneRun() const { return m_forOneRun; }

    /// The file system may be asked for a nameless file; false only for the tests.
    bool namelessFiles() const { return m_namelessFiles; }

private:
    friend ScratchPlace detail::WithoutNamelessFiles(ScratchPlace place);

    std::filesystem::path m_file;
    bool m_forOneRun = false;
    bool m_namelessFiles = true;
};

/// The scratch file's place: in the program's folder when this user can create files there (a
/// copy run from its build folder); otherwise in the folder `blankwhisper` of the runtime
/// folder; without a runtime folder, in `blankwhisper-<uid>` of the temporary folder. Either
/// private folder is created with mode 0700 when missing and used only when it is a real folder
/// (not a symbolic link) owned by this user with mode 0700; when the one that applies is refused,
/// the run's file goes to the temporary folder for that run alone (ScratchPlace::ForOneRun).
/// When this user cannot create files in the temporary folder either, the path in the program's
/// folder stands, and creating the file there fails with the system's reason.
ScratchPlace ScratchPlaceIn(const ScratchFolders& folders);

/// ScratchPlaceIn for the running process's folders, as they are now.
ScratchPlace DefaultScratchPlace();

} // namespace blankwhisper
