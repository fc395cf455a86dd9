#pragma once

#include "running_digest.h"
#include "scratch_file_location.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace blankwhisper {

/// The outcome of ScratchFile::Create: an empty error on success. `keptName` tells a file that was
/// created with its name and could not lose it again: it stays there, empty.
struct ScratchFileCreation {
    std::error_code error;
    bool keptName = false;
};

/// The scratch file of one Encrypt run: owns its descriptor, and through it the file itself. The
/// file has no name from before a byte of the message reaches it: only this descriptor holds it,
/// so a run that ends in any way, a kill or a crash included, leaves nothing of the message on
/// disk, and two runs on one path each have a file of their own. The read-back gives exactly the
/// bytes written, or fails: the file can still be reached through /proc, and a running digest of
/// each side tells a file that someone truncated, extended or overwrote. Every other operation
/// returns the system's error, or an empty error_code on success.
class ScratchFile {
public:
    /// Throws std::bad_alloc when there is no memory for the digests.
    explicit ScratchFile(ScratchPlace place);
    /// Closes the descriptor, which frees the file.
    ~ScratchFile();

    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    /// The file's path: the place's, or once Create has made a fresh folder for one run, the
    /// file's path in it.
    const std::filesystem::path& path() const { return m_path; }

    /// Creates an empty file readable and writable by its owner only. Where the place is a path,
    /// first deletes the file that stands there, as a run that left it would, then creates the
    /// new file nameless in that folder (O_TMPFILE). A file system that cannot do that gets the
    /// named form: the file is created at the path, never following a symbolic link nor opening
    /// a file that already exists, and its name is taken away again at once; another run that
    /// takes the path in between costs a new attempt, and an old file that cannot be deleted
    /// fails the creation with the reason the deletion failed. A place for one run deletes
    /// nothing: its nameless file goes straight into the temporary folder, and the named form
    /// goes into a fresh private folder there, removed right after the file loses its name.
    ScratchFileCreation Create();

    /// Writes all of `bytes` at the current position.
    std::error_code Write(std::span<const char> bytes);

    /// Goes back to the first byte for the read-back and gives the file's length in bytes; fails
    /// when that is not the number of bytes written.
    std::error_code Rewind(std::int64_t& length);

    /// Reads up to `buffer.size()` bytes from the current position; 0 at the end of the file.
    /// Fails as soon as more bytes come back than were written, and at the end of the file
    /// when fewer or other bytes came back.
    std::error_code Read(std::span<char> buffer, std::size_t& size);

private:
    ScratchFileCreation CreateNamed(int deletionError);
    ScratchFileCreation CreateNamedInFreshFolder();
    void Close();

    ScratchPlace m_place;
    std::filesystem::path m_path;
    int m_descriptor = -1;
    RunningDigest m_written;
    RunningDigest m_read;
};

} // namespace blankwhisper
