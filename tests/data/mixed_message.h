#pragma once

// Test data that the tests and the benchmarks share.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace blankwhisper {

/// A text of `length` characters, the same for the same seed: about 90 % printable ASCII in
/// lines ended by CR LF and 10 % Japanese characters that are double-byte in code page 932.
inline std::u16string MixedMessage(std::size_t length, unsigned seed = 1)
{
    static constexpr char16_t japanese[] = u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\u3051\u3053"
                                           u"\u3055\u3057\u3059\u305B\u305D\u305F\u3061\u3064\u3066\u3068"
                                           u"\u306A\u306B\u306C\u306D\u306E\u306F\u3072\u3075\u3078\u307B"
                                           u"\u30A2\u30A4\u30A6\u30A8\u30AA\u30AB\u30AD\u30AF\u30B1\u30B3"
                                           u"\u65E5\u672C\u8A9E\u6587\u5B57\u6F22\u6771\u4EAC\u5927\u962A";
    std::uint64_t state = (std::uint64_t{seed} << 1) | 1;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(state >> 33) % bound;
    };
    std::u16string text;
    text.reserve(length);
    while (text.size() < length) {
        const std::uint32_t pick = next(100);
        if (pick < 10)
            text += japanese[next(std::size(japanese) - 1)];
        else if (pick < 12 && text.size() + 2 <= length)
            text += u"\r\n";
        else
            text += static_cast<char16_t>(u' ' + next(95));
    }
    return text;
}

} // namespace blankwhisper
