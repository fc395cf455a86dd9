#include "decrypt.h"

#include "code_page.h"
#include "system_texts.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

namespace blankwhisper {
namespace {

// The text is read in one pass: a line's digit string is never built, only the value it spells
// so far, and a field is only measured, never copied. Time is linear and memory is the decoded
// text alone, whatever the input.

constexpr char16_t Tab = u'\t';
constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

constexpr std::uint64_t LargestLineValue = std::numeric_limits<std::int32_t>::max();

/// Number of hexadecimal digits of a length written without leading zeros; 0 is one digit.
int HexDigitCount(std::size_t length)
{
    return length == 0 ? 1 : (std::bit_width(length) + 3) / 4;
}

/// Appends the hexadecimal digits of a field's length to the line value. False once the value
/// leaves the signed 32-bit range: it never shrinks again, so the line has failed for good.
/// While the value is 0 the digits so far are all zeros and the length alone is the new value.
bool AppendFieldLength(std::uint64_t& lineValue, std::size_t fieldLength)
{
    if (lineValue == 0) {
        lineValue = fieldLength;
        return fieldLength <= LargestLineValue;
    }
    // A non-zero value of up to 31 bits followed by 8 or more digits exceeds 32 bits; with fewer
    // digits the shift stays below 60 bits and the length fills exactly the digits shifted in.
    const int digits = HexDigitCount(fieldLength);
    if (digits >= 8)
        return false;
    lineValue = (lineValue << (4 * digits)) | fieldLength;
    return lineValue <= LargestLineValue;
}

/// First TAB or CR at or after `from`, or `end`: the only characters that end a field.
const char16_t* NextFieldBreak(const char16_t* from, const char16_t* end)
{
    while (from != end && *from != Tab && *from != Cr)
        ++from;
    return from;
}

CodecOutcome Failure()
{
    return CodecOutcome::failure(std::u16string(texts::WrongKeyText));
}

CodecOutcome DecodeAndCheckKey(std::u16string_view encodedText, std::u16string_view keyPhrase)
{
    if (CodePageStatusNow() != CodePageStatus::Available)
        return Failure();
    std::u16string decoded;
    const char16_t* const end = encodedText.data() + encodedText.size();
    const char16_t* fieldStart = encodedText.data();
    const char16_t* scan = fieldStart;
    std::uint64_t lineValue = 0;

    // An empty text ends at once as one empty field of one empty line: value 0, nothing added,
    // just as if it had no line at all.
    for (;;) {
        const char16_t* const fieldEnd = NextFieldBreak(scan, end);
        if (fieldEnd != end && *fieldEnd == Cr && (fieldEnd + 1 == end || fieldEnd[1] != Lf)) {
            scan = fieldEnd + 1; // a CR without LF is an ordinary character of its field
            continue;
        }
        if (!AppendFieldLength(lineValue, static_cast<std::size_t>(fieldEnd - fieldStart)))
            return Failure();
        if (fieldEnd != end && *fieldEnd == Tab) {
            fieldStart = scan = fieldEnd + 1;
            continue;
        }
        if (lineValue != 0) {
            const std::optional<char16_t> character = CharacterFromCode(static_cast<std::int32_t>(lineValue));
            if (!character)
                return Failure();
            decoded.push_back(*character);
        }
        if (fieldEnd == end)
            break;
        lineValue = 0;
        fieldStart = scan = fieldEnd + 2;
    }

    if (!decoded.ends_with(keyPhrase))
        return Failure();
    decoded.resize(decoded.size() - keyPhrase.size());
    return CodecOutcome::success(std::move(decoded));
}

} // namespace

CodecOutcome Decrypt(std::u16string_view encodedText, std::u16string_view keyPhrase)
{
    // Like any failure, too little memory for the decoded text gives WrongKeyText.
    try {
        return DecodeAndCheckKey(encodedText, keyPhrase);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Failure();
}

} // namespace blankwhisper
