#include "codec/system_texts.h"
#include "window/event_dispatcher.h"
#include "window/frm_main.h"
#include "window/platform_start.h"
#include "window/qt_text.h"
#include "window/termination_signals.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // A file-size limit then fails the write with "File too large" instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);

    blankwhisper::ChooseEventDispatcher();
    // Without a display Qt's failure becomes one line and status 1.
    blankwhisper::WatchPlatformStart();
    QApplication application(argc, argv);
    blankwhisper::PlatformStarted();
    QApplication::setApplicationName(blankwhisper::ToQString(blankwhisper::texts::ProductName));
    QApplication::setApplicationVersion(QStringLiteral(BLANKWHISPER_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(BLANKWHISPER_APP_ID));

    blankwhisper::TerminationSignals terminationSignals;
    blankwhisper::frmMain window;
    // A signal closes the window as its close button does, a run under way included.
    QObject::connect(&terminationSignals, &blankwhisper::TerminationSignals::Received, &window, &QWidget::close);
    window.show();
    return terminationSignals.ExitStatus(QApplication::exec());
}
