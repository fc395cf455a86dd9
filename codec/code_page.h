#pragma once

// Character codes in the system's ANSI code page, Windows code page 932 (Shift-JIS with the
// Microsoft extensions) on every platform, so that a text reads the same wherever it is decoded.
// The system's iconv supplies the table; the few single bytes that its CP932 lacks are added.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace blankwhisper {

/// A character's code in code page 932: the byte of a single-byte character (0 to 255), or
/// lead byte * 256 + trail byte of a double-byte one, held as a signed 16-bit integer (so
/// double-byte codes are negative).
using CharacterCode = std::int16_t;

/// The code page's default character, the code of a character it cannot represent.
inline constexpr CharacterCode DefaultCharacterCode = 0x3F; // '?'

/// The values (0 to 15) of a code's hexadecimal digits, most significant first, taken from its
/// 16-bit pattern with no leading zeros: 1 or 2 digits for a single-byte code, 4 for a
/// double-byte one.
struct HexDigits {
    std::array<std::uint8_t, 4> values{};
    std::uint8_t count = 0;

    const std::uint8_t* begin() const { return values.data(); }
    const std::uint8_t* end() const { return values.data() + count; }
    friend bool operator==(const HexDigits&, const HexDigits&) = default;
};

// Each look-up below builds the code page's table at its first call. Too little memory for that
// throws std::bad_alloc and is not remembered: the next call tries again. No file descriptor free
// to load iconv's converters is not remembered either: until a call builds the table, every
// look-up answers as if the code page were missing.

/// Whether the look-ups below can be answered.
enum class CodePageStatus {
    /// The table is built.
    Available,
    /// The system's iconv cannot convert code page 932: no character has a code and no code a
    /// character, for the rest of the process.
    Missing,
    /// No file descriptor was free to load iconv's converters (EMFILE, ENFILE); the next call
    /// tries again.
    NoDescriptorFree,
};

/// Builds the table when it is not built yet, and tells whether it could be.
CodePageStatus CodePageStatusNow();

/// The code of one 16-bit character; DefaultCharacterCode when the code page cannot represent it.
CharacterCode CharacterCodeOf(char16_t character);

/// The hexadecimal digits of a code's 16-bit pattern.
constexpr HexDigits HexDigitsOf(CharacterCode code)
{
    const auto pattern = static_cast<std::uint16_t>(code);
    HexDigits digits;
    digits.count = pattern > 0xFFF ? 4 : pattern > 0xFF ? 3 : pattern > 0xF ? 2 : 1;
    for (std::uint8_t i = 0; i < digits.count; ++i)
        digits.values[i] = static_cast<std::uint8_t>((pattern >> (4 * (digits.count - 1 - i))) & 0xF);
    return digits;
}

/// The character that code page 932 stores under a code, or nothing when it stores none there.
/// A double-byte code may arrive signed (-32096) or as the same 16 bits unsigned (33440); values
/// outside -32768 to 65535 have no character. Code 0, NUL's, gives nothing: its line, of value 0,
/// is read as no character at all.
std::optional<char16_t> CharacterFromCode(std::int32_t code);

/// True when the code page carries the character there and back unchanged; never for NUL.
bool IsEncodable(char16_t character);

/// Appends the codes of the text's characters to `codes`, up to the first character that the
/// code page cannot carry there and back; the number of characters whose codes were appended.
std::size_t AppendCodesOf(std::u16string_view text, std::vector<CharacterCode>& codes);

} // namespace blankwhisper
