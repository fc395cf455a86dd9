/*
 * Fills the system's text templates to make Encrypt's failure texts. One text names an unencodable
 * character and its position, another a failed scratch-file step with its path and the system's
 * reason, and a third a memory shortage with the message length. UTF-8 paths and messages are
 * turned into 16-bit text, and numbers into decimal or "U+" hexadecimal, before they go into a
 * template.
 */
#include "encrypt_failure.h"

#include "system_texts.h"
#include "text_template.h"

#include <cstdint>

namespace blankwhisper {
namespace {

constexpr char16_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// File names and the system's messages are UTF-8; a malformed byte becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text)
{
    static constexpr std::uint32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    std::u16string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        // Length 0 marks a byte that cannot start a sequence: a continuation byte 0x80 to 0xBF,
        // 0xC0 or 0xC1 (which only start overlong forms), or 0xF5 and above.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        // The mask keeps the lead byte's payload bits. For length 3, 0xFF >> 4 is 0x0F, which
        // keeps the four low bits of 1110xxxx.
        std::uint32_t codePoint = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            codePoint = codePoint << 6 | (byte(i + k) & 0x3Fu);
        }
        // Overlong forms, values past U+10FFFF and encoded surrogates all become one U+FFFD. Only
        // the lead byte is skipped, so the next byte is tried as a lead of its own.
        if (length == 0 || codePoint < smallestOfLength[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            result.push_back(ReplacementCharacter);
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            // For example, U+1F600 less 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D,
            // and its low ten bits, 0x200, give 0xDE00.
            result.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(codePoint));
        }
        i += length;
    }
    return result;
}

std::u16string Decimal(std::size_t value)
{
    std::u16string digits;
    // The do-while gives value 0 the single digit "0".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

/// "U+" and at least four upper-case hexadecimal digits.
std::u16string CodePointName(std::uint32_t codePoint)
{
    std::u16string name;
    // Four digits at least, so 0x41 gives "U+0041"; the shift starts at 16 above 0xFFFF, so
    // U+1F600 gets five.
    for (int shift = codePoint > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4)
        name.push_back(u"0123456789ABCDEF"[(codePoint >> shift) & 0xF]);
    return u"U+" + name;
}

/// The character in quotes followed by its code point. A surrogate pair is named as the one
/// character it makes; a lone surrogate or a control character, which cannot be shown, by its
/// code point alone.
std::u16string CharacterName(std::u16string_view snapshot, std::size_t index)
{
    const char16_t unit = snapshot[index];
    if (IsHighSurrogate(unit) && index + 1 < snapshot.size() && IsLowSurrogate(snapshot[index + 1])) {
        // For example, 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        const std::uint32_t codePoint = 0x10000 + ((unit - 0xD800u) << 10) + (snapshot[index + 1] - 0xDC00u);
        return FillTemplate(texts::QuotedCharacter,
                            {{u"character", snapshot.substr(index, 2)}, {u"codePoint", CodePointName(codePoint)}});
    }
    // The control characters here are those below 0x20, DEL and the range 0x80 to 0x9F.
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || unit < 0x20 || (unit >= 0x7F && unit < 0xA0))
        return CodePointName(unit);
    return FillTemplate(texts::QuotedCharacter,
                        {{u"character", snapshot.substr(index, 1)}, {u"codePoint", CodePointName(unit)}});
}

} // namespace

std::u16string UnencodableCharacterText(std::u16string_view snapshot, std::size_t index, std::size_t messageLength)
{
    // The position counts from 1 within its own part: with messageLength 3, index 5 is the key
    // phrase's third character.
    const bool inMessage = index < messageLength;
    return FillTemplate(inMessage ? texts::UnencodableInMessageText : texts::UnencodableInKeyPhraseText,
                        {{u"character", CharacterName(snapshot, index)},
                         {u"position", Decimal((inMessage ? index : index - messageLength) + 1)}});
}

std::u16string ScratchFileFailureText(const std::filesystem::path& path, ScratchFileStep step, std::error_code error)
{
    std::u16string_view form;
    switch (step) {
    case ScratchFileStep::Create:
        form = texts::ScratchFileNotCreatedText;
        break;
    case ScratchFileStep::DeleteAfterCreation:
        form = texts::ScratchFileKeptNameText;
        break;
    case ScratchFileStep::Write:
        form = texts::ScratchFileNotWrittenText;
        break;
    case ScratchFileStep::ReadBack:
        form = texts::ScratchFileNotReadBackText;
        break;
    }
    // Both the path and the reason pass through Utf16FromUtf8, so malformed bytes show as U+FFFD
    // and do not break the text.
    return FillTemplate(form, {{u"path", Utf16FromUtf8(path.native())}, {u"reason", Utf16FromUtf8(error.message())}});
}

std::u16string NotEnoughMemoryText(std::size_t messageLength)
{
    return FillTemplate(texts::NotEnoughMemoryText, {{u"length", Decimal(messageLength)}});
}

} // namespace blankwhisper
