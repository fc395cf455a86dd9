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

} // namespace

QString ReadBoxText(const QPlainTextEdit& box)
{
    // The raw block texts, not toPlainText(), which turns U+00A0 into a space.
    const QTextDocument& document = *box.document();
    QString text;
    text.reserve(document.characterCount() + document.blockCount());
    bool hasSeparatorInsideBlock = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += CrLf;
        const QString line = block.text();
        hasSeparatorInsideBlock = hasSeparatorInsideBlock || line.contains(LineSeparator)
            || line.contains(ParagraphSeparator);
        text += line;
    }
    if (hasSeparatorInsideBlock) {
        text.replace(LineSeparator, CrLf.toString());
        text.replace(ParagraphSeparator, CrLf.toString());
    }
    return text;
}

void WriteBoxText(QPlainTextEdit& box, QStringView text)
{
    QString lines;
    lines.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        lines += text.sliced(runStart, i - runStart);
        lines += u'\n';
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    lines += text.sliced(runStart);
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
