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

/// The scratch file's path for one Encrypt run. A folder made for that run alone is removed when
/// the place goes; the run's file, nameless, leaves it empty by then.
class ScratchPlace {
public:
    /// The file at `file`, in a folder that outlives the run. Implicit, so that a caller that
    /// knows its path simply names it.
    ScratchPlace(std::filesystem::path file);
    ~ScratchPlace();

    ScratchPlace(ScratchPlace&& other) noexcept;
    ScratchPlace& operator=(ScratchPlace&&) = delete;
    ScratchPlace(const ScratchPlace&) = delete;
    ScratchPlace& operator=(const ScratchPlace&) = delete;

    const std::filesystem::path& file() const { return m_file; }

    /// The file `temp.dat` in `folder`, a folder made for this place alone.
    static ScratchPlace InOwnFolder(const std::filesystem::path& folder);

private:
    std::filesystem::path m_file;
    bool m_ownsFolder = false;
};

/// The scratch file's place: in the program's folder when this user can create files there (a
/// copy run from its build folder); otherwise in the folder `blankwhisper` of the runtime
/// folder; without a runtime folder, in `blankwhisper-<uid>` of the temporary folder. Either
/// private folder is created with mode 0700 when missing and used only when it is a real folder
/// (not a symbolic link) owned by this user with mode 0700; when the one that applies is refused,
/// a fresh folder of a unique name in the temporary folder takes its place for this run alone.
/// When no folder can be had at all, the path in the program's folder stands, and creating the
/// file there fails with the system's reason.
ScratchPlace ScratchPlaceIn(const ScratchFolders& folders);

/// ScratchPlaceIn for the running process's folders, as they are now.
ScratchPlace DefaultScratchPlace();

} // namespace blankwhisper
