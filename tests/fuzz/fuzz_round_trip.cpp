// Any text of characters that code page 932 carries, with any key phrase, comes back unchanged
// through Encrypt and Decrypt.

#include "codec/code_page.h"
#include "codec/decrypt.h"
#include "codec/encrypt.h"
#include "codec/key_phrase.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace blankwhisper;

/// A folder of this process's own for the scratch file, removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "blankwhisper-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_path = folder;
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path file() const { return m_path / "temp.dat"; }

private:
    std::filesystem::path m_path;
};

/// Bytes below 0x80 are ASCII characters, 0x80 to 0xBF half-width katakana, and each higher byte
/// takes the next two as one 16-bit character. Characters that the code page cannot carry there
/// and back are dropped.
std::u16string EncodableText(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        char16_t character = data[i];
        if (data[i] >= 0x80 && data[i] < 0xC0) {
            character = static_cast<char16_t>(0xFF61 + (data[i] - 0x80) % 63);
        } else if (data[i] >= 0xC0) {
            if (size - i < 3)
                break;
            character = static_cast<char16_t>(data[i + 1] | data[i + 2] << 8);
            i += 2;
        }
        if (IsEncodable(character))
            text.push_back(character);
    }
    return text;
}

} // namespace

// The first byte gives the key phrase's length in characters; the key phrase comes first in the
// text made from the rest, the message after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder folder;
    if (size == 0)
        return 0;
    const std::u16string text = EncodableText(data + 1, size - 1);
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 24, text.size());
    const std::u16string keyPhrase = PadKeyPhrase(std::u16string_view(text).substr(0, keyLength));
    const std::u16string_view message = std::u16string_view(text).substr(keyLength);

    const CodecOutcome encoded = Encrypt(message, keyPhrase, [](const EncryptProgress&) {}, [] {}, folder.file());
    const CodecOutcome decoded = Decrypt(encoded.text, keyPhrase);
    if (encoded.failed || decoded.failed || decoded.text != message)
        std::abort();
    return 0;
}
