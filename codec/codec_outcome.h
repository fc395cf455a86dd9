#pragma once

#include <string>

namespace blankwhisper {

/// What a codec operation gives back: its result text, or the text that says why it failed.
/// Either way the window shows `text`; `failed` tells which of the two it is.
struct CodecOutcome {
    std::u16string text;
    bool failed = false;

    static CodecOutcome success(std::u16string result) { return {std::move(result), false}; }
    static CodecOutcome failure(std::u16string reason) { return {std::move(reason), true}; }
};

} // namespace blankwhisper
