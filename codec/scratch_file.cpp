#include "scratch_file.h"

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

/// The path names another file than the one this run created.
class ReplacedFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "scratch file"; }
    std::string message(int) const override { return "another program replaced it during the run"; }
};

std::error_code ReplacedFileError()
{
    static const ReplacedFileCategory category;
    return {1, category};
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
    // A file that cannot be deleted makes the exclusive creation below fail with its own error.
    ::unlink(m_path.c_str());
    m_descriptor = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        return LastError();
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
        return ReplacedFileError();
    }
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
            return {};
        }
        if (errno != EINTR)
            return LastError();
    }
}

void ScratchFile::Remove()
{
    Close();
    struct stat status {};
    if (::lstat(m_path.c_str(), &status) == 0 && IsOurs(status))
        ::unlink(m_path.c_str());
    m_created = false;
}

} // namespace blankwhisper
