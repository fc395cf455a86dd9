// One Encrypt of a long message through the real window, set against what the run cannot avoid:
// the codec's own work plus one pass through the window's events for every yield it makes.
// Run it under a display: xvfb-run -a build/bin/window_bench [message length, 100000 by default]

#include "tests/data/mixed_message.h"
#include "codec/encrypt.h"
#include "codec/system_texts.h"
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace blankwhisper;
using Clock = std::chrono::steady_clock;

constexpr std::size_t DefaultMessageLength = 100000;
// Ten characters: the Click leaves the KeyPhrase box as it is.
constexpr std::u16string_view KeyPhrase = u"key phrase";
constexpr int CodecRuns = 3;
constexpr int BareProcessEventsCalls = 200000;

double SecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double>(end - start).count();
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
    std::array<double, CodecRuns> seconds{};
    for (double& run : seconds) {
        const auto start = Clock::now();
        Encrypt(message, KeyPhrase, sink, yield, scratchFile);
        run = SecondsBetween(start, Clock::now());
    }
    std::ranges::sort(seconds);
    return seconds[CodecRuns / 2];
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    std::size_t messageLength = DefaultMessageLength;
    if (arguments.size() > 1) {
        bool valid = false;
        messageLength = arguments[1].toULongLong(&valid);
        if (!valid) {
            std::fprintf(stderr, "usage: window_bench [message length]\n");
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

    const std::u16string message = MixedMessage(messageLength);
    const CodecOutcome outcome = Encrypt(message, KeyPhrase, [](const EncryptProgress&) {}, [] {}, scratchFile);
    if (outcome.failed) {
        std::fprintf(stderr, "window_bench: %s\n", qPrintable(ToQString(outcome.text)));
        return 1;
    }
    const std::u16string& expected = outcome.text;
    const std::uint64_t yields = CountYields(message, scratchFile);
    const double codec = CodecSeconds(message, scratchFile);

    frmMain window(scratchFile);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window_bench: the window was not exposed (is there a display?)\n");
        return 1;
    }
    if (!QTest::qWaitForWindowActive(&window))
        std::fprintf(stderr, "window_bench: the window did not become active\n");
    WriteBoxText(*window.txtKey, ToQString(KeyPhrase));
    WriteBoxText(*window.txtSource, ToQString(message));

    // Measured on both sides of the run, so that a machine that speeds up or slows down during
    // the run weighs on both sides of the ratio alike.
    const double bareBefore = BareProcessEventsSeconds();
    const WindowRun run = EncryptThroughWindow(window);
    const double bareAfter = BareProcessEventsSeconds();
    const double bareProcessEvents = (bareBefore + bareAfter) / 2;
    if (!run.finished) {
        std::fprintf(stderr, "window_bench: no Finished title within the Click\n");
        return 1;
    }
    if (ReadBoxText(*window.txtOutput) != ToQString(expected) || !window.txtOutput->isVisible()) {
        std::fprintf(stderr, "window_bench: the Output box does not show the codec's text\n");
        return 1;
    }

    const double unavoidable = codec + static_cast<double>(yields) * bareProcessEvents;
    std::printf("message: %zu characters, encoded text: %zu characters\n", message.size(), expected.size());
    std::printf("click up to the Finished title: %.3f s\n", run.toFinished);
    std::printf("placing the result in the Output box: %.3f s\n", run.placing);
    std::printf("codec alone, no-op sink and yield (median of %d): %.3f s\n", CodecRuns, codec);
    std::printf("yields: %llu\n", static_cast<unsigned long long>(yields));
    std::printf("bare processEvents() on the idle window (average of %d calls before and after): %.3f us"
                " (%.3f before, %.3f after)\n",
                BareProcessEventsCalls, bareProcessEvents * 1e6, bareBefore * 1e6, bareAfter * 1e6);
    std::printf("codec + yields x bare processEvents(): %.3f s\n", unavoidable);
    std::printf("ratio: %.3f\n", run.toFinished / unavoidable);
    return 0;
}
