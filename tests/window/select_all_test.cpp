/*
 * Checks that Ctrl+A alone selects the whole text of the Message and Output boxes and that every
 * other combination leaves them alone. One test calls txtSource_KeyDown and txtOutput_KeyDown
 * directly with a key code and a shift-state number: 1 for Shift, 2 for Ctrl and 4 for Alt, added
 * together. Another checks that ShiftStateOf maps Qt's modifiers to those numbers, ignoring Meta
 * and keypad. The last two send real key clicks to the boxes. init and cleanup give every row a
 * new active window.
 */
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/shift_state.h"
#include "window_test_support.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

using namespace blankwhisper;

class SelectAllTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = ShowActiveWindow(); }
    void cleanup() { m_window.reset(); }

    void selectsAllOnlyForCtrlAlone_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("selectsAll");
        const QList<std::pair<const char*, QString>> texts = {{"empty", QString()},
                                                              {"full", QStringLiteral("first line\r\n\t second line")}};
        for (const char* box : {"txtSource", "txtOutput"}) {
            for (const auto& [kind, text] : texts) {
                const auto row = [&](const char* what, int keyCode, int shift, bool selectsAll) {
                    QTest::addRow("%s, %s, %s", box, kind, what) << box << text << keyCode << shift << selectsAll;
                };
                // 65 and 66 are the key codes of A and B; only code 65 with shift 2 is expected to
                // select anything.
                row("A", 65, 0, false);
                row("Shift+A", 65, 1, false);
                row("Ctrl+A", 65, 2, true);
                row("Ctrl+Shift+A", 65, 3, false);
                row("Ctrl+Alt+A", 65, 6, false);
                row("Ctrl+Shift+Alt+A", 65, 7, false);
                row("Ctrl+B", 66, 2, false);
            }
        }
    }

    void selectsAllOnlyForCtrlAlone()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QFETCH(bool, selectsAll);
        auto* target = m_window->findChild<QPlainTextEdit*>(box);
        WriteBoxText(*target, text);
        // The caret goes to position 3, or to the end of a shorter text, so an unwanted selection
        // or caret move shows.
        PlaceCaret(*target, std::min<int>(3, text.size()));
        // The handler must not touch the title, which follows the Message box's length.
        const QString titleBefore = m_window->windowTitle();

        if (box == QStringLiteral("txtSource"))
            m_window->txtSource_KeyDown(keyCode, shift);
        else
            m_window->txtOutput_KeyDown(keyCode, shift);

        const QTextCursor cursor = target->textCursor();
        if (selectsAll) {
            QCOMPARE(cursor.selectionStart(), 0);
            // characterCount includes the final paragraph separator, so the last selectable
            // position is one less.
            QCOMPARE(cursor.selectionEnd(), target->document()->characterCount() - 1);
        } else {
            // With the empty text, the expected caret position is 0.
            QCOMPARE(cursor.position(), std::min<int>(3, text.size()));
            QVERIFY(!cursor.hasSelection());
        }
        QCOMPARE(ReadBoxText(*target), text);
        QCOMPARE(m_window->windowTitle(), titleBefore);
    }

    void mapsModifiersToTheShiftState_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("shift");
        QTest::newRow("none") << Qt::KeyboardModifiers() << 0;
        QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
        QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
        QTest::newRow("Ctrl+Shift") << (Qt::ControlModifier | Qt::ShiftModifier) << 3;
        QTest::newRow("Ctrl+Alt") << (Qt::ControlModifier | Qt::AltModifier) << 6;
        QTest::newRow("Ctrl+Shift+Alt") << (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << 7;
        // Meta and the keypad flag add nothing to the number, so these rows map to plain Ctrl.
        QTest::newRow("Ctrl+Meta") << (Qt::ControlModifier | Qt::MetaModifier) << 2;
        QTest::newRow("Ctrl on the keypad") << (Qt::ControlModifier | Qt::KeypadModifier) << 2;
    }

    void mapsModifiersToTheShiftState()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, shift);
        QCOMPARE(ShiftStateOf(modifiers), shift);
    }

    void selectsTheWholeBoxOnCtrlAFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("selected");
        // selectedText returns U+2029 where a line ends, so the three lines written with CRLF read
        // back this way.
        const QString whole = QStringLiteral("one\u2029two\u2029three");
        for (const char* box : {"txtSource", "txtOutput"}) {
            QTest::addRow("%s Ctrl+A", box) << box << Qt::KeyboardModifiers(Qt::ControlModifier) << whole;
            QTest::addRow("%s Ctrl+Shift+A", box)
                << box << (Qt::ControlModifier | Qt::ShiftModifier) << QString();
            QTest::addRow("%s Ctrl+Alt+A", box) << box << (Qt::ControlModifier | Qt::AltModifier) << QString();
        }
    }

    void selectsTheWholeBoxOnCtrlAFromTheKeyboard()
    {
        QFETCH(QString, box);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, selected);
        auto* target = m_window->findChild<QPlainTextEdit*>(box);
        // The box's own Ctrl+A is switched off, so whatever gets selected, the handler selected.
        target->setTextInteractionFlags(Qt::TextEditable | Qt::TextSelectableByMouse);
        WriteBoxText(*target, QStringLiteral("one\r\ntwo\r\nthree"));
        // Position 5 is inside the second line, so a whole selection cannot come from where the
        // caret already was.
        PlaceCaret(*target, 5);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_A, modifiers);
        QCOMPARE(target->textCursor().selectedText(), selected);
        // What the box itself makes of the other keys (Ctrl+Alt may type a letter) is its own.
        if (!selected.isEmpty())
            QCOMPARE(ReadBoxText(*target), QStringLiteral("one\r\ntwo\r\nthree"));
    }

    void letsTheBoxTypeTheLetterWhenCtrlIsNotHeld()
    {
        // Typing without Ctrl must reach the box as plain letters, with no selection left behind.
        QTest::keyClicks(m_window->txtSource, QStringLiteral("aA"));
        QCOMPARE(ReadBoxText(*m_window->txtSource), QStringLiteral("aA"));
        QVERIFY(!m_window->txtSource->textCursor().hasSelection());
    }

private:
    // textCursor returns a copy, so the moved cursor has to be set back on the box.
    static void PlaceCaret(QPlainTextEdit& box, int position)
    {
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(position);
        box.setTextCursor(cursor);
    }

    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(SelectAllTest)
#include "select_all_test.moc"
