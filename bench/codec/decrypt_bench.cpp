#include "tests/data/mixed_message.h"
#include "codec/decrypt.h"
#include "codec/encrypt.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace blankwhisper {
namespace {

const std::u16string Key = u"key phrase";

/// The whitespace text that Encrypt makes of the mixed message, made once.
const std::u16string& EncodedMixedMessage()
{
    static const std::u16string encoded =
        Encrypt(MixedMessage(std::size_t{1} << 20), Key, {}, {},
                DefaultScratchFilePath().replace_filename("decrypt_bench.dat"))
            .text;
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

// The floor for any reader of the text: one pass that looks at every character.
void BM_PlainPass(benchmark::State& state)
{
    const std::u16string& encoded = EncodedMixedMessage();
    for (auto _ : state) {
        // Clobbers memory, so the text is read again in every iteration.
        benchmark::DoNotOptimize(encoded.data());
        std::size_t crs = 0;
        std::size_t tabs = 0;
        for (const char16_t character : encoded) {
            crs += character == u'\r';
            tabs += character == u'\t';
        }
        benchmark::DoNotOptimize(crs);
        benchmark::DoNotOptimize(tabs);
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
