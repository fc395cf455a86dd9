#include "multi_line_box.h"

#include "window/box_room.h"
#include "window/box_text.h"

#include <QMimeData>

#include <new>

namespace blankwhisper {

void MultiLineBox::insertFromMimeData(const QMimeData* source)
{
    // The box takes plain text only. Read once: a foreign clipboard sends it anew at each read.
    QMimeData text;
    try {
        text.setText(source->text());
        RequireRoomInMultiLineBox(ShapeOf(text.text()), BoxWrite::Insert);
    } catch (const std::bad_alloc&) {
        return;
    }
    try {
        QPlainTextEdit::insertFromMimeData(&text);
    } catch (const std::bad_alloc&) {
        GiveFreshDocument(*this);
    }
}

} // namespace blankwhisper
