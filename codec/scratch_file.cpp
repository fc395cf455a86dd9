#include "scratch_file.h"

#include "system_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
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

/// Attempts at the named form's exclusive creation. One fails only when another run created the
/// name between this run's deletion and its creation; this run's next deletion takes the name
/// from that run's file, which was to lose it anyway.
constexpr int NamedCreationAttempts = 100;

/// The file system cannot make a nameless file: it does not know O_TMPFILE (EOPNOTSUPP), or the
/// kernel does not (EISDIR, EINVAL).
bool RefusesNamelessFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

/// Deletes the entry at `path`; 0, or the reason it could not.
int Unlink(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

/// Removes a folder when it goes out of scope, on every way out. rmdir removes only an empty
/// folder: a file that kept its name stays, and the folder with it.
struct FolderRemoval {
    const char* folder;
    ~FolderRemoval() { ::rmdir(folder); }
};

} // namespace

ScratchFile::ScratchFile(ScratchPlace place) : m_place(std::move(place)), m_path(m_place.file()) {}

ScratchFile::~ScratchFile()
{
    Close();
}

ScratchFileCreation ScratchFile::Create()
{
    Close();
    m_written.Reset();
    m_path = m_place.file();
    // A file of that name in the temporary folder is someone else's: a run there deletes nothing.
    const int deletionError = m_place.forOneRun() ? ENOENT : Unlink(m_path);
    if (m_place.namelessFiles()) {
        // The new file never takes the name, so an old file that stays harms nothing.
        m_descriptor = ::open(FolderOf(m_path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_descriptor >= 0)
            return {};
        if (!RefusesNamelessFiles(errno))
            return {LastError()};
    }
    return m_place.forOneRun() ? CreateNamedInFreshFolder() : CreateNamed(deletionError);
}

ScratchFileCreation ScratchFile::CreateNamed(int deletionError)
{
    for (int attempt = 1;; ++attempt) {
        m_descriptor = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_descriptor >= 0)
            break;
        if (errno != EEXIST || attempt == NamedCreationAttempts)
            return {LastError()};
        // A file that cannot be deleted makes every creation fail with "File exists": the reason
        // the deletion failed is the one worth telling.
        if (deletionError != 0 && deletionError != ENOENT)
            return {{deletionError, std::system_category()}};
        deletionError = Unlink(m_path);
    }
    // Nameless from here on. Another run may have taken the name away first (ENOENT); whatever
    // it then put there was nameless too before it held a byte, so removing it harms no one.
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
        const std::error_code error = LastError();
        Close();
        return {error, true};
    }
    return {};
}

ScratchFileCreation ScratchFile::CreateNamedInFreshFolder()
{
    std::string folder = (m_path.parent_path() / (std::string(PrivateFolderName) + "-XXXXXX")).native();
    if (::mkdtemp(folder.data()) == nullptr)
        return {LastError()};
    // Gone right after the file has lost its name, or failed to be made.
    const FolderRemoval removal{folder.c_str()};
    m_path = std::filesystem::path(folder) / ScratchFileName;
    return CreateNamed(ENOENT);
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
