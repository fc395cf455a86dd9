/*
 * Drives the box-text functions on QPlainTextEdit boxes through QtTest data-driven slots.
 * WriteBoxText puts a text into a box. ReadBoxText gives the text back with every line break read
 * as CR LF, whether it was CR LF, a lone CR or LF, U+2028 or U+2029. BoxTextLength must always
 * equal the length of that reading. The edit tests type, paste and undo in a shown window and
 * check the length after every step. The change test counts the textChanged signals that a write
 * makes.
 */
#include "window/box_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <memory>

using namespace blankwhisper;

class BoxTextTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each data row and cleanup after it, so every row starts with two
    // new, empty boxes.
    void init()
    {
        m_box = std::make_unique<QPlainTextEdit>();
        m_other = std::make_unique<QPlainTextEdit>();
    }
    void cleanup()
    {
        m_box.reset();
        m_other.reset();
    }

    void readsEveryLineBreakAsCrLf_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one line") << "abc" << "abc";
        QTest::newRow("CR LF") << "a\r\nb" << "a\r\nb";
        QTest::newRow("lone LF") << "a\nb" << "a\r\nb";
        QTest::newRow("lone CR") << "a\rb" << "a\r\nb";
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << "a\r\nb";
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a\r\nb";
        // LF then CR is a lone LF followed by a lone CR, so it reads as two CR LFs.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << "a\r\n\r\nb";
        // The lone CR is one break and the CR LF after it is another.
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << "a\r\n\r\nb";
        QTest::newRow("leading and trailing breaks") << "\r\nab\r\n" << "\r\nab\r\n";
        QTest::newRow("ending in a break") << "ab\n" << "ab\r\n";
        QTest::newRow("separators at both ends") << QStringLiteral("\u2028a\u2029") << "\r\na\r\n";
        // CR LF, LF and CR are three separate breaks.
        QTest::newRow("breaks alone") << "\r\n\n\r" << "\r\n\r\n\r\n";
        // Tabs and spaces between breaks, the shape of an encoded text, must survive unchanged.
        QTest::newRow("whitespace kept") << "\r\n\t  \t\r\n\t \t" << "\r\n\t  \t\r\n\t \t";
        QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
        QTest::newRow("Japanese") << QStringLiteral("日本\nｶﾅ") << QStringLiteral("日本\r\nｶﾅ");
        // The box cannot hold these two; they must not turn into line breaks.
        QTest::newRow("frame markers") << QStringLiteral("a\uFDD0b\uFDD1c") << QStringLiteral("a\uFFFDb\uFFFDc");
    }

    void readsEveryLineBreakAsCrLf()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        WriteBoxText(*m_box, written);
        QCOMPARE(ReadBoxText(*m_box), read);
        // The length counts the CR LF reading, two per break: "a\nb" has length 4.
        QCOMPARE(BoxTextLength(*m_box), read.size());
        // Writing the reading into a second box checks that a CR LF text reads back the same.
        WriteBoxText(*m_other, ReadBoxText(*m_box));
        QCOMPARE(ReadBoxText(*m_other), read);
    }

    // Edits made in the box itself, where U+2028 stays inside a line: the length follows every
    // one of them without reading the text.
    void knowsTheLengthAfterEachEdit_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("read");
        // Shift+Enter puts U+2028 inside the current block, while Enter starts a new block.
        const QString shiftEnter = QStringLiteral("<Shift+Enter>");
        QTest::newRow("Shift+Enter inside a line") << QStringList{"a", shiftEnter, "b"} << "a\r\nb";
        QTest::newRow("Shift+Enter taken back") << QStringList{"a", shiftEnter, "<Backspace>", "b"} << "ab";
        // Ctrl+Home and "z" put z ahead of everything, so x, U+2028, y becomes z, x, U+2028, y.
        QTest::newRow("typed ahead of a separator")
            << QStringList{"x", shiftEnter, "y", "<Start>", "z"} << "zx\r\ny";
        // After "zz" the cursor sits at 2. Right moves it past x to 3, where Delete removes the
        // separator, leaving zzxy.
        QTest::newRow("separator deleted after the text ahead of it grew")
            << QStringList{"x", shiftEnter, "y", "<Start>", "zz", "<Right>", "<Delete>"} << "zzxy";
        // Each separator behind a deletion moves back with it: "ab", Shift+Enter, "c" with "a"
        // then deleted leaves the separator one place earlier, where the second Delete finds it.
        QTest::newRow("separator deleted after a deletion ahead of it")
            << QStringList{"ab", shiftEnter, "c", "<Start>", "<Delete>", "<Right>", "<Delete>"} << "bc";
        // The three separators and the one block break each read as CR LF.
        QTest::newRow("two separators in two lines")
            << QStringList{shiftEnter, "a", "<Enter>", "b", shiftEnter, shiftEnter} << "\r\na\r\nb\r\n\r\n";
        QTest::newRow("all selected and deleted")
            << QStringList{"a", shiftEnter, "<Enter>", shiftEnter, "<Select all>", "<Backspace>"} << "";
        QTest::newRow("undone and redone") << QStringList{"a", shiftEnter, "b", "<Undo>", "<Redo>"} << "a\r\nb";
        // A null read skips the final comparison, so this row checks only the length after each
        // step.
        QTest::newRow("undone") << QStringList{"a", shiftEnter, "b", "<Undo>"} << QString();
        // One paste brings U+2028, U+2029 and LF together. Each of them must read as CR LF.
        QTest::newRow("pasted into the box")
            << QStringList{"<Paste a\u2028b\u2029c\nd>"} << "a\r\nb\r\nc\r\nd";
        // WriteBoxText replaces the whole text, separator included, and the length must follow
        // this write just as it follows typing.
        QTest::newRow("written over, then typed")
            << QStringList{"a", shiftEnter, "<Write x\u2028y>", "<End>", shiftEnter} << "x\r\ny\r\n";
    }

    void knowsTheLengthAfterEachEdit()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, read);
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
        for (const QString& step : steps) {
            if (step == u"<Shift+Enter>")
                QTest::keyClick(m_box.get(), Qt::Key_Return, Qt::ShiftModifier);
            else if (step == u"<Enter>")
                QTest::keyClick(m_box.get(), Qt::Key_Return);
            else if (step == u"<Backspace>")
                QTest::keyClick(m_box.get(), Qt::Key_Backspace);
            else if (step == u"<Delete>")
                QTest::keyClick(m_box.get(), Qt::Key_Delete);
            else if (step == u"<Right>")
                QTest::keyClick(m_box.get(), Qt::Key_Right);
            else if (step == u"<Start>")
                QTest::keyClick(m_box.get(), Qt::Key_Home, Qt::ControlModifier);
            else if (step == u"<End>")
                QTest::keyClick(m_box.get(), Qt::Key_End, Qt::ControlModifier);
            else if (step == u"<Select all>")
                m_box->selectAll();
            else if (step == u"<Undo>")
                m_box->undo();
            else if (step == u"<Redo>")
                m_box->redo();
            else if (step.startsWith(u"<Paste ")) {
                // sliced(7) drops "<Paste " and chopped(1) drops the closing ">", leaving only the
                // text to paste.
                QGuiApplication::clipboard()->setText(step.sliced(7).chopped(1));
                m_box->paste();
            } else if (step.startsWith(u"<Write "))
                WriteBoxText(*m_box, step.sliced(7).chopped(1));
            else
                QTest::keyClicks(m_box.get(), step);
            // The length is compared with a fresh reading after every single step, so each kind of
            // edit is checked on its own.
            QCOMPARE(BoxTextLength(*m_box), ReadBoxText(*m_box).size());
        }
        if (!read.isNull())
            QCOMPARE(ReadBoxText(*m_box), read);
    }

    void signalsAChangeOnlyForAnotherText_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("heldWithShiftEnter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("changes");
        QTest::newRow("empty, written empty") << "" << false << "" << false;
        // "a\nb" reads as "a\r\nb", the same as the held text, so no signal is expected.
        QTest::newRow("the same text") << "a\r\nb" << false << "a\nb" << false;
        QTest::newRow("a longer text") << "abc" << false << "abcd" << true;
        QTest::newRow("as long, one character other") << "abc" << false << "abd" << true;
        QTest::newRow("a break where the box has none") << "abc" << false << "a\nc" << true;
        // The box holds U+2028, not CR LF, yet it reads as "a\r\nb". Writing that reading must
        // leave the box alone.
        QTest::newRow("Shift+Enter held, CR LF written") << "a\r\nb" << true << "a\r\nb" << false;
    }

    void signalsAChangeOnlyForAnotherText()
    {
        QFETCH(QString, held);
        QFETCH(bool, heldWithShiftEnter);
        QFETCH(QString, written);
        QFETCH(bool, changes);
        if (heldWithShiftEnter) {
            const QStringList lines = held.split(QStringLiteral("\r\n"));
            QTest::keyClicks(m_box.get(), lines.at(0));
            QTest::keyClick(m_box.get(), Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(m_box.get(), lines.at(1));
            // This makes sure the held text really contains a separator and not a block break.
            QVERIFY(m_box->document()->toRawText().contains(QChar::LineSeparator));
        } else {
            WriteBoxText(*m_box, held);
        }
        // The spy starts only after the held text is in place, so it counts the second write
        // alone.
        QSignalSpy spy(m_box.get(), &QPlainTextEdit::textChanged);
        WriteBoxText(*m_box, written);
        QCOMPARE(spy.count(), changes ? 1 : 0);
    }

    // A separator inside a block and a break between blocks both read as CR LF.
    void readsShiftEnterAsCrLf()
    {
        m_box->show();
        QTest::keyClicks(m_box.get(), QStringLiteral("a"));
        QTest::keyClick(m_box.get(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(m_box.get(), QStringLiteral("b"));
        QTest::keyClick(m_box.get(), Qt::Key_Return);
        QTest::keyClicks(m_box.get(), QStringLiteral("c"));
        QCOMPARE(ReadBoxText(*m_box), QStringLiteral("a\r\nb\r\nc"));
    }

    // Each piece starts with CR LF, so the first block is empty: 20000 breaks give 20001 blocks,
    // and the text must still read back unchanged.
    void carriesALongEncodedTextUnchanged()
    {
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("\r\n\t    \t ");
        WriteBoxText(*m_box, text);
        QCOMPARE(m_box->blockCount(), 20001);
        QCOMPARE(ReadBoxText(*m_box), text);
    }

private:
    // m_other receives m_box's reading in the round-trip test.
    std::unique_ptr<QPlainTextEdit> m_box;
    std::unique_ptr<QPlainTextEdit> m_other;
};

// QTEST_MAIN supplies main and the application object that the clipboard and the shown windows
// need.
QTEST_MAIN(BoxTextTest)
#include "box_text_test.moc"
