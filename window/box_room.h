#pragma once

// Whether the memory that a box needs for a text is there, asked before Qt gets the text. Qt's
// text classes neither survive a failed allocation nor always report one: running out inside
// them crashes the program or leaves a box half written, so a text that would not fit is
// refused first, with the box untouched.

#include <QtGlobal>

namespace blankwhisper {

/// What a multi-line box's memory depends on: every character, every line (a block of the
/// document), and the longest line, which is laid out in one piece.
struct TextShape {
    qsizetype characters = 0;
    qsizetype lineBreaks = 0;
    qsizetype longestLine = 0;
};

/// How the text goes into a multi-line box: replacing its whole text, or pasted into it, which
/// builds the text once more before inserting it.
enum class BoxWrite { Replace, Insert };

/// Throws std::bad_alloc when a multi-line box has no room for a text of this shape.
void RequireRoomInMultiLineBox(const TextShape& shape, BoxWrite write);

/// Throws std::bad_alloc when a one-line box has no room for a text of this many characters.
void RequireRoomInLineBox(qsizetype characters);

} // namespace blankwhisper
