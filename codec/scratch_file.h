#pragma once

#include "running_digest.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace blankwhisper {

/// The scratch file of one Encrypt run: owns its descriptor, and through it the file itself. The
/// file loses its name as soon as it is created, before a byte of the message reaches it: only
/// this descriptor holds it, so a run that ends in any way, a kill or a crash included, leaves
/// nothing on disk, and two runs on one path each have a file of their own. The read-back gives
/// exactly the bytes written, or fails: the file can still be reached through /proc, and a
/// running digest of each side tells a file that someone truncated, extended or overwrote.
/// Every operation returns the system's error, or an empty error_code on success.
class ScratchFile {
public:
    /// Throws std::bad_alloc when there is no memory for the digests.
    explicit ScratchFile(std::filesystem::path path);
    /// Closes the descriptor, which frees the file.
    ~ScratchFile();

    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    /// Deletes the file that stands at the path, creates an empty file there, readable and
    /// writable by its owner only, and takes its name away again. Never follows a symbolic link
    /// and never opens a file that already exists. When the old file cannot be deleted, the error
    /// is the reason the deletion failed.
    std::error_code Create();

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
    void Close();

    std::filesystem::path m_path;
    int m_descriptor = -1;
    RunningDigest m_written;
    RunningDigest m_read;
};

} // namespace blankwhisper
