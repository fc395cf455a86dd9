#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace blankwhisper {

enum class EncryptPhase { Encrypting, Outputting, Finished };

/// One report of a running Encrypt.
struct EncryptProgress {
    EncryptPhase phase = EncryptPhase::Encrypting;
    int progress = 0;            ///< percent, 0 to 100
    std::int32_t byteLength = 0; ///< twice the number of characters encoded
    float elapsedSeconds = 0;    ///< since the run started, rounded down to hundredths

    friend bool operator==(const EncryptProgress&, const EncryptProgress&) = default;
};

/// The clock of the reports: monotonic, read once for every report, which for a long text means
/// millions of readings. It is the system's coarse monotonic clock, a few nanoseconds a reading,
/// whenever that ticks at least every hundredth of a second; otherwise the precise one.
struct EncryptClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<EncryptClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;
};

/// Figure of the report before character `index` (1-based) of `length`: floor((index / length) * 100),
/// the division done first in double precision.
int EncryptingProgressFigure(std::int64_t index, std::int64_t length);

/// The first character after `index` (1-based) of `length` whose Encrypting figure is greater
/// than that of `index`, or length + 1 when none is. The figure is the same for every character
/// in between, so a run computes it only at the characters where it changes.
std::int64_t NextEncryptingFigureChange(std::int64_t index, std::int64_t length);

/// Figure after a block of the read-back: floor(position / fileLength) * 100, where position is
/// the 1-based position of the next byte. Nothing when the file length is zero.
std::optional<int> OutputtingProgressFigure(std::int64_t position, std::int64_t fileLength);

/// Seconds between two clock readings, rounded down to hundredths in double, stored as float.
float ElapsedSeconds(EncryptClock::time_point start, EncryptClock::time_point now);

/// Seconds rounded down to hundredths in double, stored as float.
float ElapsedSecondsFrom(double seconds);

} // namespace blankwhisper
