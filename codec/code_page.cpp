#include "code_page.h"

#include "address_space.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <new>

namespace blankwhisper {
namespace {

/// Marks a code under which the code page stores no character. U+FFFF is a noncharacter, so no
/// code page maps a byte sequence onto it.
constexpr char16_t NoCharacter = 0xFFFF;

/// Single bytes that Windows maps both ways in code page 932 and glibc's CP932 leaves unassigned.
struct SingleByteMapping {
    std::uint8_t byte;
    char16_t character;
};
constexpr SingleByteMapping WindowsOnlyBytes[] = {
    {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'}};

struct IconvCloser {
    void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

/// More address space than opening both converters takes: glibc maps a converter module of about
/// 100 KB for code page 932 and one of about 20 KB for UTF-16.
constexpr std::size_t ConverterRoom = std::size_t{1} << 20;

/// Thrown while no file descriptor is free to load a converter.
struct NoDescriptorFree {};

/// glibc reads its list of converters and maps each converter module through one file descriptor
/// at a time, and takes a list that it could not read for an empty one for the rest of the
/// process: every conversion would then seem missing for good. So iconv is asked only once a
/// descriptor is known to be free; none free is thrown as NoDescriptorFree.
void RequireFreeDescriptor()
{
    const int probe = ::open("/", O_PATH | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return;
    }
    if (errno == EMFILE || errno == ENFILE)
        throw NoDescriptorFree();
}

/// The converter, or nullptr when iconv has no such conversion. glibc reports a converter module
/// that it could not map for lack of memory as EINVAL, the same as a conversion that does not
/// exist: a failure is taken for lack of memory, and thrown as std::bad_alloc, when the converters
/// would not fit either.
Converter OpenConverter(const char* to, const char* from)
{
    RequireFreeDescriptor();
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor != reinterpret_cast<iconv_t>(-1))
        return Converter(descriptor);
    if (errno == ENOMEM || !AddressSpaceHasRoom(ConverterRoom))
        throw std::bad_alloc();
    return nullptr;
}

/// The outcome of converting one complete sequence: the number of output bytes, or the error
/// (EINVAL when the input is an incomplete sequence, EILSEQ when it is invalid).
struct Conversion {
    std::size_t size = 0;
    int error = 0;
};

Conversion Convert(iconv_t descriptor, const unsigned char* input, std::size_t inputSize, unsigned char* output,
                   std::size_t outputSize)
{
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(input));
    char* out = reinterpret_cast<char*>(output);
    std::size_t inLeft = inputSize;
    std::size_t outLeft = outputSize;
    if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
        return {0, errno};
    if (iconv(descriptor, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
        return {0, errno};
    return {outputSize - outLeft, 0};
}

/// Both directions of code page 932 for every 16-bit value, built once through iconv with the
/// bytes that only Windows maps added, and which characters make the round trip through a text,
/// so that a text is checked with one look-up per character. Without iconv's converters every
/// table stays empty. Too little memory to open them throws std::bad_alloc, and no descriptor
/// free to load them NoDescriptorFree.
struct CodePageTables {
    std::array<CharacterCode, 0x10000> codeOf{};
    std::array<char16_t, 0x10000> characterOf{};
    std::array<bool, 0x10000> encodable{};
    bool available = false;

    CodePageTables()
    {
        codeOf.fill(DefaultCharacterCode);
        characterOf.fill(NoCharacter);
        const Converter toCodePage = OpenConverter("CP932", "UTF-16LE");
        const Converter fromCodePage = OpenConverter("UTF-16LE", "CP932");
        available = toCodePage && fromCodePage;
        if (!available)
            return;
        BuildCodes(toCodePage.get());
        BuildCharacters(fromCodePage.get());
        for (const auto& [byte, character] : WindowsOnlyBytes) {
            codeOf[character] = byte;
            characterOf[byte] = character;
        }
        // A line of value 0 reads as nothing, so code 0 gives no character back and NUL, whose
        // code it is, cannot make the round trip.
        characterOf[0] = NoCharacter;
        for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
            const char16_t back = characterOf[static_cast<std::uint16_t>(codeOf[unit])];
            encodable[unit] = back != NoCharacter && back == unit;
        }
    }

    void BuildCodes(iconv_t toCodePage)
    {
        for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
            const unsigned char input[2] = {static_cast<unsigned char>(unit), static_cast<unsigned char>(unit >> 8)};
            unsigned char bytes[4];
            const Conversion conversion = Convert(toCodePage, input, 2, bytes, sizeof bytes);
            if (conversion.error != 0)
                continue;
            if (conversion.size == 1)
                codeOf[unit] = static_cast<CharacterCode>(bytes[0]);
            else if (conversion.size == 2)
                codeOf[unit] = static_cast<CharacterCode>(static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]));
        }
    }

    void BuildCharacters(iconv_t fromCodePage)
    {
        // Stores the character of a code when its bytes convert to exactly one 16-bit unit;
        // gives the error otherwise, EINVAL for a lead byte on its own.
        const auto store = [&](std::uint16_t code, const unsigned char* bytes, std::size_t size) {
            unsigned char unit[8];
            const Conversion conversion = Convert(fromCodePage, bytes, size, unit, sizeof unit);
            if (conversion.error == 0 && conversion.size == 2)
                characterOf[code] = static_cast<char16_t>(unit[0] | unit[1] << 8);
            return conversion.error;
        };
        for (unsigned lead = 0; lead <= 0xFF; ++lead) {
            const unsigned char single[1] = {static_cast<unsigned char>(lead)};
            if (store(static_cast<std::uint16_t>(lead), single, 1) != EINVAL)
                continue;
            for (unsigned trail = 0; trail <= 0xFF; ++trail) {
                const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                store(static_cast<std::uint16_t>(lead << 8 | trail), pair, 2);
            }
        }
    }
};

/// The tables, or nullptr while no file descriptor is free to load the converters. Neither that
/// nor too little memory is remembered: an initializer that throws leaves the static to be
/// initialized again by the next call.
const CodePageTables* Tables()
{
    try {
        static const CodePageTables tables;
        return &tables;
    } catch (const NoDescriptorFree&) {
        return nullptr;
    }
}

} // namespace

CodePageStatus CodePageStatusNow()
{
    const CodePageTables* const tables = Tables();
    if (!tables)
        return CodePageStatus::NoDescriptorFree;
    return tables->available ? CodePageStatus::Available : CodePageStatus::Missing;
}

CharacterCode CharacterCodeOf(char16_t character)
{
    const CodePageTables* const tables = Tables();
    return tables ? tables->codeOf[character] : DefaultCharacterCode;
}

std::optional<char16_t> CharacterFromCode(std::int32_t code)
{
    const CodePageTables* const tables = Tables();
    if (!tables || code < -0x8000 || code > 0xFFFF)
        return std::nullopt;
    const char16_t character = tables->characterOf[static_cast<std::uint16_t>(code)];
    if (character == NoCharacter)
        return std::nullopt;
    return character;
}

bool IsEncodable(char16_t character)
{
    const CodePageTables* const tables = Tables();
    return tables && tables->encodable[character];
}

std::size_t AppendCodesOf(std::u16string_view text, std::vector<CharacterCode>& codes)
{
    const CodePageTables* const tables = Tables();
    if (!tables)
        return 0;
    std::size_t taken = 0;
    while (taken < text.size() && tables->encodable[text[taken]])
        ++taken;
    const std::size_t start = codes.size();
    codes.resize(start + taken);
    for (std::size_t i = 0; i < taken; ++i)
        codes[start + i] = tables->codeOf[text[i]];
    return taken;
}

} // namespace blankwhisper
