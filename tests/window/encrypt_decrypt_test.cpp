/*
 * Tests the Encrypt and Decrypt buttons end to end through the window's boxes. Each test gets a
 * new window with its own scratch folder from init. The tests cover round trips of varied messages
 * and key phrases, the padding of a short key phrase with spaces up to ten characters, and the
 * texts put in the Output box when decoding, the scratch file or code page 932 fails. Results are
 * always read from the Output box, and the tests check that this box is visible afterwards.
 */
#include "codec/system_texts.h"
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/qt_text.h"
#include "window_test_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace blankwhisper;

class EncryptDecryptTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_window = ShowActiveWindow(ScratchFileIn(m_folder));
    }
    void cleanup() { m_window.reset(); }

    void givesTheMessageBackThroughTheBoxes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("keyPhrase");
        QTest::newRow("plain") << "Hello, world" << "a long key phrase";
        QTest::newRow("CR LF") << "first line\r\nsecond line\r\n" << "key";
        QTest::newRow("TAB") << "a\tb\t\tc" << "key";
        QTest::newRow("half-width kana") << QStringLiteral("ｱｲｳｴｵ ｶﾞｷﾞ") << "key";
        QTest::newRow("double-byte Japanese") << QStringLiteral("日本語のテキスト、全角") << QStringLiteral("鍵");
        // Single bytes of code page 932 that Windows maps and glibc's table leaves out.
        QTest::newRow("Windows-only single bytes") << QStringLiteral(u"x\u0080y\uF8F0\uF8F1\uF8F2\uF8F3z") << "key";
        // An empty message with an empty key phrase still makes the round trip, after the key
        // phrase has been padded to ten spaces.
        QTest::newRow("empty message") << "" << "";
    }

    void givesTheMessageBackThroughTheBoxes()
    {
        QFETCH(QString, message);
        QFETCH(QString, keyPhrase);
        // Typed through an input method, as Japanese would be.
        WriteBoxText(*m_window->txtKey, keyPhrase);
        WriteBoxText(*m_window->txtSource, message);

        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        const QString encoded = ReadBoxText(*m_window->txtOutput);
        // Encoded text opens with CR LF and holds only CR, LF, tab and space, which the loop
        // checks one character at a time.
        QVERIFY(encoded.startsWith(QStringLiteral("\r\n")));
        for (QChar character : encoded)
            QVERIFY(QStringView(u"\r\n\t ").contains(character));
        QVERIFY(m_window->txtOutput->isVisible());
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Blankwhisper - Finished... Progress:100% Length:")));

        // Decrypting reads the Message box, so the encoded text is put back there first.
        WriteBoxText(*m_window->txtSource, encoded);
        QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
        QCOMPARE(ReadBoxText(*m_window->txtOutput), message);
        QVERIFY(m_window->txtOutput->isVisible());
    }

    void lengthensAnEmptyKeyPhraseToTenSpaces_data()
    {
        QTest::addColumn<QString>("button");
        // Rows name the button by object name, and the test looks it up with findChild.
        QTest::newRow("Encrypt") << "cmdFastEncrypt";
        QTest::newRow("Decrypt") << "cmdDecrypt";
    }

    void lengthensAnEmptyKeyPhraseToTenSpaces()
    {
        QFETCH(QString, button);
        QTest::mouseClick(m_window->findChild<QWidget*>(button), Qt::LeftButton);
        // The key box holds ten real spaces, but it shows ten asterisks, because it echoes its
        // text as a password.
        QCOMPARE(m_window->txtKey->text(), QString(10, u' '));
        QCOMPARE(m_window->txtKey->displayText(), QString(10, u'*'));
    }

    void leavesAKeyPhraseOfTenOrMoreUntouched_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keyPhrase");
        QTest::newRow("Encrypt, ten") << "cmdFastEncrypt" << "0123456789";
        QTest::newRow("Decrypt, ten") << "cmdDecrypt" << "0123456789";
        // The trailing space counts toward the ten, so this key phrase is not padded any further.
        QTest::newRow("Encrypt, ten with a trailing space") << "cmdFastEncrypt" << "012345678 ";
        QTest::newRow("Decrypt, twelve") << "cmdDecrypt" << "0123456789ab";
    }

    void leavesAKeyPhraseOfTenOrMoreUntouched()
    {
        QFETCH(QString, button);
        QFETCH(QString, keyPhrase);
        QTest::keyClicks(m_window->txtKey, keyPhrase);
        // Writing the box would move the caret to the end.
        m_window->txtKey->setCursorPosition(3);
        // A count of zero textChanged signals shows that the box was not rewritten, not even with
        // the same text.
        QSignalSpy changes(m_window->txtKey, &QLineEdit::textChanged);
        QTest::mouseClick(m_window->findChild<QWidget*>(button), Qt::LeftButton);
        QCOMPARE(m_window->txtKey->text(), keyPhrase);
        QCOMPARE(m_window->txtKey->cursorPosition(), 3);
        QCOMPARE(changes.count(), 0);
    }

    void keepsAKeyPhraseLengthenedOnceForTheNextClick()
    {
        QTest::keyClicks(m_window->txtKey, QStringLiteral("abc"));
        WriteBoxText(*m_window->txtSource, QStringLiteral("message"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        // "abc" is padded with seven spaces up to ten characters. That padded phrase stays in the
        // box, and Decrypt uses it as it stands to recover the message.
        QCOMPARE(m_window->txtKey->text(), QStringLiteral("abc       "));
        WriteBoxText(*m_window->txtSource, ReadBoxText(*m_window->txtOutput));
        QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
        QCOMPARE(m_window->txtKey->text(), QStringLiteral("abc       "));
        QCOMPARE(ReadBoxText(*m_window->txtOutput), QStringLiteral("message"));
    }

    void showsTheErrorTextWhenDecryptFails_data()
    {
        QTest::addColumn<QString>("decryptKeyPhrase");
        QTest::addColumn<bool>("emptyMessageBox");
        QTest::newRow("wrong key phrase") << "another key" << false;
        QTest::newRow("empty Message box") << "the key" << true;
    }

    void showsTheErrorTextWhenDecryptFails()
    {
        QFETCH(QString, decryptKeyPhrase);
        QFETCH(bool, emptyMessageBox);
        QTest::keyClicks(m_window->txtKey, QStringLiteral("the key"));
        WriteBoxText(*m_window->txtSource, QStringLiteral("secret"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        WriteBoxText(*m_window->txtSource, emptyMessageBox ? QString() : ReadBoxText(*m_window->txtOutput));
        m_window->txtKey->clear();
        QTest::keyClicks(m_window->txtKey, decryptKeyPhrase);
        // A failed Decrypt must leave the title as Encrypt left it.
        const QString titleBefore = m_window->windowTitle();

        QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
        QCOMPARE(ReadBoxText(*m_window->txtOutput), ToQString(texts::WrongKeyText));
        QVERIFY(m_window->txtOutput->isVisible());
        QCOMPARE(m_window->windowTitle(), titleBefore);
    }

    void showsTheFailureTextWhenTheScratchFileCannotBeWritten()
    {
        // The window is made again with a scratch path inside a subfolder that does not exist, so
        // creating the file fails when Encrypt runs.
        m_window = ShowActiveWindow(m_folder.filePath(QStringLiteral("missing/temp.dat")).toStdString());
        // ShowActiveWindow reports its own failures through QTest, so the test stops here if the
        // new window could not be shown.
        if (QTest::currentTestFailed())
            return;
        WriteBoxText(*m_window->txtSource, QStringLiteral("message"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        // The failure text carries the full scratch path and the system's error text.
        QCOMPARE(ReadBoxText(*m_window->txtOutput),
                 QStringLiteral("Cannot encrypt: the scratch file %1 could not be created: No such file or directory.")
                     .arg(m_folder.filePath(QStringLiteral("missing/temp.dat"))));
        QVERIFY(m_window->txtOutput->isVisible());
    }

    void showsTheFailureTextForACharacterTheCodePageCannotCarry()
    {
        WriteBoxText(*m_window->txtSource, QStringLiteral("snow \u2603"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        // The snowman follows the five characters of "snow ", and the message counts positions
        // from 1, which puts it at position 6.
        QCOMPARE(ReadBoxText(*m_window->txtOutput),
                 QStringLiteral("Cannot encrypt: the character \"\u2603\" (U+2603) at position 6 of the message cannot be "
                                "carried through code page 932."));
        QVERIFY(m_window->txtOutput->isVisible());
    }

    void leavesNoScratchFileBehind()
    {
        WriteBoxText(*m_window->txtSource, QStringLiteral("message"));
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        QVERIFY(!ReadBoxText(*m_window->txtOutput).isEmpty());
        // A successful Encrypt must remove its scratch file before the click returns.
        QVERIFY(!std::filesystem::exists(ScratchFileIn(m_folder)));
    }

private:

    QTemporaryDir m_folder;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(EncryptDecryptTest)
#include "encrypt_decrypt_test.moc"
