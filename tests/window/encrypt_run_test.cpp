/*
 * Checks what the window does while an Encrypt run is still in progress. Each test sets a key, a
 * two-line message and a stale Output text in init, then calls EncryptWhile with a check.
 * EncryptWhile posts that check once, on the first title change, so it runs inside one of the
 * run's yields, while the window still answers clicks and keys. After the run the Output box must
 * hold exactly what a direct Encrypt call gives for the same message and the padded key.
 */
#include "codec/encrypt.h"
#include "codec/system_texts.h"
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/qt_text.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace blankwhisper;

// What the window does while Encrypt runs, seen from inside the run: the check is posted when
// the first progress report arrives and runs in the yield that follows it.
class EncryptRunTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_window = ShowActiveWindow(ScratchFileIn(m_folder));
        // The seven characters of "run key" are padded with three spaces on the click, and
        // Expected uses that padded form.
        QTest::keyClicks(m_window->txtKey, QStringLiteral("run key"));
        WriteBoxText(*m_window->txtSource, Message());
        // A stale result is placed in the Output box, so the tests can see that the run empties
        // and hides it.
        WriteBoxText(*m_window->txtOutput, QStringLiteral("last result"));
    }
    void cleanup() { m_window.reset(); }

    void hidesAndEmptiesTheOutputBoxWhileTheLabelStays()
    {
        bool checked = false;
        EncryptWhile([&] {
            QVERIFY(m_window->txtOutput->isHidden());
            QVERIFY(ReadBoxText(*m_window->txtOutput).isEmpty());
            QVERIFY(m_window->Label3->isVisible());
            QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Blankwhisper - Encrypting... Progress:")));
            checked = true;
        });
        QVERIFY(checked);
        QVERIFY(m_window->txtOutput->isVisible());
        QCOMPARE(ReadBoxText(*m_window->txtOutput), Expected());
    }

    void encodesTheMessageAsItStoodAtTheClickWhateverIsTypedOrPasted()
    {
        EncryptWhile([&] {
            QTest::keyClicks(m_window->txtSource, QStringLiteral("typed"));
            // Typing during the run still updates the length in the title, even though the run
            // keeps encoding the text it took at the click.
            QCOMPARE(m_window->windowTitle(), LengthTitleOfMessageBox());
            QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
            QTest::mouseClick(m_window->cmdPaste, Qt::LeftButton);
            QCOMPARE(ReadBoxText(*m_window->txtSource), QStringLiteral("pasted"));
        });
        QCOMPARE(ReadBoxText(*m_window->txtOutput), Expected());
        QCOMPARE(ReadBoxText(*m_window->txtSource), QStringLiteral("pasted"));
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Blankwhisper - Finished... Progress:100% Length:")));
    }

    void refusesASecondEncryptDuringARun()
    {
        EncryptWhile([&] {
            // A second Encrypt click during the run must not start another run or show a result
            // early, so the Output box stays hidden and empty.
            QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
            QVERIFY(m_window->txtOutput->isHidden());
            QVERIFY(ReadBoxText(*m_window->txtOutput).isEmpty());
        });
        QCOMPARE(ReadBoxText(*m_window->txtOutput), Expected());
    }

    void replacesADecryptResultPlacedDuringTheRun()
    {
        EncryptWhile([&] {
            // The Message box holds plain text, so Decrypt fails and shows the wrong-key text. The
            // run's result must still replace it when the run ends.
            QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
            QCOMPARE(ReadBoxText(*m_window->txtOutput), ToQString(texts::WrongKeyText));
            QVERIFY(m_window->txtOutput->isVisible());
        });
        QCOMPARE(ReadBoxText(*m_window->txtOutput), Expected());
        QVERIFY(m_window->txtOutput->isVisible());
    }

    void leavesTheClipboardAloneOnCopyDuringTheRun()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
        EncryptWhile([&] {
            // The Output box is empty during the run, so Copy must leave the clipboard as it was.
            QTest::mouseClick(m_window->cmdCopy, Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
        });
    }

private:
    static QString Message() { return QStringLiteral("A message long enough to yield many times.\r\n二行目"); }

    QString Expected() const
    {
        QTemporaryDir folder;
        // Encrypt is called directly, with callbacks for progress and yields that do nothing and a
        // separate scratch folder. The comparisons rely on it giving the same text as the click
        // does for the same message and key.
        const CodecOutcome outcome = Encrypt(ToU16String(Message()), u"run key   ", [](const EncryptProgress&) {},
                                             [] {}, ScratchFileIn(folder));
        return ToQString(outcome.text);
    }

    QString LengthTitleOfMessageBox() const
    {
        return QStringLiteral("Blankwhisper - Length: %1").arg(2 * ReadBoxText(*m_window->txtSource).size());
    }

    void EncryptWhile(std::function<void()> check)
    {
        bool posted = false;
        bool ran = false;
        // Only the first title change posts the check, because posted stays true afterwards. The
        // title keeps changing with progress reports and length updates.
        const auto connection = connect(m_window.get(), &QWidget::windowTitleChanged, this, [&] {
            if (!posted) {
                posted = true;
                QTimer::singleShot(0, this, [&] {
                    check();
                    ran = true;
                });
            }
        });
        // The click returns only when the run has finished, so the posted check runs during one of
        // the run's yields.
        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        // Disconnecting stops title changes made after the run from posting another check. The
        // lambdas capture locals by reference, so the check has to run before this method returns.
        disconnect(connection);
        // The check must have run inside one of the run's yields, to its end.
        QVERIFY(ran);
    }


    QTemporaryDir m_folder;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(EncryptRunTest)
#include "encrypt_run_test.moc"
