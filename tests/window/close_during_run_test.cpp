#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window_test_support.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace blankwhisper;

// Closing the window while Encrypt runs ends the program once the run has returned. The run is
// started from the application's own event loop, as in the program.
class CloseDuringRunTest : public QObject {
    Q_OBJECT

private slots:
    void endsTheProgramWhenTheRunReturns()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path scratchFile = ScratchFileIn(folder);
        auto window = ShowActiveWindow(scratchFile);
        if (QTest::currentTestFailed())
            return;
        WriteBoxText(*window->txtSource, QString(200, u'x'));

        bool closed = false;
        bool runReturned = false;
        bool eventHandledDuringRun = false;
        connect(window.get(), &QWidget::windowTitleChanged, this, [&] {
            if (closed)
                return;
            closed = true;
            QTimer::singleShot(0, this, [&] {
                QVERIFY(window->close());
                QVERIFY(window->isHidden());
                // From now on the run's yields leave the window's events alone.
                QTimer::singleShot(0, this, [&] { eventHandledDuringRun = !runReturned; });
            });
        });
        QTimer::singleShot(0, this, [&] {
            QTest::mouseClick(window->cmdFastEncrypt, Qt::LeftButton);
            runReturned = true;
        });
        // A guard, so that a program that failed to end cannot hang the test.
        QTimer::singleShot(60'000, this, [] { QCoreApplication::exit(1); });

        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(closed);
        QVERIFY(runReturned);
        QVERIFY(!eventHandledDuringRun);
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Blankwhisper - Finished... Progress:100%")));
        QVERIFY(!std::filesystem::exists(scratchFile));
    }
};

QTEST_MAIN(CloseDuringRunTest)
#include "close_during_run_test.moc"
