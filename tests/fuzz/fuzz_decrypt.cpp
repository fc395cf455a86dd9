// Decrypt on any 16-bit text with any key phrase, compared with a plain reading that builds every
// line, field and digit string in full.

#include "codec/code_page.h"
#include "codec/decrypt.h"
#include "codec/system_texts.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace blankwhisper;

std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separator)
{
    std::vector<std::u16string_view> pieces;
    if (text.empty())
        return pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::u16string_view::npos)
            return pieces;
        text.remove_prefix(at + separator.size());
    }
}

/// The decoded message, or nothing on failure.
std::optional<std::u16string> ExpectedMessage(std::u16string_view encodedText, std::u16string_view keyPhrase)
{
    std::u16string decoded;
    for (const std::u16string_view line : Split(encodedText, u"\r\n")) {
        std::string digits;
        for (const std::u16string_view field : Split(line, u"\t")) {
            char hex[2 * sizeof(std::size_t)];
            digits.append(hex, std::to_chars(std::begin(hex), std::end(hex), field.size(), 16).ptr);
        }
        const std::size_t firstSignificant = digits.find_first_not_of('0');
        if (firstSignificant == std::string::npos)
            continue;
        if (digits.size() - firstSignificant > 8)
            return std::nullopt;
        const unsigned long long value = std::stoull(digits.substr(firstSignificant), nullptr, 16);
        if (value > static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        const std::optional<char16_t> character = CharacterFromCode(static_cast<std::int32_t>(value));
        if (!character)
            return std::nullopt;
        decoded.push_back(*character);
    }
    if (!decoded.ends_with(keyPhrase))
        return std::nullopt;
    decoded.resize(decoded.size() - keyPhrase.size());
    return decoded;
}

} // namespace

// The first byte gives the key phrase's length in characters; the rest is read as 16-bit text,
// the key phrase first, the encoded text after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::u16string characters((size - 1) / 2, u'\0');
    std::memcpy(characters.data(), data + 1, characters.size() * 2);
    const std::u16string_view all = characters;
    const std::u16string_view keyPhrase = all.substr(0, std::min<std::size_t>(data[0] % 32, all.size()));
    const std::u16string_view encodedText = all.substr(keyPhrase.size());

    const CodecOutcome outcome = Decrypt(encodedText, keyPhrase);
    const std::optional<std::u16string> expected = ExpectedMessage(encodedText, keyPhrase);
    if (outcome.failed != !expected || outcome.text != expected.value_or(std::u16string(texts::WrongKeyText)))
        std::abort();
    return 0;
}
