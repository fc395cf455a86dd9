#pragma once

#include "codec_outcome.h"

#include <string_view>

namespace blankwhisper {

/// Decodes whitespace text line by line, checks that the decoded text ends with keyPhrase and
/// cuts it off. Any failure gives WrongKeyText and nothing of the decoded text.
CodecOutcome Decrypt(std::u16string_view encodedText, std::u16string_view keyPhrase);

} // namespace blankwhisper
