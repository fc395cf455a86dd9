#pragma once

#include "running_digest.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include <sys/stat.h>
#include <sys/types.h>

namespace blankwhisper {

/// The scratch file of one Encrypt run: owns its descriptor and the file itself. The destructor
/// closes the descriptor and removes the file if this handle created it. The file is known by
/// its identity, not only its name: another program that puts its own file at the same path
/// (a second copy of this one, in the same folder) makes the read-back fail, and its file is
/// never removed. The read-back gives exactly the bytes written, or fails: a running digest of
/// each side tells a file that another program truncated, extended or overwrote in place.
/// Every operation returns the system's error, or an empty error_code on success.
class ScratchFile {
public:
    /// Throws std::bad_alloc when there is no memory for the digests.
    explicit ScratchFile(std::filesystem::path path);
    ~ScratchFile();

    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    /// Deletes the file that stands at the path and creates an empty file there for writing,
    /// readable and writable by its owner only. Never follows a symbolic link and never opens a
    /// file that already exists. When the old file cannot be deleted, the error is the reason
    /// the deletion failed.
    std::error_code Create();

    /// Writes all of `bytes` at the current position.
    std::error_code Write(std::span<const char> bytes);

    /// Closes the descriptor; an error here means that written bytes may be lost.
    std::error_code Close();

    /// Opens the file again for reading from its first byte, without following a symbolic link;
    /// fails when the path no longer names the file that Create made, or when its length is not
    /// the number of bytes written.
    std::error_code Reopen();

    /// Length of the open file in bytes.
    std::error_code Length(std::int64_t& length) const;

    /// Reads up to `buffer.size()` bytes from the current position; 0 at the end of the file.
    /// Fails as soon as more bytes come back than were written, and at the end of the file
    /// when fewer or other bytes came back.
    std::error_code Read(std::span<char> buffer, std::size_t& size);

    /// Closes the descriptor and removes the file from its folder, if the path still names it.
    void Remove();

private:
    bool IsOurs(const struct stat& status) const;

    std::filesystem::path m_path;
    int m_descriptor = -1;
    bool m_created = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    RunningDigest m_written;
    RunningDigest m_read;
};

} // namespace blankwhisper
