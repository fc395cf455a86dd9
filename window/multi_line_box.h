#pragma once

#include <QPlainTextEdit>

namespace blankwhisper {

/// The window's multi-line box: a plain text box whose own paste (the paste keys, the context
/// menu, a middle click, a drop) does nothing when the memory for the text is not there, instead
/// of crashing the program or breaking the box inside Qt.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace blankwhisper
