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

/// The file's content is not what the run wrote: someone changed it during the run.
class ChangedCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "scratch file"; }

    std::string message(int) const override
    {
        // The reason is plain ASCII.
        return {texts::ChangedDuringRunReason.begin(), texts::ChangedDuringRunReason.end()};
    }
};

std::error_code ChangedDuringRun()
{
    static const ChangedCategory category;
    return {1, category};
}

} // namespace

ScratchFile::ScratchFile(std::filesystem::path path) : m_path(std::move(path)) {}

ScratchFile::~ScratchFile()
{
    Close();
}

std::error_code ScratchFile::Create()
{
    Close();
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
    // Nameless from here on. Another run may have taken the name away first (ENOENT); whatever
    // it then put there was nameless too before it held a byte, so removing it harms no one.
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
        const std::error_code error = LastError();
        Close();
        return error;
    }
    return {};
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

std::error_code ScratchFile::Rewind(std::int64_t& length)
{
    if (::lseek(m_descriptor, 0, SEEK_SET) != 0)
        return LastError();
    m_read.Reset();
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0)
        return LastError();
    length = status.st_size;
    if (static_cast<std::uint64_t>(length) != m_written.length())
        return ChangedDuringRun();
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
                return ChangedDuringRun();
            return {};
        }
        if (errno != EINTR)
            return LastError();
    }
}

void ScratchFile::Close()
{
    // On Linux the descriptor is released even when close reports an error: never retry. Nothing
    // written can be lost here: the file is read back before it is closed, and then freed.
    if (const int descriptor = std::exchange(m_descriptor, -1); descriptor >= 0)
        ::close(descriptor);
}

} // namespace blankwhisper
