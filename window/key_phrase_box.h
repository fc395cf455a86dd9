#pragma once

#include <QLineEdit>

namespace blankwhisper {

/// The window's one-line box for the key phrase: its own paste (the paste keys, the context menu,
/// a middle click, a drop) does nothing when the memory for the text is not there, instead of
/// crashing the program inside Qt.
class KeyPhraseBox : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Runs paste, one of Qt's ways of pasting the text that readPasted gives into the box, when
    /// there is room for the box's text with it; restores the text when Qt runs out of memory all
    /// the same.
    template <typename ReadPasted, typename Paste>
    void PasteWithRoom(ReadPasted readPasted, Paste paste);
};

} // namespace blankwhisper
