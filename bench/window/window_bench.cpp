// What a user waits for in the window, each time set against Qt's own floor for the same work,
// measured in the same run: Encrypt of a long message, then Paste, Decrypt and Copy of its encoded
// text, and one keystroke in a Message box that holds it. Every time but Encrypt's runs until the
// window has handled what the action left pending (layout and painting), on both sides.
// Run it under a display:
//   xvfb-run -a build/bin/window_bench [message length, 100000 by default] [--glib]
// --glib keeps GLib's event dispatcher instead of the one the program chooses, to compare the two.

#include "codec/decrypt.h"
#include "codec/encrypt.h"
#include "codec/system_texts.h"
#include "tests/data/mixed_message.h"
#include "window/box_text.h"
#include "window/event_dispatcher.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/qt_text.h"
#include "window/status_caption.h"
#include "window/window_fonts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace blankwhisper;
using Clock = std::chrono::steady_clock;

constexpr std::size_t DefaultMessageLength = 100000;
// Ten characters: the clicks leave the KeyPhrase box as it is.
constexpr std::u16string_view KeyPhrase = u"key phrase";
constexpr int CodecRuns = 3;
constexpr int BareProcessEventsCalls = 200000;
constexpr int KeystrokeRounds = 10;
constexpr int KeystrokesPerRound = 10;

double SecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Lets the window and the X server answer everything that is pending.
void Settle()
{
    QTest::qWait(20);
    QCoreApplication::processEvents();
}

/// Seconds from the start of action until the window has handled what it left pending.
template <typename Action>
double TimeUntilHandled(Action action)
{
    const auto start = Clock::now();
    action();
    QCoreApplication::processEvents();
    return SecondsBetween(start, Clock::now());
}

std::uint64_t CountYields(const std::u16string& message, const std::filesystem::path& scratchFile)
{
    std::uint64_t yields = 0;
    Encrypt(message, KeyPhrase, [](const EncryptProgress&) {}, [&yields] { ++yields; }, scratchFile);
    return yields;
}

/// Median of a few runs of the codec with a sink and a yield that do nothing.
double CodecSeconds(const std::u16string& message, const std::filesystem::path& scratchFile)
{
    const ProgressSink sink = [](const EncryptProgress&) {};
    const YieldFunction yield = [] {};
    std::vector<double> seconds;
    for (int run = 0; run < CodecRuns; ++run) {
        const auto start = Clock::now();
        Encrypt(message, KeyPhrase, sink, yield, scratchFile);
        seconds.push_back(SecondsBetween(start, Clock::now()));
    }
    return Median(seconds);
}

/// Average cost of one processEvents() with nothing pending, the window shown and at rest.
double BareProcessEventsSeconds()
{
    // Let the window settle: layouts, paints and the X server's answers to what changed.
    QTest::qWait(200);
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
    const auto start = Clock::now();
    for (int i = 0; i < BareProcessEventsCalls; ++i)
        QCoreApplication::processEvents();
    return SecondsBetween(start, Clock::now()) / BareProcessEventsCalls;
}

struct WindowRun {
    double toFinished = 0;
    double placing = 0;
    bool finished = false;
};

/// One Click of the Encrypt button: up to the Finished title, then the rest of the Click, which
/// places the result in the Output box.
WindowRun EncryptThroughWindow(frmMain& window)
{
    // The Finished form up to its first hole.
    const QString finishedTitle = ToQString(texts::FinishedTitle.substr(0, texts::FinishedTitle.find(u'{')));
    Clock::time_point finishedAt;
    bool finished = false;
    const auto connection = QObject::connect(&window, &QWidget::windowTitleChanged, [&](const QString& title) {
        if (!finished && title.startsWith(finishedTitle)) {
            finishedAt = Clock::now();
            finished = true;
        }
    });
    const auto start = Clock::now();
    QTest::mouseClick(window.cmdFastEncrypt, Qt::LeftButton);
    const auto end = Clock::now();
    QObject::disconnect(connection);
    if (!finished)
        return {SecondsBetween(start, end), 0, false};
    return {SecondsBetween(start, finishedAt), SecondsBetween(finishedAt, end), true};
}

/// A QPlainTextEdit with nothing of the window's: no handler, no helper; only the size, font and
/// wrapping of the window's large boxes, so that it lays out and paints the same.
std::unique_ptr<QPlainTextEdit> BareBox(const QPlainTextEdit& like, QPoint position)
{
    auto box = std::make_unique<QPlainTextEdit>();
    box->setFont(like.font());
    box->setLineWrapMode(like.lineWrapMode());
    box->setVerticalScrollBarPolicy(like.verticalScrollBarPolicy());
    box->setHorizontalScrollBarPolicy(like.horizontalScrollBarPolicy());
    box->resize(like.size());
    box->move(position);
    box->show();
    return box;
}

bool Fail(const char* what)
{
    std::fprintf(stderr, "window_bench: %s\n", what);
    return false;
}

/// Times of the same action through the window and on Qt alone, taken in pairs one right after
/// the other, so that a machine that speeds up or slows down weighs on both alike. Which of the
/// two goes first alternates, so that what one leaves behind (memory to map again, answers of the
/// X server) falls on both alike.
struct Pairs {
    std::vector<double> window;
    std::vector<double> bare;

    void Add(double windowSeconds, double bareSeconds)
    {
        window.push_back(windowSeconds);
        bare.push_back(bareSeconds);
    }

    template <typename WindowAction, typename BareAction>
    void Time(WindowAction windowAction, BareAction bareAction)
    {
        if (window.size() % 2 == 0) {
            window.push_back(TimeUntilHandled(windowAction));
            bare.push_back(TimeUntilHandled(bareAction));
        } else {
            bare.push_back(TimeUntilHandled(bareAction));
            window.push_back(TimeUntilHandled(windowAction));
        }
    }

    /// Its parts on one line, the ratio on the next: the median of the pairs' ratios.
    void Print(const char* name, const char* windowPart, const char* barePart, double unit, const char* unitName) const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < window.size(); ++i)
            ratios.push_back(window[i] / bare[i]);
        std::printf("%s: %s %.3f %s; %s %.3f %s (medians of %zu pairs)\n", name, windowPart, Median(window) * unit,
                    unitName, barePart, Median(bare) * unit, unitName, window.size());
        std::printf("%s ratio: %.3f\n", name, Median(ratios));
    }
};

struct Setup {
    std::u16string message;
    QString encoded;
    int runs = 0;
};

bool MeasureEncrypt(frmMain& window, const Setup& setup, const std::filesystem::path& scratchFile)
{
    const std::uint64_t yields = CountYields(setup.message, scratchFile);
    const double codec = CodecSeconds(setup.message, scratchFile);
    WriteBoxText(*window.txtSource, ToQString(setup.message));

    // Measured on both sides of the run, so that a machine that speeds up or slows down during
    // the run weighs on both sides of the ratio alike.
    const double bareBefore = BareProcessEventsSeconds();
    const WindowRun run = EncryptThroughWindow(window);
    const double bareAfter = BareProcessEventsSeconds();
    const double bareProcessEvents = (bareBefore + bareAfter) / 2;
    if (!run.finished)
        return Fail("no Finished title within the Click");
    if (ReadBoxText(*window.txtOutput) != setup.encoded || !window.txtOutput->isVisible())
        return Fail("the Output box does not show the codec's text");

    const double floor = codec + static_cast<double>(yields) * bareProcessEvents;
    std::printf("encrypt: click up to the Finished title %.3f s (then placing the result %.3f s); codec alone"
                " %.3f s (median of %d) + %llu yields x bare processEvents() %.3f us (%.3f before, %.3f after)"
                " = %.3f s\n",
                run.toFinished, run.placing, codec, CodecRuns, static_cast<unsigned long long>(yields),
                bareProcessEvents * 1e6, bareBefore * 1e6, bareAfter * 1e6, floor);
    std::printf("encrypt ratio: %.3f\n", run.toFinished / floor);
    return true;
}

bool MeasurePaste(frmMain& window, QPlainTextEdit& bareSource, const Setup& setup)
{
    QGuiApplication::clipboard()->setText(setup.encoded, QClipboard::Clipboard);
    Pairs pairs;
    for (int run = 0; run < setup.runs; ++run) {
        WriteBoxText(*window.txtSource, {});
        bareSource.setPlainText({});
        Settle();
        pairs.Time([&] { QTest::mouseClick(window.cmdPaste, Qt::LeftButton); },
                   [&] { bareSource.setPlainText(setup.encoded); });
    }
    if (ReadBoxText(*window.txtSource) != setup.encoded)
        return Fail("Paste did not bring the encoded text into the Message box");
    pairs.Print("paste", "Paste click", "setPlainText() in a bare box", 1, "s");
    return true;
}

bool MeasureDecrypt(frmMain& window, QPlainTextEdit& bareSource, QPlainTextEdit& bareOutput, const Setup& setup)
{
    Pairs pairs;
    for (int run = 0; run < setup.runs; ++run) {
        WriteBoxText(*window.txtOutput, {});
        bareOutput.setPlainText({});
        Settle();
        pairs.Time([&] { QTest::mouseClick(window.cmdDecrypt, Qt::LeftButton); }, [&] {
            const QString read = bareSource.toPlainText();
            // The codec decodes the text with its CR LF: on what toPlainText() gives, LF alone, it
            // would fail at once.
            const CodecOutcome outcome = Decrypt(ToU16View(setup.encoded), KeyPhrase);
            bareOutput.setPlainText(ToQString(outcome.text));
        });
    }
    if (ReadBoxText(*window.txtOutput) != ToQString(setup.message))
        return Fail("Decrypt did not give the message back");
    pairs.Print("decrypt", "Decrypt click", "toPlainText() + Decrypt + setPlainText() with bare boxes", 1, "s");
    return true;
}

bool MeasureCopy(frmMain& window, QPlainTextEdit& bareOutput, const Setup& setup)
{
    WriteBoxText(*window.txtOutput, setup.encoded);
    bareOutput.setPlainText(setup.encoded);
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.setText(QStringLiteral("before"), QClipboard::Clipboard);
    QTest::mouseClick(window.cmdCopy, Qt::LeftButton);
    if (clipboard.text(QClipboard::Clipboard) != setup.encoded)
        return Fail("Copy did not put the encoded text on the clipboard");
    Pairs pairs;
    for (int run = 0; run < setup.runs; ++run) {
        clipboard.setText(QStringLiteral("before"), QClipboard::Clipboard);
        Settle();
        pairs.Time([&] { QTest::mouseClick(window.cmdCopy, Qt::LeftButton); },
                   [&] { clipboard.setText(bareOutput.toPlainText(), QClipboard::Clipboard); });
    }
    pairs.Print("copy", "Copy click", "toPlainText() of a bare box + QClipboard::setText()", 1, "s");
    return true;
}

/// Makes widget's window the active one and gives widget the keyboard focus.
bool Focus(QWidget& widget)
{
    widget.activateWindow();
    widget.setFocus();
    return QTest::qWaitForWindowActive(&widget) && widget.hasFocus();
}

bool MeasureKeystroke(frmMain& window, QPlainTextEdit& bareSource, const Setup& setup)
{
    // Both boxes hold the encoded text, the caret at its end, and each types with the keyboard
    // focus in its window, as a user would: the focused box also answers the input method. The
    // focus goes back and forth between rounds of keystrokes, which go first in turn.
    WriteBoxText(*window.txtSource, setup.encoded);
    window.txtSource->moveCursor(QTextCursor::End);
    bareSource.moveCursor(QTextCursor::End);
    qsizetype length = BoxTextLength(*window.txtSource);
    Pairs pairs;
    for (int round = 0; round < KeystrokeRounds; ++round) {
        std::vector<double> inWindow;
        std::vector<double> inBareBox;
        const auto typeInWindow = [&] {
            if (!Focus(*window.txtSource))
                return Fail("the Message box did not take the focus");
            // The first keystroke after the focus comes is not timed.
            QTest::keyClick(window.txtSource, Qt::Key_A);
            ++length;
            Settle();
            for (int key = 0; key < KeystrokesPerRound; ++key) {
                inWindow.push_back(TimeUntilHandled([&] { QTest::keyClick(window.txtSource, Qt::Key_A); }));
                ++length;
            }
            if (window.windowTitle() != LengthCaption(2 * length))
                return Fail("the title does not show the new length after a keystroke");
            return true;
        };
        const auto typeInBareBox = [&] {
            if (!Focus(bareSource))
                return Fail("the bare box did not take the focus");
            QTest::keyClick(&bareSource, Qt::Key_A);
            Settle();
            for (int key = 0; key < KeystrokesPerRound; ++key)
                inBareBox.push_back(TimeUntilHandled([&] { QTest::keyClick(&bareSource, Qt::Key_A); }));
            return true;
        };
        const bool typed = round % 2 == 0 ? typeInWindow() && typeInBareBox() : typeInBareBox() && typeInWindow();
        if (!typed)
            return false;
        for (int key = 0; key < KeystrokesPerRound; ++key)
            pairs.Add(inWindow[key], inBareBox[key]);
    }
    // Part of the difference: the title change that every keystroke in the Message box makes.
    std::vector<double> titleChanges;
    for (int change = 0; change < KeystrokeRounds * KeystrokesPerRound; ++change)
        titleChanges.push_back(TimeUntilHandled([&] { window.setWindowTitle(LengthCaption(2 * ++length)); }));
    std::printf("keystroke: of which a title change alone, setWindowTitle(): %.1f us (median of %zu)\n",
                Median(titleChanges) * 1e6, titleChanges.size());
    pairs.Print("keystroke", "in the Message box", "in a bare box", 1e6, "us");
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool glib = arguments.removeAll(QStringLiteral("--glib")) > 0;
    if (!glib)
        ChooseEventDispatcher();
    QApplication application(argc, argv);

    std::size_t messageLength = DefaultMessageLength;
    if (!arguments.isEmpty()) {
        bool valid = false;
        messageLength = arguments[0].toULongLong(&valid);
        if (!valid || arguments.size() > 1) {
            std::fprintf(stderr, "usage: window_bench [message length] [--glib]\n");
            return 2;
        }
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "window_bench: no temporary folder: %s\n", qPrintable(folder.errorString()));
        return 1;
    }
    const std::filesystem::path scratchFile =
        std::filesystem::path(folder.path().toStdString()) / std::string(ScratchFileName);

    Setup setup;
    setup.message = MixedMessage(messageLength);
    const CodecOutcome outcome = Encrypt(setup.message, KeyPhrase, [](const EncryptProgress&) {}, [] {}, scratchFile);
    if (outcome.failed) {
        std::fprintf(stderr, "window_bench: %s\n", qPrintable(ToQString(outcome.text)));
        return 1;
    }
    setup.encoded = ToQString(outcome.text);
    // Fewer runs where each takes seconds.
    setup.runs = messageLength > 300000 ? 5 : 9;

    frmMain window(scratchFile);
    window.move(0, 0);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window_bench: the window was not exposed (is there a display?)\n");
        return 1;
    }
    if (!QTest::qWaitForWindowActive(&window))
        std::fprintf(stderr, "window_bench: the window did not become active\n");
    WriteBoxText(*window.txtKey, ToQString(KeyPhrase));

    std::printf("event dispatcher: %s\n", QAbstractEventDispatcher::instance()->metaObject()->className());
    std::printf("message: %zu characters, encoded text: %lld characters\n", setup.message.size(),
                static_cast<long long>(setup.encoded.size()));
    std::fflush(stdout);

    if (!MeasureEncrypt(window, setup, scratchFile))
        return 1;
    std::fflush(stdout);
    const auto bareSource = BareBox(*window.txtSource, {600, 0});
    const auto bareOutput = BareBox(*window.txtOutput, {600, 250});
    if (!QTest::qWaitForWindowExposed(bareSource.get()) || !QTest::qWaitForWindowExposed(bareOutput.get())) {
        std::fprintf(stderr, "window_bench: the bare boxes were not exposed\n");
        return 1;
    }
    const bool measured = MeasurePaste(window, *bareSource, setup) && MeasureDecrypt(window, *bareSource, *bareOutput, setup)
        && MeasureCopy(window, *bareOutput, setup) && MeasureKeystroke(window, *bareSource, setup);
    return measured ? 0 : 1;
}
