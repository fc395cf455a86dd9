/*
 * Right-pads a key phrase shorter than ten characters with spaces; longer ones pass unchanged.
 */
#include "key_phrase.h"

namespace blankwhisper {

std::u16string PadKeyPhrase(std::u16string_view text)
{
    std::u16string padded(text);
    if (padded.size() < KeyPhraseMinimumLength)
        padded.resize(KeyPhraseMinimumLength, u' ');
    return padded;
}

} // namespace blankwhisper
