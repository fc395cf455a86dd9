#include "scratch_file.h"

#include "system_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace blankwhisper {
namespace {

std::error_code LastError()
{
    return {errno, std::system_category()};
}

/// What another program did to the scratch file during the run.
enum class Interference { Replaced = 1, Changed };

class InterferenceCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "scratch file"; }

    std::string message(int code) const override
    {
        const std::u16string_view reason = static_cast<Interference>(code) == Interference::Replaced
                                               ? texts::ReplacedDuringRunReason
                                               : texts::ChangedDuringRunReason;
        // The reasons are plain ASCII.
        return {reason.begin(), reason.end()};
    }
};

std::error_code InterferenceError(Interference interference)
{
    static const InterferenceCategory category;
    return {static_cast<int>(interference), category};
}

} // namespace

ScratchFile::ScratchFile(std::filesystem::path path) : m_path(std::move(path)) {}

ScratchFile::~ScratchFile()
{
    Remove();
}

std::error_code ScratchFile::Create()
{
    Remove();
    m_written.Reset();
    // A file that cannot be deleted makes the exclusive creation below fail with "File exists":
    // the reason the deletion failed is the one worth telling.
    const int deletionError = ::unlink(m_path.c_str()) == 0 ? 0 : errno;
    m_descriptor = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_descriptor < 0) {
        if (errno == EEXIST && deletionError != 0 && deletionError != ENOENT)
            return {deletionError, std::system_category()};
        return LastError();
    }
    m_created = true;
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0)
        return LastError();
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return {};
}

bool ScratchFile::IsOurs(const struct stat& status) const
{
    return m_created && status.st_dev == m_device && status.st_ino == m_inode;
}

std::error_code ScratchFile::Write(std::span<const char> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        m_written.Add(bytes.first(static_cast<std::size_t>(written)));
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code ScratchFile::Close()
{
    const int descriptor = std::exchange(m_descriptor, -1);
    // On Linux the descriptor is released even when close reports an error: never retry.
    if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR)
        return LastError();
    return {};
}

std::error_code ScratchFile::Reopen()
{
    Close();
    m_descriptor = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_descriptor < 0)
        return LastError();
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0)
        return LastError();
    if (!IsOurs(status)) {
        Close();
        return InterferenceError(Interference::Replaced);
    }
    m_read.Reset();
    if (static_cast<std::uint64_t>(status.st_size) != m_written.length())
        return InterferenceError(Interference::Changed);
    return {};
}

std::error_code ScratchFile::Length(std::int64_t& length) const
{
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0)
        return LastError();
    length = status.st_size;
    return {};
}

std::error_code ScratchFile::Read(std::span<char> buffer, std::size_t& size)
{
    for (;;) {
        const ssize_t read = ::read(m_descriptor, buffer.data(), buffer.size());
        if (read >= 0) {
            size = static_cast<std::size_t>(read);
            m_read.Add(buffer.first(size));
            // Reading on past the written length would only gather someone else's bytes.
            if (m_read.length() > m_written.length() || (size == 0 && !m_read.Matches(m_written)))
                return InterferenceError(Interference::Changed);
            return {};
        }
        if (errno != EINTR)
            return LastError();
    }
}

void ScratchFile::Remove()
{
    Close();
    // The system has no "unlink if still this file": another copy of the program that puts its
    // file here between the check and the unlink loses it, and its run fails with "No such file
    // or directory". That costs a retry, never a wrong text or a message left on disk.
    struct stat status {};
    if (::lstat(m_path.c_str(), &status) == 0 && IsOurs(status))
        ::unlink(m_path.c_str());
    m_created = false;
}

} // namespace blankwhisper
