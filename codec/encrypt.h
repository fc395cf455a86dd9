#pragma once

#include "codec_outcome.h"
#include "encrypt_progress.h"
#include "scratch_file_location.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace blankwhisper {

using ProgressSink = std::function<void(const EncryptProgress&)>;
using YieldFunction = std::function<void()>;

/// Reads the clock of the progress reports: EncryptClock::now, or a test's own clock.
using ClockFunction = std::function<EncryptClock::time_point()>;

/// Size of the blocks in which the scratch file is read back.
inline constexpr std::size_t ReadBackBlockSize = 1000;

/// Encodes message + keyPhrase as whitespace text, writing it piece by piece to the scratch file
/// and reading it back in blocks. Reports progress to `sink` and calls `yield` once per space
/// written and once per block read. The result is the encoded text, or a failure text when the
/// system cannot convert code page 932, when no file descriptor is free to load its converters
/// (the next run tries again) or when a character cannot be carried there and back (nothing is
/// written, reported or yielded then), when the scratch file cannot be written or read back
/// exactly as written, or when there is not enough memory; a partial text is never returned.
/// When the file cannot be created, or keeps its name because the folder refuses to delete it,
/// the run skips the write phase and the read-back (no Encrypting report, no yield). Every run
/// past the character check, and every run that runs out of memory, ends with one Finished
/// report. The scratch file has no name from before its first byte on, so nothing of the message
/// stays on disk, however the run or the process ends. By default the place of the file is chosen
/// anew for each run.
CodecOutcome Encrypt(std::u16string_view message, std::u16string_view keyPhrase,
                     const ProgressSink& sink, const YieldFunction& yield,
                     const ScratchPlace& place = DefaultScratchPlace(),
                     const ClockFunction& clock = EncryptClock::now);

} // namespace blankwhisper
