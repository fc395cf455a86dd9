#include "box_text.h"

#include "window/box_room.h"
#include "window/line_separators.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace blankwhisper {

namespace {

constexpr QChar LineSeparator = QChar::LineSeparator;           // Shift+Enter inside a line
constexpr QChar ParagraphSeparator = QChar::ParagraphSeparator; // between the document's lines

bool IsLineBreak(QChar character)
{
    return character == u'\r' || character == u'\n' || character == LineSeparator
        || character == ParagraphSeparator;
}

/// The document keeps frames apart with these two characters, so a text holding one would come
/// back with a line break in its place.
bool IsFrameMarker(QChar character)
{
    return character == QChar(0xFDD0) || character == QChar(0xFDD1);
}

/// A line break in the document's raw text: one between two lines, or U+2028 inside one.
bool IsDocumentBreak(QChar character)
{
    return character == ParagraphSeparator || character == LineSeparator;
}

/// Whether the document holds lines, the form in which WriteBoxText gives a box its text.
/// Compared only when the lengths agree.
bool Holds(const QTextDocument& document, QStringView lines)
{
    if (lines.size() != document.characterCount() - 1)
        return false;
    const QString raw = document.toRawText();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (raw[i] != lines[i] && !(lines[i] == u'\n' && IsDocumentBreak(raw[i])))
            return false;
    }
    return true;
}

/// Turns the line breaks in the first rawSize characters of text, `breaks` of them, into CR LF,
/// in text's own buffer, working back from its end. False, and text spoilt, when it holds another
/// number of line breaks.
bool ExpandBreaks(QString& text, qsizetype rawSize, qsizetype breaks)
{
    if (breaks < 0)
        return false;
    text.resize(rawSize + breaks);
    QChar* const start = text.data();
    const QChar* in = start + rawSize;
    QChar* out = start + rawSize + breaks;
    while (in != start) {
        const QChar character = *--in;
        if (!IsDocumentBreak(character)) {
            *--out = character;
            continue;
        }
        // Two characters would overwrite one not yet moved: more breaks than expected.
        if (out - in < 2)
            return false;
        *--out = u'\n';
        *--out = u'\r';
    }
    return out == start;
}

} // namespace

QString ReadBoxText(const QPlainTextEdit& box)
{
    const QTextDocument& document = *box.document();
    // The raw text keeps U+00A0, which toPlainText() turns into a space.
    QString text = document.toRawText();
    const qsizetype rawSize = text.size();
    // The box knows how many breaks it holds without reading them; were it ever wrong, they are
    // counted.
    if (ExpandBreaks(text, rawSize, BoxTextLength(box) - rawSize))
        return text;
    text = document.toRawText();
    ExpandBreaks(text, rawSize, std::count_if(text.cbegin(), text.cend(), IsDocumentBreak));
    return text;
}

TextShape ShapeOf(QStringView text)
{
    TextShape shape;
    shape.characters = text.size();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        shape.longestLine = std::max(shape.longestLine, i - lineStart);
        ++shape.lineBreaks;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    shape.longestLine = std::max(shape.longestLine, text.size() - lineStart);
    return shape;
}

qsizetype BoxTextLength(const QPlainTextEdit& box)
{
    QTextDocument& document = *box.document();
    // The document counts every line break as one character, and one more at its end.
    const qsizetype lineBreaks = document.blockCount() - 1 + LineSeparators::Of(document).Count();
    return document.characterCount() - 1 + lineBreaks;
}

void WriteBoxText(QPlainTextEdit& box, QStringView text)
{
    QString lines;
    lines.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsFrameMarker(text[i])) {
            lines += text.sliced(runStart, i - runStart);
            lines += QChar(QChar::ReplacementCharacter);
            runStart = i + 1;
            continue;
        }
        if (!IsLineBreak(text[i]))
            continue;
        lines += text.sliced(runStart, i - runStart);
        lines += u'\n';
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    lines += text.sliced(runStart);
    // Writing the text that the box already holds is no change: nothing is signalled.
    if (Holds(*box.document(), lines))
        return;
    RequireRoomInMultiLineBox(ShapeOf(lines), BoxWrite::Replace);
    try {
        LineSeparators::Of(*box.document()).WriteWithoutSeparators([&] { box.setPlainText(lines); });
    } catch (...) {
        GiveFreshDocument(box);
        throw;
    }
}

void GiveFreshDocument(QPlainTextEdit& box)
{
    // The box makes the new document itself, with the layout that it needs, and deletes the old
    // one, which it owns; the box then signals a change of its text. Only the font, which the box
    // gave the old document when it got its own, has to be given again.
    box.setDocument(nullptr);
    box.document()->setDefaultFont(box.font());
}

QString ReadBoxText(const QLineEdit& box)
{
    return box.text();
}

void WriteBoxText(QLineEdit& box, const QString& text)
{
    box.setText(text);
}

} // namespace blankwhisper
