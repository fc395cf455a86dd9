#pragma once

#include "codec/code_page.h"

#include <string>
#include <string_view>

namespace blankwhisper {

/// The whitespace text of a text, built the plain way from its characters' digits: the
/// reference against which the tests hold what Encrypt writes and what Decrypt reads.
inline std::u16string EncodedTextOf(std::u16string_view text)
{
    std::u16string encoded;
    for (const char16_t character : text) {
        encoded += u"\r\n";
        for (const std::uint8_t digit : HexDigitsOf(CharacterCodeOf(character))) {
            encoded += u'\t';
            encoded.append(digit, u' ');
        }
    }
    return encoded;
}

} // namespace blankwhisper
