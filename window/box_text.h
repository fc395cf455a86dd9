#pragma once

// The text of a box as the rest of the window sees it: lines joined by CR LF, whatever line
// breaks the box holds inside. Every read and write of a box's text goes through here.

#include "window/box_room.h"

#include <QString>
#include <QStringView>

class QLineEdit;
class QPlainTextEdit;

namespace blankwhisper {

/// The lines of a multi-line box joined by CR LF.
QString ReadBoxText(const QPlainTextEdit& box);

/// The shape of text as a multi-line box holds it: each line break, CR LF included, counts as
/// one.
TextShape ShapeOf(QStringView text);

/// The length of ReadBoxText(box), without reading the text: the same time for any text.
qsizetype BoxTextLength(const QPlainTextEdit& box);

/// Replaces the whole text of a multi-line box; CR LF, a lone LF, a lone CR, U+2028 and U+2029
/// each become one line break of the box. U+FDD0 and U+FDD1, which the box cannot hold, become
/// U+FFFD. A box that already holds the text is left alone, so it signals no change. Throws
/// std::bad_alloc when the memory for the text is not there, with the box as it was; when the
/// memory runs out inside Qt all the same, the box is left empty, whole and usable.
void WriteBoxText(QPlainTextEdit& box, QStringView text);

/// Gives a box a new, empty document, after Qt failed inside its old one: that one may be half
/// written, with an edit block left open, so that it would neither paint nor take keys.
void GiveFreshDocument(QPlainTextEdit& box);

/// The text of a one-line box.
QString ReadBoxText(const QLineEdit& box);

/// Replaces the whole text of a one-line box.
void WriteBoxText(QLineEdit& box, const QString& text);

} // namespace blankwhisper
