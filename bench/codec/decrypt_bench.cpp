#include "codec/decrypt.h"
#include "codec/encrypt.h"
#include "tests/data/mixed_message.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace blankwhisper {
namespace {

const std::u16string Key = u"key phrase";

/// The whitespace text that Encrypt makes of the mixed message, made once.
const std::u16string& EncodedMixedMessage()
{
    static const std::u16string encoded =
        Encrypt(MixedMessage(std::size_t{1} << 20), Key, {}, {}).text;
    return encoded;
}

void SetTextProcessed(benchmark::State& state, const std::u16string& text)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}

void BM_Decrypt(benchmark::State& state)
{
    const std::u16string& encoded = EncodedMixedMessage();
    for (auto _ : state) {
        CodecOutcome outcome = Decrypt(encoded, Key);
        benchmark::DoNotOptimize(outcome);
    }
    SetTextProcessed(state, encoded);
}
BENCHMARK(BM_Decrypt)->Name("Decrypt")->Unit(benchmark::kMillisecond);

/// The least that any reader of the format does: one pass that measures each field between TABs
/// and folds its length into its line's value, as Decrypt must (the LF after a CR counts in the
/// line's first field: the pass measures, it does not decode). Each step needs the value of the
/// step before, so no compiler turns the loop into vector instructions, and -O2 and -O3 give the
/// same loop: Decrypt's distance from this pass does not hang on the build's flags.
std::uint64_t SumOfLineValues(std::u16string_view encoded)
{
    std::uint64_t sum = 0;
    std::uint64_t lineValue = 0;
    std::uint64_t fieldLength = 0;
    for (const char16_t character : encoded) {
        if (character == u'\t') {
            lineValue = lineValue << 4 | fieldLength;
            fieldLength = 0;
        } else if (character == u'\r') {
            sum += lineValue;
            lineValue = 0;
            fieldLength = 0;
        } else {
            ++fieldLength;
        }
    }
    return sum + lineValue;
}

void BM_PlainPass(benchmark::State& state)
{
    const std::u16string& encoded = EncodedMixedMessage();
    for (auto _ : state) {
        // Clobbers memory, so the text is read again in every iteration.
        benchmark::DoNotOptimize(encoded.data());
        std::uint64_t sum = SumOfLineValues(encoded);
        benchmark::DoNotOptimize(sum);
    }
    SetTextProcessed(state, encoded);
}
BENCHMARK(BM_PlainPass)->Name("PlainPass")->Unit(benchmark::kMillisecond);

// One line of 10 million copies of a character: TABs make 10 million empty fields, any other
// character one field of 10 million.
void BM_DecryptHostile(benchmark::State& state, char16_t character)
{
    const std::u16string hostile(10'000'000, character);
    for (auto _ : state) {
        CodecOutcome outcome = Decrypt(hostile, Key);
        benchmark::DoNotOptimize(outcome);
    }
    SetTextProcessed(state, hostile);
}
BENCHMARK_CAPTURE(BM_DecryptHostile, Tabs, u'\t')->Name("DecryptHostile/Tabs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecryptHostile, NoTab, u' ')->Name("DecryptHostile/NoTab")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace blankwhisper
