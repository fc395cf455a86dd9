#include "codec/system_texts.h"
#include "window/frm_main.h"
#include "window/qt_text.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(blankwhisper::ToQString(blankwhisper::texts::ProductName));
    QApplication::setApplicationVersion(QStringLiteral(BLANKWHISPER_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("blankwhisper"));

    blankwhisper::frmMain window;
    window.show();
    return QApplication::exec();
}
