/*
 * Checks with seeded random texts that Decrypt gives back exactly what Encrypt encoded. RandomText
 * fills a string of random length with characters from RandomEncodableCharacter, and the test
 * encrypts each message under a padded random key phrase into the fixture's scratch file, then
 * decrypts with the same key phrase and compares.
 */
#include "codec/code_page.h"
#include "codec/decrypt.h"
#include "codec/encrypt.h"
#include "codec/key_phrase.h"
#include "tests/codec/encrypt_recorder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace blankwhisper {
namespace {

/// A random character that code page 932 carries there and back.
char16_t RandomEncodableCharacter(std::mt19937& random)
{
    auto within = [&random](char16_t first, char16_t last) {
        return static_cast<char16_t>(std::uniform_int_distribution<int>(first, last)(random));
    };
    for (;;) {
        char16_t character = 0;
        // Six draws of equal chance weight the text toward ASCII, line breaks and kana, while the
        // last range still reaches the rest of the plane.
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: character = within(0x20, 0x7E); break;
        case 1: character = u"\r\n\t"[within(0, 2)]; break;
        case 2: character = within(0x01, 0x7F); break;
        case 3: character = within(0xFF61, 0xFF9F); break; // half-width katakana
        case 4: character = within(0x3041, 0x30FF); break; // hiragana and katakana
        default: character = within(0x0100, 0xFFFF); break; // kanji, symbols and the rest of the plane
        }
        // Characters that IsEncodable rejects are drawn again, so the loop ends only with one it
        // accepts.
        if (IsEncodable(character))
            return character;
    }
}

std::u16string RandomText(std::mt19937& random, int maximumLength)
{
    std::u16string text(std::uniform_int_distribution<int>(0, maximumLength)(random), u'\0');
    for (char16_t& character : text)
        character = RandomEncodableCharacter(random);
    return text;
}

class RoundTripTest : public ScratchFolderTest {};

TEST_F(RoundTripTest, DecryptGivesBackWhatEncryptEncoded)
{
    // A fixed seed makes every round, and so any failing round named by SCOPED_TRACE, the same on
    // each run.
    std::mt19937 random(20240611);
    const auto ignoreProgress = [](const EncryptProgress&) {};
    const auto noYield = [] {};
    for (int round = 0; round < 300; ++round) {
        const std::u16string message = RandomText(random, 80);
        const std::u16string keyPhrase = PadKeyPhrase(RandomText(random, 16));
        SCOPED_TRACE(round);

        const CodecOutcome encoded = Encrypt(message, keyPhrase, ignoreProgress, noYield, m_scratch);
        ASSERT_FALSE(encoded.failed);
        const CodecOutcome decoded = Decrypt(encoded.text, keyPhrase);
        ASSERT_FALSE(decoded.failed);
        ASSERT_EQ(decoded.text, message);
    }
}

} // namespace
} // namespace blankwhisper
