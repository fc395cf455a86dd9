#include "codec/encrypt.h"
#include "tests/data/mixed_message.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace blankwhisper;

const std::u16string& Message()
{
    static const std::u16string message = MixedMessage(std::size_t{1} << 20);
    return message;
}

const std::u16string KeyPhrase = u"key phrase";

/// Length of the whitespace text of the benchmark's message and key phrase.
std::size_t EncodedLength()
{
    static const std::size_t length =
        blankwhisper::Encrypt(Message(), KeyPhrase, {}, {}).text.size();
    return length;
}

/// Writes `bytes` to a fresh file at `path` in one call, reads them back in one call into
/// `readBack` and removes the file.
bool WriteAndReadBack(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                      std::vector<unsigned char>& readBack)
{
    const std::size_t length = bytes.size();
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = out >= 0 && ::write(out, bytes.data(), length) == static_cast<ssize_t>(length);
    const bool closed = out >= 0 && ::close(out) == 0;
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool read = in >= 0 && ::read(in, readBack.data(), length) == static_cast<ssize_t>(length);
    if (in >= 0)
        ::close(in);
    ::unlink(path.c_str());
    return written && closed && read;
}

} // namespace

/// The whole Encrypt run: write phase with a no-op yield per space, read-back, reports to a
/// no-op sink, with the scratch file at its default place.
static void Encrypt(benchmark::State& state)
{
    const ProgressSink sink = [](const EncryptProgress&) {};
    const YieldFunction yield = [] {};
    std::size_t length = 0;
    for (auto _ : state) {
        const auto outcome = blankwhisper::Encrypt(Message(), KeyPhrase, sink, yield);
        if (outcome.failed) {
            state.SkipWithError("Encrypt failed");
            break;
        }
        length = outcome.text.size();
        benchmark::DoNotOptimize(outcome.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}
BENCHMARK(Encrypt)->Unit(benchmark::kMillisecond);

/// The same number of bytes as Encrypt's text written to a file in the same folder in one call
/// and read back in one call; with `Widen`, every byte read back is then widened into a fresh
/// 16-bit text, as Encrypt must return its result.
template <bool Widen>
void RawRoundTripOf(benchmark::State& state)
{
    const std::size_t length = EncodedLength();
    const ScratchPlace place = DefaultScratchPlace();
    const auto path = std::filesystem::path(place.file()).replace_filename("raw_round_trip.dat");
    const std::vector<unsigned char> bytes(length, '\t');
    std::vector<unsigned char> readBack(length);
    for (auto _ : state) {
        if (!WriteAndReadBack(path, bytes, readBack)) {
            state.SkipWithError("raw round trip failed");
            break;
        }
        if constexpr (Widen) {
            const std::u16string result(readBack.begin(), readBack.end());
            benchmark::DoNotOptimize(result.data());
        } else {
            benchmark::DoNotOptimize(readBack.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

/// The physical limit of the round trip.
static void RawRoundTrip(benchmark::State& state)
{
    RawRoundTripOf<false>(state);
}
BENCHMARK(RawRoundTrip)->Unit(benchmark::kMillisecond);

/// The least that Encrypt itself can do: Encrypt's distance from this one is what its own code
/// costs.
static void RawRoundTrip16(benchmark::State& state)
{
    RawRoundTripOf<true>(state);
}
BENCHMARK(RawRoundTrip16)->Unit(benchmark::kMillisecond);
