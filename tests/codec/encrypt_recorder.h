#pragma once

// What the Encrypt and scratch-file tests share: a recorder of a run's reports and yields, the two
// ways the scratch file is made, a look at the nameless file that a process holds, and a fixture
// that gives each test its own folder for the scratch file.

#include "codec/encrypt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blankwhisper {

inline const std::u16string TenSpaces(10, u' ');

/// Records every report and yield of a run; `onYield` runs inside each yield.
struct Recorder {
    std::vector<EncryptProgress> reports;
    std::string trace;
    std::function<void()> onYield;

    ProgressSink Sink()
    {
        return [this](const EncryptProgress& report) {
            reports.push_back(report);
            trace += "EOF"[static_cast<int>(report.phase)];
        };
    }

    YieldFunction Yield()
    {
        return [this] {
            trace += 'y';
            if (onYield)
                onYield();
        };
    }

    std::vector<int> Figures(EncryptPhase phase) const
    {
        std::vector<int> figures;
        for (const auto& report : reports)
            if (report.phase == phase)
                figures.push_back(report.progress);
        return figures;
    }
};

/// The two ways the scratch file is made: nameless from the start (O_TMPFILE), and the named
/// form that a file system without nameless files gets.
enum class Creation { Nameless, Named };

inline const char* NameOf(Creation creation)
{
    return creation == Creation::Nameless ? "Nameless" : "Named";
}

/// The place, made in the given way.
inline ScratchPlace PlaceFor(ScratchPlace place, Creation creation)
{
    return creation == Creation::Named ? detail::WithoutNamelessFiles(std::move(place)) : place;
}

/// True when the file system of `folder` makes nameless files; where it does not, the nameless
/// way falls back to the named one.
inline bool TakesNamelessFiles(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

/// A file that a process holds open with no name, somewhere under `folder`, as another program
/// can still reach it: through the descriptor, under /proc. Empty when the process holds none.
inline std::filesystem::path NamelessFileHeldIn(const std::filesystem::path& folder, const std::string& process = "self")
{
    const std::string prefix = folder.native() + "/";
    const std::string suffix = " (deleted)";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + process + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).native();
        if (!error && target.size() > prefix.size() + suffix.size() && target.starts_with(prefix) &&
            target.ends_with(suffix))
            return entry.path();
    }
    return {};
}

/// ASCII as it stands, anything else as '?': for texts that a child process writes to stderr.
inline std::string Narrow(std::u16string_view text)
{
    std::string narrow;
    for (const char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

/// Ends a death test's child process with 0 when it passed. A child that runs its test afresh has
/// a scratch folder of its own, which its fixture never tears down: it goes here.
[[noreturn]] inline void EndChild(bool passed, const std::filesystem::path& scratchFolder)
{
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
    std::_Exit(passed ? 0 : 1);
}

/// Each test gets a fresh folder of its own for the scratch file, removed after it.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "blankwhisper-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_scratch = m_folder / "temp.dat";
    }

    void TearDown() override { std::filesystem::remove_all(m_folder); }

    CodecOutcome Run(std::u16string_view message, std::u16string_view keyPhrase,
                     Creation creation = Creation::Nameless)
    {
        return Encrypt(message, keyPhrase, m_recorder.Sink(), m_recorder.Yield(), ScratchPlaceFor(creation));
    }

    ScratchPlace ScratchPlaceFor(Creation creation) const { return PlaceFor(m_scratch, creation); }

    bool FolderIsEmpty() const { return std::filesystem::is_empty(m_folder); }

    std::filesystem::path m_folder;
    std::filesystem::path m_scratch;
    Recorder m_recorder;
};

} // namespace blankwhisper
