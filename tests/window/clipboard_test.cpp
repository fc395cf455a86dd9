/*
 * Drives the Copy, Paste and E-Mail buttons of the main window through the system clipboard and
 * checks what lands on the clipboard, in the Message box and in the title. Before each test, init
 * shows a new window whose scratch file sits in a temporary folder, and cleanup destroys it, so no
 * box text or title carries over between tests. Boxes are filled and read through the box_text
 * helpers, and buttons are pressed with simulated mouse clicks. The titles checked here give the
 * length as twice the number of characters: "abcde" shows "Length: 10".
 */
#include "codec/system_texts.h"
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/qt_text.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace blankwhisper;

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        // The scratch file's path is built inside m_folder, so the folder must be valid before the
        // window is made.
        m_window = ShowActiveWindow(ScratchFileIn(m_folder));
    }
    void cleanup() { m_window.reset(); }

    // An empty Output box gives Copy nothing to place, and the text already on the clipboard must
    // survive.
    void leavesTheClipboardAsItWasOnCopyOfAnEmptyOutputBox()
    {
        Clipboard().setText(QStringLiteral("held before"));
        QTest::mouseClick(m_window->cmdCopy, Qt::LeftButton);
        QCOMPARE(Clipboard().text(), QStringLiteral("held before"));
    }

    // A full round trip: the encoded text is copied out, pasted over other text, and still
    // decrypts to the original lines.
    void copiesAnEncodedTextThatPasteBringsBackExactly()
    {
        QTest::keyClicks(m_window->txtKey, QStringLiteral("clip key"));
        WriteBoxText(*m_window->txtSource, QStringLiteral("to the clipboard\r\nand back"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        const QString encoded = ReadBoxText(*m_window->txtOutput);

        QTest::mouseClick(m_window->cmdCopy, Qt::LeftButton);
        QCOMPARE(Clipboard().text(), encoded);

        WriteBoxText(*m_window->txtSource, QStringLiteral("something else"));
        QTest::mouseClick(m_window->cmdPaste, Qt::LeftButton);
        QCOMPARE(ReadBoxText(*m_window->txtSource), encoded);
        // The title counts two per character, so an encoded text of n characters shows "Length:
        // 2n".
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Length: %1").arg(2 * encoded.size()));

        QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
        QCOMPARE(ReadBoxText(*m_window->txtOutput), QStringLiteral("to the clipboard\r\nand back"));
    }

    // With an empty Message box, Decrypt puts the wrong-key text in the Output box, and Copy must
    // treat that text like any result.
    void copiesTheErrorTextLikeAnyOther()
    {
        QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
        QTest::mouseClick(m_window->cmdCopy, Qt::LeftButton);
        QCOMPARE(Clipboard().text(), ToQString(texts::WrongKeyText));
    }

    void replacesTheWholeMessageOnPaste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("five characters") << "abcde" << "abcde" << "Blankwhisper - Length: 10";
        // Paste turns bare LF into CR LF: the 8 characters "one\ntwo\n" become the 10 of
        // "one\r\ntwo\r\n", so the title reads 20.
        QTest::newRow("lines ending in LF") << "one\ntwo\n" << "one\r\ntwo\r\n" << "Blankwhisper - Length: 20";
        // An empty clipboard still replaces the message, which leaves the box empty with a length
        // of 0.
        QTest::newRow("empty clipboard") << "" << "" << "Blankwhisper - Length: 0";
    }

    void replacesTheWholeMessageOnPaste()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QTest::keyClicks(m_window->txtKey, QStringLiteral("key"));
        QTest::keyClicks(m_window->txtSource, QStringLiteral("old text"));
        // Two Shift+Left presses select the last two characters, so the test can show that Paste
        // replaces the whole text and not only the selection.
        QTest::keyClick(m_window->txtSource, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(m_window->txtSource, Qt::Key_Left, Qt::ShiftModifier);
        // The key and the Output box are filled so that the test can check Paste touches neither
        // of them.
        WriteBoxText(*m_window->txtOutput, QStringLiteral("output"));
        Clipboard().setText(clipboard);

        QTest::mouseClick(m_window->cmdPaste, Qt::LeftButton);
        QCOMPARE(ReadBoxText(*m_window->txtSource), message);
        QCOMPARE(m_window->windowTitle(), title);
        QCOMPARE(m_window->txtKey->text(), QStringLiteral("key"));
        QCOMPARE(ReadBoxText(*m_window->txtOutput), QStringLiteral("output"));
        QVERIFY(m_window->txtOutput->isVisible());
    }

    void leavesTheTitleAloneOnPasteOfTheTextTheBoxHolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty box, empty clipboard") << "";
        QTest::newRow("same lines") << "one\r\ntwo";
    }

    void leavesTheTitleAloneOnPasteOfTheTextTheBoxHolds()
    {
        QFETCH(QString, text);
        WriteBoxText(*m_window->txtSource, text);
        // The title is reset by hand, so any rewrite of it by Paste would show up in the
        // comparison.
        m_window->setWindowTitle(QStringLiteral("Blankwhisper"));
        Clipboard().setText(text);

        QTest::mouseClick(m_window->cmdPaste, Qt::LeftButton);
        QCOMPARE(ReadBoxText(*m_window->txtSource), text);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper"));
    }

    void putsTheEmailMessageAroundTheOutputText_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("empty Output box") << "";
        QTest::newRow("error text") << ToQString(texts::WrongKeyText);
        QTest::newRow("decrypted message with its own lines") << "Dear me,\r\nhello.\r\n";
        // Output text that looks like placeholders must come through verbatim and must not be
        // filled in with other text.
        QTest::newRow("text that looks like the message's holes") << "{output} {downloadPage}";
    }

    void putsTheEmailMessageAroundTheOutputText()
    {
        QFETCH(QString, output);
        WriteBoxText(*m_window->txtOutput, output);
        Clipboard().setText(QStringLiteral("held before"));
        QTest::mouseClick(m_window->cmdEMail, Qt::LeftButton);
        QCOMPARE(Clipboard().text(),
                 QStringLiteral("This message is encrypted by 'Blankwhisper'.\r\n"
                                "Please download 'Blankwhisper' from this URL.\r\n")
                     + ToQString(texts::DownloadPageAddress)
                     + QStringLiteral("\r\n------------ Start of Message -------------\r\n") + output
                     + QStringLiteral("\r\n------------ End of Message ---------------"));
        QCOMPARE(ReadBoxText(*m_window->txtOutput), output);
    }

    void framesAnEncodedTextOfNLinesInNPlusSixLines()
    {
        WriteBoxText(*m_window->txtSource, QStringLiteral("mail"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        const QString encoded = ReadBoxText(*m_window->txtOutput);
        // The encoded text begins with CR LF, so the first two characters are dropped before it is
        // split into lines. The line count is the fixed one this test expects for the message
        // "mail".
        const QStringList characterLines = encoded.sliced(2).split(QStringLiteral("\r\n"));
        QCOMPARE(characterLines.size(), 4 + 10);

        QTest::mouseClick(m_window->cmdEMail, Qt::LeftButton);
        const QString message = Clipboard().text();
        const QStringList lines = message.split(QStringLiteral("\r\n"));
        // Three header lines, the start line, one empty line, the N encoded lines and the end line
        // give N + 6.
        QCOMPARE(lines.size(), characterLines.size() + 6);
        QCOMPARE(lines.at(3), QStringLiteral("------------ Start of Message -------------"));
        // The empty line comes from the CR LF that opens the encoded text, which follows the start
        // line's own CR LF.
        QVERIFY(lines.at(4).isEmpty());
        QCOMPARE(lines.mid(5, characterLines.size()), characterLines);
        QCOMPARE(lines.last(), QStringLiteral("------------ End of Message ---------------"));
        // The frame ends with the end line itself, with no line break after it.
        QVERIFY(!message.endsWith(u'\n'));
    }

    // A second click must build the same message again, with nothing added to what the first click
    // built.
    void setsTheSameMessageOnEveryClick()
    {
        WriteBoxText(*m_window->txtOutput, QStringLiteral("same"));
        QTest::mouseClick(m_window->cmdEMail, Qt::LeftButton);
        const QString first = Clipboard().text();
        QTest::mouseClick(m_window->cmdEMail, Qt::LeftButton);
        QCOMPARE(Clipboard().text(), first);
    }

private:
    static QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

    QTemporaryDir m_folder;
    // Declared after m_folder, so it is destroyed first if cleanup has not already reset it.
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
