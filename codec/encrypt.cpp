#include "encrypt.h"

#include "code_page.h"
#include "encrypt_failure.h"
#include "scratch_file.h"
#include "system_texts.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace blankwhisper {
namespace {

/// Longest line of one character: CR LF and four digit runs of a TAB and up to 15 spaces.
constexpr std::size_t LongestLine = 2 + 4 * (1 + 15);

/// The write phase gathers its pieces here and hands the file one write per buffer.
constexpr std::size_t WriteBufferSize = std::size_t{1} << 16;

/// The read-back asks the file for this many whole blocks at a time.
constexpr std::size_t BlocksPerRead = 64;

/// Longest snapshot whose byte length fits the reports' 32-bit field.
constexpr std::size_t LongestSnapshot = std::numeric_limits<std::int32_t>::max() / 2;

/// What every report and yield of one run shares. A sink or yield function that throws is
/// skipped, and the run goes on with its next step.
class Run {
public:
    Run(const ProgressSink& sink, const YieldFunction& yield, std::size_t length)
        : m_sink(sink), m_yield(yield), m_length(static_cast<std::int64_t>(length)),
          m_start(EncryptClock::now())
    {
    }

    void StartClock() { m_start = EncryptClock::now(); }

    void ReportEncrypting(std::int64_t index)
    {
        Report(EncryptPhase::Encrypting, EncryptingProgressFigure(index, m_length));
    }

    void ReportOutputting(std::int64_t position, std::int64_t fileLength)
    {
        if (const auto figure = OutputtingProgressFigure(position, fileLength))
            Report(EncryptPhase::Outputting, *figure);
    }

    void ReportFinished() { Report(EncryptPhase::Finished, 100); }

    void Yield() const
    {
        if (!m_yield)
            return;
        try {
            m_yield();
        } catch (...) {
        }
    }

private:
    void Report(EncryptPhase phase, int progress) const
    {
        if (!m_sink)
            return;
        const EncryptProgress report{phase, progress, static_cast<std::int32_t>(2 * m_length),
                                     ElapsedSeconds(m_start, EncryptClock::now())};
        try {
            m_sink(report);
        } catch (...) {
        }
    }

    const ProgressSink& m_sink;
    const YieldFunction& m_yield;
    std::int64_t m_length;
    EncryptClock::time_point m_start;
};

/// Writes the whitespace text of the snapshot, piece by piece: for each character its
/// Encrypting report, CR LF, then for each digit a TAB and its run of spaces, built one space and
/// one yield at a time. The pieces are gathered in a buffer and written to the file whenever it
/// could not hold another line; the first write that fails ends the phase.
std::error_code WriteEncodedText(ScratchFile& file, std::u16string_view snapshot, Run& run)
{
    const auto buffer = std::make_unique<char[]>(WriteBufferSize);
    char* const bufferEnd = buffer.get() + WriteBufferSize;
    char* out = buffer.get();
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (bufferEnd - out < static_cast<std::ptrdiff_t>(LongestLine)) {
            if (const auto error = file.Write({buffer.get(), out}))
                return error;
            out = buffer.get();
        }
        run.ReportEncrypting(static_cast<std::int64_t>(i) + 1);
        *out++ = '\r';
        *out++ = '\n';
        for (const auto digit : HexDigitsOf(CharacterCodeOf(snapshot[i]))) {
            *out++ = '\t';
            for (unsigned space = 0; space < digit; ++space)
                run.Yield();
            out = std::fill_n(out, digit, ' ');
        }
    }
    return file.Write({buffer.get(), out});
}

/// Opens the file again and reads it to its end in blocks of ReadBackBlockSize bytes, appending
/// each block to `result` and following it with an Outputting report and a yield. The file is
/// asked for many whole blocks at a time; only the last block can be short.
std::error_code ReadBack(ScratchFile& file, Run& run, std::u16string& result)
{
    if (const auto error = file.Reopen())
        return error;
    std::int64_t fileLength = 0;
    if (const auto error = file.Length(fileLength))
        return error;
    result.reserve(static_cast<std::size_t>(fileLength));

    const std::size_t bufferSize = ReadBackBlockSize * BlocksPerRead;
    const auto buffer = std::make_unique<char[]>(bufferSize);
    std::int64_t bytesRead = 0;
    bool atEnd = false;
    while (!atEnd) {
        std::size_t filled = 0;
        while (filled < bufferSize) {
            std::size_t size = 0;
            if (const auto error = file.Read({buffer.get() + filled, bufferSize - filled}, size))
                return error;
            if (size == 0) {
                atEnd = true;
                break;
            }
            filled += size;
        }
        for (std::size_t offset = 0; offset < filled; offset += ReadBackBlockSize) {
            const std::size_t blockSize = std::min(ReadBackBlockSize, filled - offset);
            const auto* block = reinterpret_cast<const unsigned char*>(buffer.get() + offset);
            result.append(block, block + blockSize);
            bytesRead += static_cast<std::int64_t>(blockSize);
            run.ReportOutputting(bytesRead + 1, fileLength);
            run.Yield();
        }
    }
    return {};
}

/// The round trip through the scratch file; the failure text when a step fails.
std::optional<std::u16string> RoundTrip(ScratchFile& file, std::u16string_view snapshot, Run& run,
                                        std::u16string& result)
{
    const auto created = file.Create();
    run.StartClock();
    if (created)
        return ScratchFileFailureText(file.path(), ScratchFileStep::Create, created);
    if (const auto error = WriteEncodedText(file, snapshot, run))
        return ScratchFileFailureText(file.path(), ScratchFileStep::Write, error);
    if (const auto error = file.Close())
        return ScratchFileFailureText(file.path(), ScratchFileStep::Write, error);
    if (const auto error = ReadBack(file, run, result))
        return ScratchFileFailureText(file.path(), ScratchFileStep::ReadBack, error);
    return std::nullopt;
}

} // namespace

std::filesystem::path DefaultScratchFilePath()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : executable.parent_path()) / ScratchFileName;
}

CodecOutcome Encrypt(std::u16string_view message, std::u16string_view keyPhrase, const ProgressSink& sink,
                     const YieldFunction& yield, const std::filesystem::path& scratchFile)
{
    if (message.size() > LongestSnapshot || keyPhrase.size() > LongestSnapshot - message.size())
        return CodecOutcome::failure(std::u16string(texts::TooLongText));

    // Whatever the caller does to its texts during a yield, the run works on this copy.
    std::u16string snapshot;
    snapshot.reserve(message.size() + keyPhrase.size());
    snapshot.append(message).append(keyPhrase);

    const auto unencodable = std::find_if_not(snapshot.begin(), snapshot.end(), IsEncodable);
    if (unencodable != snapshot.end())
        return CodecOutcome::failure(UnencodableCharacterText(
            snapshot, static_cast<std::size_t>(unencodable - snapshot.begin()), message.size()));

    Run run(sink, yield, snapshot.size());
    ScratchFile file(scratchFile);
    std::u16string result;
    const auto failure = RoundTrip(file, snapshot, run, result);
    file.Remove();
    run.ReportFinished();
    return failure ? CodecOutcome::failure(*failure) : CodecOutcome::success(std::move(result));
}

} // namespace blankwhisper
