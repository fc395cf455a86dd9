#include "encrypt_progress.h"

#include <cmath>

namespace blankwhisper {

int EncryptingProgressFigure(std::int64_t index, std::int64_t length)
{
    const double share = static_cast<double>(index) / static_cast<double>(length);
    return static_cast<int>(std::floor(share * 100.0));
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
