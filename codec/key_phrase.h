#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace blankwhisper {

/// A key phrase is never shorter than this many characters.
inline constexpr std::size_t KeyPhraseMinimumLength = 10;

/// The text, right-padded with spaces to 10 characters when it is shorter; otherwise unchanged.
std::u16string PadKeyPhrase(std::u16string_view text);

} // namespace blankwhisper
