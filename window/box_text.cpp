#include "box_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace blankwhisper {

namespace {

constexpr QChar LineSeparator = QChar::LineSeparator;           // Shift+Enter inside a block
constexpr QChar ParagraphSeparator = QChar::ParagraphSeparator;
constexpr QStringView CrLf = u"\r\n";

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

/// The box's lines joined by LF, the form in which the box takes a text: the raw block texts,
/// not toPlainText(), which turns U+00A0 into a space.
QString LinesOf(const QTextDocument& document)
{
    QString lines;
    lines.reserve(document.characterCount());
    bool hasSeparatorInsideBlock = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            lines += u'\n';
        const QString line = block.text();
        hasSeparatorInsideBlock = hasSeparatorInsideBlock || line.contains(LineSeparator)
            || line.contains(ParagraphSeparator);
        lines += line;
    }
    if (hasSeparatorInsideBlock) {
        lines.replace(LineSeparator, u'\n');
        lines.replace(ParagraphSeparator, u'\n');
    }
    return lines;
}

} // namespace

QString ReadBoxText(const QPlainTextEdit& box)
{
    QString text = LinesOf(*box.document());
    return text.replace(u'\n', CrLf.toString());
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
    if (lines == LinesOf(*box.document()))
        return;
    box.setPlainText(lines);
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
