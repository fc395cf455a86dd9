/*
 * Sends each way of pasting into the key phrase box through PasteWithRoom, with its own source of
 * text and Qt's own paste step: the Paste key sequence, a middle-button release that pastes the
 * selection, a drop, and the context menu's Paste. Before Qt pastes, the box's text plus the
 * pasted text must fit, as RequireRoomInLineBox judges, or the paste is dropped. A bad_alloc
 * thrown during Qt's paste puts the old text back.
 */
#include "key_phrase_box.h"

#include "window/box_room.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <new>

namespace blankwhisper {

namespace {

QString ClipboardText(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->text(mode);
}

} // namespace

template <typename ReadPasted, typename Paste>
void KeyPhraseBox::PasteWithRoom(ReadPasted readPasted, Paste paste)
{
    // Kept so that a paste Qt abandons halfway can be undone.
    const QString before = text();
    try {
        // The pasted text is read here only to count it; Qt reads it again when it pastes.
        RequireRoomInLineBox(before.size() + readPasted().size());
    } catch (const std::bad_alloc&) {
        return;
    }
    try {
        paste();
    } catch (const std::bad_alloc&) {
        setText(before);
    }
}

void KeyPhraseBox::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Paste) || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // As the box itself decides: Ctrl+Shift+Insert pastes the selection.
    const QClipboard::Mode mode =
        event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            ? QClipboard::Selection
            : QClipboard::Clipboard;
    PasteWithRoom([mode] { return ClipboardText(mode); }, [&] { QLineEdit::keyPressEvent(event); });
}

void KeyPhraseBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a middle click where a selection clipboard exists pastes; any other release goes to Qt
    // unchanged.
    if (event->button() != Qt::MiddleButton || isReadOnly() || !QGuiApplication::clipboard()->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    PasteWithRoom([] { return ClipboardText(QClipboard::Selection); },
                  [&] { QLineEdit::mouseReleaseEvent(event); });
}

void KeyPhraseBox::dropEvent(QDropEvent* event)
{
    PasteWithRoom([event] { return event->mimeData()->text(); }, [&] { QLineEdit::dropEvent(event); });
}

void KeyPhraseBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* const menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste goes through the same check as the keys. The box names none of its
    // actions: Paste is known by its caption, as the box translates it, ahead of its shortcut.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != pasteCaption)
            continue;
        // The action's connections to this box go first, so its paste runs once, and only through
        // the check.
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            PasteWithRoom([] { return ClipboardText(QClipboard::Clipboard); }, [this] { paste(); });
        });
    }
    menu->popup(event->globalPos());
}

} // namespace blankwhisper
