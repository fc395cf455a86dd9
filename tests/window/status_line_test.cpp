/*
 * Checks the window title as a status line, driving a frmMain the way a user does. One group feeds
 * EncryptProgress reports to ShowEncryptProgress and compares the title. The other group types
 * into txtSource and reads back the length the title shows, which is two per character and four
 * per line break. One test checks that the two sources take turns. Each test starts from a fresh,
 * active window made by init().
 */
#include "codec/encrypt_progress.h"
#include "window/frm_main.h"
#include "window_test_support.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace blankwhisper;

// EncryptProgress must be registered as a metatype before QTest::addColumn can hold it in a data
// table.
Q_DECLARE_METATYPE(blankwhisper::EncryptProgress)

class StatusLineTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = ShowActiveWindow(); }
    // Destroying the window after each test means no title or text carries into the next one.
    void cleanup() { m_window.reset(); }

    // Zero time shows as "0s" and whole seconds drop their decimals ("12s"). Fractions keep at
    // most two places. Outputting runs "OutPuting..." straight into "Progress" with no space.
    void showsEachReportInTheFormOfItsPhase_data()
    {
        QTest::addColumn<EncryptProgress>("report");
        QTest::addColumn<QString>("title");
        using enum EncryptPhase;
        QTest::newRow("first of 13 characters")
            << EncryptProgress{Encrypting, 7, 26, 0.5f} << "Blankwhisper - Encrypting... Progress:7% Length:26 Time:0.5s";
        QTest::newRow("no time yet")
            << EncryptProgress{Encrypting, 0, 2000, 0.0f} << "Blankwhisper - Encrypting... Progress:0% Length:2000 Time:0s";
        QTest::newRow("two decimals")
            << EncryptProgress{Outputting, 100, 26, 1.23f} << "Blankwhisper - OutPuting...Progress:100% Length:26 Time:1.23s";
        QTest::newRow("one hundredth")
            << EncryptProgress{Outputting, 0, 26, 0.01f} << "Blankwhisper - OutPuting...Progress:0% Length:26 Time:0.01s";
        QTest::newRow("whole seconds")
            << EncryptProgress{Finished, 100, 26, 12.0f} << "Blankwhisper - Finished... Progress:100% Length:26 Time:12s";
        QTest::newRow("seconds and hundredths")
            << EncryptProgress{Finished, 100, 26, 12.34f} << "Blankwhisper - Finished... Progress:100% Length:26 Time:12.34s";
        QTest::newRow("tenths after a whole number")
            << EncryptProgress{Encrypting, 50, 40, 100.1f} << "Blankwhisper - Encrypting... Progress:50% Length:40 Time:100.1s";
        // A report of 37% in the Finished phase still shows 100%.
        QTest::newRow("Finished shows 100 whatever its figure")
            << EncryptProgress{Finished, 37, 26, 0.05f} << "Blankwhisper - Finished... Progress:100% Length:26 Time:0.05s";
    }

    void showsEachReportInTheFormOfItsPhase()
    {
        QFETCH(EncryptProgress, report);
        QFETCH(QString, title);
        m_window->ShowEncryptProgress(report);
        QCOMPARE(m_window->windowTitle(), title);
    }

    // Only the second call repeats an identical report. So three calls give two title changes: the
    // first report, and the one whose progress moves from 0 to 1.
    void setsTheTitleOnlyWhenWhatItShowsChanges()
    {
        QSignalSpy titles(m_window.get(), &QWidget::windowTitleChanged);
        m_window->ShowEncryptProgress({EncryptPhase::Encrypting, 0, 400, 0.5f});
        m_window->ShowEncryptProgress({EncryptPhase::Encrypting, 0, 400, 0.5f});
        m_window->ShowEncryptProgress({EncryptPhase::Encrypting, 1, 400, 0.5f});
        QCOMPARE(titles.count(), 2);
    }

    // Each key click changes the title once, and every character adds two to the length: 2, 4, 6.
    void showsTheLengthWhileTheUserTypes()
    {
        QSignalSpy titles(m_window.get(), &QWidget::windowTitleChanged);
        QTest::keyClicks(m_window->txtSource, QStringLiteral("abc"));
        QCOMPARE(titles.count(), 3);
        QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("Blankwhisper - Length: 2"));
        QCOMPARE(titles.at(1).at(0).toString(), QStringLiteral("Blankwhisper - Length: 4"));
        QCOMPARE(titles.at(2).at(0).toString(), QStringLiteral("Blankwhisper - Length: 6"));
    }

    // "a" (2), a Return counted as CR LF (4), then "b" (2) make 8.
    void countsALineBreakAsCrLf()
    {
        QTest::keyClicks(m_window->txtSource, QStringLiteral("a"));
        QTest::keyClick(m_window->txtSource, Qt::Key_Return);
        QTest::keyClicks(m_window->txtSource, QStringLiteral("b"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Length: 8"));
    }

    // After "ab", Shift+Enter and "c", Ctrl+Home and Delete remove 'a'. Right steps over 'b', and
    // the second Delete removes the Shift+Enter break. What remains is "bc", length 4.
    void followsADeletionAcrossAShiftEnterLineBreak()
    {
        QTest::keyClicks(m_window->txtSource, QStringLiteral("ab"));
        QTest::keyClick(m_window->txtSource, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(m_window->txtSource, QStringLiteral("c"));
        QTest::keyClick(m_window->txtSource, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(m_window->txtSource, Qt::Key_Delete);
        QTest::keyClick(m_window->txtSource, Qt::Key_Right);
        QTest::keyClick(m_window->txtSource, Qt::Key_Delete);
        QCOMPARE(m_window->txtSource->toPlainText(), QStringLiteral("bc"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Length: 4"));
    }

    void showsLengthZeroWhenTheMessageBoxIsEmptied()
    {
        QTest::keyClicks(m_window->txtSource, QStringLiteral("ab"));
        QTest::keyClick(m_window->txtSource, Qt::Key_Backspace);
        QTest::keyClick(m_window->txtSource, Qt::Key_Backspace);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Length: 0"));
    }

    // Typing replaces the progress title. Showing the same report again must restore it, so an
    // unchanged report must not be skipped once typing has taken the title.
    void showsTheNextReportAgainAfterTyping()
    {
        const EncryptProgress report{EncryptPhase::Encrypting, 30, 36, 0.2f};
        m_window->ShowEncryptProgress(report);
        QTest::keyClicks(m_window->txtSource, QStringLiteral("x"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Length: 2"));
        m_window->ShowEncryptProgress(report);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Encrypting... Progress:30% Length:36 Time:0.2s"));
    }

private:
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"
