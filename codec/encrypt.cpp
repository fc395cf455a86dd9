#include "encrypt.h"

#include "code_page.h"
#include "encrypt_failure.h"
#include "scratch_file.h"
#include "system_texts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace blankwhisper {
namespace {

/// Longest line of one character (CR LF and four digit runs of a TAB and up to 15 spaces), with
/// room for the last run's full 15 spaces of which only some are kept.
constexpr std::size_t LongestLine = 2 + 4 * (1 + 15) + 15;

/// The write phase gathers its pieces here and hands the file one write per buffer: big enough
/// that the file's cost per write hardly counts, small enough to stay in the processor's cache.
constexpr std::size_t WriteBufferSize = std::size_t{1} << 18;

/// The read-back asks the file for this many whole blocks at a time.
constexpr std::size_t BlocksPerRead = 64;

/// Longest snapshot whose byte length fits the reports' 32-bit field.
constexpr std::size_t LongestSnapshot = std::numeric_limits<std::int32_t>::max() / 2;

/// What every report and yield of one run shares. A sink or yield function that throws is
/// skipped, and the run goes on with its next step.
class Run {
public:
    Run(const ProgressSink& sink, const YieldFunction& yield, const ClockFunction& clock, std::size_t length)
        : m_sink(sink), m_yield(yield), m_clock(clock), m_length(static_cast<std::int64_t>(length))
    {
        StartClock();
    }

    void StartClock()
    {
        m_start = m_lastReading = m_clock();
        m_elapsed = 0;
    }

    /// Called for the indices 1 to length in turn.
    void ReportEncrypting(std::int64_t index)
    {
        if (index >= m_nextFigureChange) {
            m_figure = EncryptingProgressFigure(index, m_length);
            m_nextFigureChange = NextEncryptingFigureChange(index, m_length);
        }
        Report(EncryptPhase::Encrypting, m_figure);
    }

    void ReportOutputting(std::int64_t position, std::int64_t fileLength)
    {
        if (const auto figure = OutputtingProgressFigure(position, fileLength))
            Report(EncryptPhase::Outputting, *figure);
    }

    void ReportFinished() { Report(EncryptPhase::Finished, 100); }

    /// Calls the yield function `count` times; the try block stays outside the tight loop.
    void Yield(unsigned count) const
    {
        if (!m_yield)
            return;
        unsigned done = 0;
        while (done < count) {
            try {
                while (done < count) {
                    ++done;
                    m_yield();
                }
            } catch (...) {
            }
        }
    }

private:
    void Report(EncryptPhase phase, int progress)
    {
        if (!m_sink)
            return;
        // Most readings of a fast run repeat the previous one: its elapsed time is kept.
        const auto now = m_clock();
        if (now != m_lastReading) {
            m_lastReading = now;
            m_elapsed = ElapsedSeconds(m_start, now);
        }
        const EncryptProgress report{phase, progress, static_cast<std::int32_t>(2 * m_length), m_elapsed};
        try {
            m_sink(report);
        } catch (...) {
        }
    }

    const ProgressSink& m_sink;
    const YieldFunction& m_yield;
    const ClockFunction& m_clock;
    std::int64_t m_length;
    EncryptClock::time_point m_start;
    EncryptClock::time_point m_lastReading;
    float m_elapsed = 0;
    int m_figure = 0;
    std::int64_t m_nextFigureChange = 1;
};

/// Number of spaces in the line of a code: the sum of its hexadecimal digits. The leading zeros
/// that the line leaves out add nothing, so all four digits of the 16-bit pattern are summed.
unsigned SpacesOf(CharacterCode code)
{
    const auto pattern = static_cast<unsigned>(static_cast<std::uint16_t>(code));
    const unsigned pairs = (pattern & 0x0F0Fu) + ((pattern >> 4) & 0x0F0Fu);
    return (pairs & 0xFFu) + (pairs >> 8);
}

/// Writes the line of one code at `out`: CR LF, then for each hexadecimal digit of its 16-bit
/// pattern, most significant first and without leading zeros, a TAB and its run of spaces. Every
/// run is stored as 15 spaces of which only the digit's value are kept: one fixed-size copy
/// instead of a loop. Returns the end of the line.
char* WriteLine(char* out, CharacterCode code)
{
    static constexpr char Spaces[15] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const auto pattern = static_cast<unsigned>(static_cast<std::uint16_t>(code));
    int shift = pattern > 0xFFF ? 12 : pattern > 0xFF ? 8 : pattern > 0xF ? 4 : 0;
    *out++ = '\r';
    *out++ = '\n';
    for (; shift >= 0; shift -= 4) {
        *out++ = '\t';
        std::memcpy(out, Spaces, sizeof Spaces);
        out += (pattern >> shift) & 0xFu;
    }
    return out;
}

/// Writes the whitespace text of the snapshot's codes: for each character its Encrypting report,
/// then its CR LF and digit runs, then one yield per space in them. The pieces are gathered in a
/// buffer and written to the file whenever it could not hold another line; the first write that
/// fails ends the phase. Nothing can tell a character's yields after its line from yields among
/// its pieces: the file sees them only when the buffer is written.
std::error_code WriteEncodedText(ScratchFile& file, const std::vector<CharacterCode>& codes, Run& run)
{
    const auto buffer = std::make_unique<char[]>(WriteBufferSize);
    char* const lastLineStart = buffer.get() + WriteBufferSize - LongestLine;
    char* out = buffer.get();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (out > lastLineStart) {
            if (const auto error = file.Write({buffer.get(), out}))
                return error;
            out = buffer.get();
        }
        run.ReportEncrypting(static_cast<std::int64_t>(i) + 1);
        out = WriteLine(out, codes[i]);
        run.Yield(SpacesOf(codes[i]));
    }
    return file.Write({buffer.get(), out});
}

/// Appends bytes of the scratch file to the result, one 16-bit character per byte.
void AppendBytes(std::u16string& result, const char* bytes, std::size_t size)
{
    const std::size_t start = result.size();
    result.resize(start + size);
    for (std::size_t i = 0; i < size; ++i)
        result[start + i] = static_cast<unsigned char>(bytes[i]);
}

/// Goes back to the file's first byte and reads it to its end in blocks of ReadBackBlockSize
/// bytes, appending each block to `result` and following it with an Outputting report and a
/// yield. The file is asked for many whole blocks at a time; only the last block can be short.
std::error_code ReadBack(ScratchFile& file, Run& run, std::u16string& result)
{
    std::int64_t fileLength = 0;
    if (const auto error = file.Rewind(fileLength))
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
            AppendBytes(result, buffer.get() + offset, blockSize);
            bytesRead += static_cast<std::int64_t>(blockSize);
            run.ReportOutputting(bytesRead + 1, fileLength);
            run.Yield(1);
        }
    }
    return {};
}

/// Takes the codes of message followed by key phrase; the position of the first character that
/// the code page cannot carry there and back, if there is one.
std::optional<std::size_t> TakeCodes(std::u16string_view message, std::u16string_view keyPhrase,
                                     std::vector<CharacterCode>& codes)
{
    codes.reserve(message.size() + keyPhrase.size());
    if (AppendCodesOf(message, codes) < message.size())
        return codes.size();
    if (AppendCodesOf(keyPhrase, codes) < keyPhrase.size())
        return codes.size();
    return std::nullopt;
}

/// The round trip through the scratch file; the failure text when a step fails.
std::optional<std::u16string> RoundTrip(ScratchFile& file, const std::vector<CharacterCode>& codes, Run& run,
                                        std::u16string& result)
{
    const auto creation = file.Create();
    run.StartClock();
    if (creation.error)
        return ScratchFileFailureText(
            file.path(), creation.keptName ? ScratchFileStep::DeleteAfterCreation : ScratchFileStep::Create,
            creation.error);
    if (const auto error = WriteEncodedText(file, codes, run))
        return ScratchFileFailureText(file.path(), ScratchFileStep::Write, error);
    if (const auto error = ReadBack(file, run, result))
        return ScratchFileFailureText(file.path(), ScratchFileStep::ReadBack, error);
    return std::nullopt;
}

} // namespace

CodecOutcome Encrypt(std::u16string_view message, std::u16string_view keyPhrase, const ProgressSink& sink,
                     const YieldFunction& yield, const ScratchPlace& place, const ClockFunction& clock)
{
    if (message.size() > LongestSnapshot || keyPhrase.size() > LongestSnapshot - message.size())
        return CodecOutcome::failure(std::u16string(texts::TooLongText));

    Run run(sink, yield, clock, message.size() + keyPhrase.size());
    try {
        // Too little memory to build the code page's table is a memory failure like any other.
        switch (CodePageStatusNow()) {
        case CodePageStatus::Available:
            break;
        case CodePageStatus::Missing:
            return CodecOutcome::failure(std::u16string(texts::CodePageMissingText));
        case CodePageStatus::NoDescriptorFree:
            return CodecOutcome::failure(std::u16string(texts::CodePageNotLoadedText));
        }

        // The run works on the codes of message and key phrase, taken here once: whatever the
        // caller does to its texts during a yield changes nothing of the run.
        std::vector<CharacterCode> codes;
        if (const auto unencodable = TakeCodes(message, keyPhrase, codes))
            return CodecOutcome::failure(UnencodableCharacterText(
                std::u16string(message) + std::u16string(keyPhrase), *unencodable, message.size()));

        std::u16string result;
        std::optional<std::u16string> failure;
        {
            // Leaving this scope closes the nameless file, which frees it, also when an
            // allocation fails inside it.
            ScratchFile file(place);
            failure = RoundTrip(file, codes, run, result);
        }
        run.ReportFinished();
        return failure ? CodecOutcome::failure(std::move(*failure)) : CodecOutcome::success(std::move(result));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Everything the run held is freed by now, so the short failure text finds room.
    run.ReportFinished();
    try {
        return CodecOutcome::failure(NotEnoughMemoryText(message.size()));
    } catch (const std::bad_alloc&) {
        return CodecOutcome::failure({});
    }
}

} // namespace blankwhisper
