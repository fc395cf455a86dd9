#include "encrypt_progress.h"

#include <time.h>

#include <algorithm>
#include <cmath>

namespace blankwhisper {
namespace {

clockid_t ReportClock()
{
    timespec resolution{};
    const bool coarseIsFineEnough = clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) == 0 &&
                                    resolution.tv_sec == 0 && resolution.tv_nsec <= 10'000'000;
    return coarseIsFineEnough ? CLOCK_MONOTONIC_COARSE : CLOCK_MONOTONIC;
}

} // namespace

EncryptClock::time_point EncryptClock::now() noexcept
{
    static const clockid_t clock = ReportClock();
    timespec reading{};
    clock_gettime(clock, &reading);
    return time_point(std::chrono::seconds(reading.tv_sec) + std::chrono::nanoseconds(reading.tv_nsec));
}

int EncryptingProgressFigure(std::int64_t index, std::int64_t length)
{
    const double share = static_cast<double>(index) / static_cast<double>(length);
    return static_cast<int>(std::floor(share * 100.0));
}

std::int64_t NextEncryptingFigureChange(std::int64_t index, std::int64_t length)
{
    if (index >= length)
        return length + 1;
    const int figure = EncryptingProgressFigure(index, length);
    // The figure never goes down as the index grows. The exact quotient reaches figure + 1 at the
    // first index below; the double arithmetic may land on either side of it, so the exact
    // formula settles the index from there.
    std::int64_t next = std::max(index + 1, ((figure + 1) * length + 99) / 100);
    while (next > index + 1 && EncryptingProgressFigure(next - 1, length) > figure)
        --next;
    while (next <= length && EncryptingProgressFigure(next, length) == figure)
        ++next;
    return next;
}

std::optional<int> OutputtingProgressFigure(std::int64_t position, std::int64_t fileLength)
{
    if (fileLength <= 0)
        return std::nullopt;
    const double share = static_cast<double>(position) / static_cast<double>(fileLength);
    return static_cast<int>(std::floor(share)) * 100;
}

float ElapsedSeconds(EncryptClock::time_point start, EncryptClock::time_point now)
{
    return ElapsedSecondsFrom(std::chrono::duration<double>(now - start).count());
}

float ElapsedSecondsFrom(double seconds)
{
    return static_cast<float>(std::floor(seconds * 100.0) / 100.0);
}

} // namespace blankwhisper
