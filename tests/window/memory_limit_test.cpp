// The boxes under a real address-space limit, set a little above what the window uses at the
// moment a large text goes into a box: whatever the headroom, the click or key ends in a whole
// window, with the text placed or refused, never a crash or a box that Qt left half written.
// Each case runs in a child process of its own, since a failure may be a crash.

#include "tests/codec/address_space_limit.h"
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/status_caption.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>

using namespace blankwhisper;

namespace {

const QString TypedBefore = QStringLiteral("typed before");
const QString MemoryText =
    QStringLiteral("Cannot encrypt: there is not enough memory for a message of 50000 characters.");

/// Lines of whitespace, as Encrypt writes them, `characters` long in all.
QString Whitespace(qsizetype characters)
{
    const QString line = QStringLiteral("\r\n\t   \t \t      \t");
    return line.repeated(characters / line.size());
}

/// Ends the child with a reason when a check fails.
#define CHILD_CHECK(condition, reason)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s\n", qPrintable(reason));                                                          \
            return 1;                                                                                                  \
        }                                                                                                              \
    } while (false)

/// Whether `box` holds `text`, the title agrees with the Message box, and typing reaches it.
QString WholeBoxProblem(frmMain& window, QPlainTextEdit& box, const QString& text)
{
    if (BoxTextLength(box) != text.size() || ReadBoxText(box) != text)
        return QStringLiteral("the box holds %1 characters, expected %2").arg(BoxTextLength(box)).arg(text.size());
    if (&box == window.txtSource && window.windowTitle() != LengthCaption(2 * text.size()))
        return QStringLiteral("title '%1' for %2 characters").arg(window.windowTitle()).arg(text.size());
    box.setFocus();
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("ok"));
    if (ReadBoxText(box) != text + QStringLiteral("ok"))
        return QStringLiteral("typing did not reach the box");
    return {};
}

/// Pastes `text` at the end of `box` in one of the ways that the box itself offers: the paste
/// keys, a middle click, a drop, or the context menu's Paste. `surface` takes the mouse.
void PasteBy(const QString& how, QWidget& box, QWidget& surface, const QString& text)
{
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const QPoint end(surface.width() - 4, surface.height() - 4);
    if (how == QStringLiteral("ctrl-v")) {
        clipboard.setText(text);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QStringLiteral("shift-insert")) {
        clipboard.setText(text);
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == QStringLiteral("middle-click")) {
        clipboard.setText(text, QClipboard::Selection);
        QTest::mouseClick(&surface, Qt::MiddleButton, {}, end);
    } else if (how == QStringLiteral("drop")) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&surface, &enter);
        QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&surface, &move);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&surface, &drop);
    } else if (how == QStringLiteral("menu")) {
        clipboard.setText(text);
        QContextMenuEvent request(QContextMenuEvent::Mouse, end, surface.mapToGlobal(end));
        QCoreApplication::sendEvent(&surface, &request);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QWidget* const menu = QApplication::activePopupWidget();
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("&Paste")))
                action->trigger();
        }
        menu->close();
    }
    QTest::qWait(100);
}

/// One case in this process: `action` with `headroom` bytes of address space to spare.
int RunChild(const QString& action, std::size_t headroom)
{
    QTemporaryDir folder;
    frmMain window(folder.filePath(QStringLiteral("temp.dat")).toStdString());
    window.show();
    window.activateWindow();
    CHILD_CHECK(QTest::qWaitForWindowActive(&window), QStringLiteral("the window never became active"));
    QClipboard& clipboard = *QGuiApplication::clipboard();
    QString outcome;

    if (action == QStringLiteral("encrypt")) {
        // 50 000 characters give a result of 950 000 characters in 50 000 lines.
        const QString message(50000, u'x');
        WriteBoxText(*window.txtSource, message);
        QObject::connect(&window, &QWidget::windowTitleChanged, [headroom](const QString& title) {
            if (title.startsWith(QStringLiteral("Blankwhisper - Finished...")))
                LimitAddressSpaceToCurrentPlus(headroom);
        });
        QTest::mouseClick(window.cmdFastEncrypt, Qt::LeftButton);
        QTest::qWait(100);
        LiftAddressSpaceLimit();
        const QString output = ReadBoxText(*window.txtOutput);
        CHILD_CHECK(window.txtOutput->isVisible(), QStringLiteral("Output stays hidden"));
        CHILD_CHECK(output == MemoryText || output.size() == 19 * 50000 + 6 * 10, QStringLiteral("Output holds ") + output.left(80));
        outcome = output == MemoryText ? QStringLiteral("memory text") : QStringLiteral("placed");
        const QString problem = WholeBoxProblem(window, *window.txtOutput, output);
        CHILD_CHECK(problem.isEmpty(), problem);
    } else if (action.startsWith(QStringLiteral("key"))) {
        const QString pasted(200000, u'k');
        window.txtKey->setText(TypedBefore);
        window.txtKey->setFocus();
        LimitAddressSpaceToCurrentPlus(headroom);
        PasteBy(action.section(u' ', 1), *window.txtKey, *window.txtKey, pasted);
        LiftAddressSpaceLimit();
        const QString key = window.txtKey->text();
        CHILD_CHECK(key == TypedBefore || key == TypedBefore + pasted, QStringLiteral("the key phrase is broken"));
        outcome = key == TypedBefore ? QStringLiteral("refused") : QStringLiteral("placed");
        QTest::keyClicks(window.txtKey, QStringLiteral("ok"));
        CHILD_CHECK(window.txtKey->text() == key + QStringLiteral("ok"), QStringLiteral("typing did not reach the key"));
    } else {
        const QString pasted = Whitespace(1000000);
        WriteBoxText(*window.txtSource, TypedBefore);
        window.txtSource->setFocus();
        window.txtSource->moveCursor(QTextCursor::End);
        LimitAddressSpaceToCurrentPlus(headroom);
        const bool button = action == QStringLiteral("paste");
        if (button) {
            clipboard.setText(pasted);
            QTest::mouseClick(window.cmdPaste, Qt::LeftButton);
            QTest::qWait(100);
        } else {
            PasteBy(action.section(u' ', 1), *window.txtSource, *window.txtSource->viewport(), pasted);
        }
        LiftAddressSpaceLimit();
        const QString placed = button ? pasted : TypedBefore + pasted;
        const QString message = ReadBoxText(*window.txtSource);
        CHILD_CHECK(message == TypedBefore || message == placed || message.isEmpty(),
                    QStringLiteral("the Message box holds ") + message.left(80));
        outcome = message == TypedBefore ? QStringLiteral("refused")
                                         : (message.isEmpty() ? QStringLiteral("emptied") : QStringLiteral("placed"));
        const QString problem = WholeBoxProblem(window, *window.txtSource, message);
        CHILD_CHECK(problem.isEmpty(), problem);
    }
    std::printf("%s\n", qPrintable(outcome));
    return 0;
}

} // namespace

class MemoryLimitTest : public QObject {
    Q_OBJECT

private slots:
    void endsInAWholeWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("headroomMiB");
        QTest::addColumn<QString>("outcome");
        // Encrypt's result placed in Output; Paste; Qt's own paste into Message and KeyPhrase,
        // where the text may be placed, refused, or (Message) emptied by a failure inside Qt.
        for (const char* action : {"encrypt", "paste", "message ctrl-v", "key ctrl-v"}) {
            for (const int headroom : {2, 8, 16, 32, 64, 512})
                QTest::addRow("%s, %d MiB", action, headroom) << QString::fromLatin1(action) << headroom << QString();
        }
        // Every other way into the boxes is checked too: refused with almost no room, placed
        // with plenty.
        for (const char* box : {"message", "key"}) {
            for (const char* how : {"shift-insert", "middle-click", "drop", "menu"}) {
                const QString action = QStringLiteral("%1 %2").arg(QLatin1String(box), QLatin1String(how));
                QTest::addRow("%s %s, 2 MiB", box, how) << action << 2 << QStringLiteral("refused");
                QTest::addRow("%s %s, 512 MiB", box, how) << action << 512 << QStringLiteral("placed");
            }
        }
    }

    void endsInAWholeWindow()
    {
        QFETCH(QString, action);
        QFETCH(int, headroomMiB);
        QFETCH(QString, outcome);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), action, QString::number(headroomMiB)});
        QVERIFY(child.waitForStarted());
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the window hung");
        }
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the program crashed: ") + errors.right(2000)));
        QVERIFY2(child.exitCode() == 0, qPrintable(errors.right(2000)));
        const QString found = QString::fromLocal8Bit(child.readAllStandardOutput().trimmed());
        qInfo("%s", qPrintable(found));
        if (!outcome.isEmpty())
            QCOMPARE(found, outcome);
    }
};

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--child") {
        QApplication application(argc, argv);
        return RunChild(QString::fromLatin1(argv[2]), static_cast<std::size_t>(std::stoll(argv[3])) * 1024 * 1024);
    }
    QCoreApplication application(argc, argv);
    MemoryLimitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "memory_limit_test.moc"
