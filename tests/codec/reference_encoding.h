#pragma once

// The whitespace text the tests expect, written from the table of windows_code_page_932.h and
// printf's hexadecimal digits, never from the codec's own functions.

#include "tests/codec/windows_code_page_932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

namespace blankwhisper {

/// A character's code by the table: 0x00 to 0x7F are ASCII in code page 932, so those stand for
/// themselves; any other character must be in the table, or the test calling this fails.
inline std::uint16_t TableCodeOf(char16_t character)
{
    static const std::unordered_map<char16_t, std::uint16_t> codes = [] {
        std::unordered_map<char16_t, std::uint16_t> table;
        for (const auto& [tableCharacter, code] : cp932::BothWays)
            table.emplace(tableCharacter, code);
        return table;
    }();
    if (character < 0x80)
        return character;
    const auto found = codes.find(character);
    if (found == codes.end()) {
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(character) << " is not in the table";
        return 0x3F;
    }
    return found->second;
}

/// The line of a code: CR LF, then for each hexadecimal digit, as printf writes the code, a TAB
/// and as many spaces as the digit's value.
inline std::u16string LineOfCode(std::uint16_t code)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(code));
    std::u16string line = u"\r\n";
    for (const char* digit = digits; *digit != '\0'; ++digit) {
        line += u'\t';
        line.append(static_cast<std::size_t>(*digit <= '9' ? *digit - '0' : *digit - 'A' + 10), u' ');
    }
    return line;
}

/// The whitespace text of a text, character by character.
inline std::u16string EncodedTextOf(std::u16string_view text)
{
    std::u16string encoded;
    for (const char16_t character : text)
        encoded += LineOfCode(TableCodeOf(character));
    return encoded;
}

/// Spaces in the line of a character: Encrypt yields once for each.
inline std::size_t SpacesOfCharacter(char16_t character)
{
    const std::u16string line = LineOfCode(TableCodeOf(character));
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), u' '));
}

} // namespace blankwhisper
