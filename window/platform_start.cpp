#include "platform_start.h"

#include "codec/system_texts.h"
#include "codec/text_template.h"
#include "window/qt_text.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>

namespace blankwhisper {
namespace {

// Qt's own words, as Qt 6.4 and its xcb and Wayland plugins write them. Should a later Qt word
// its fatal end otherwise, that end comes through as Qt wrote it; should it word a plugin's
// failure otherwise, the line names the plugin instead of the display.
constexpr QLatin1StringView NoPlatformFatal("no Qt platform plugin could be initialized");
constexpr QLatin1StringView PlatformNotLoaded("Could not load the Qt platform plugin \"");
constexpr QLatin1StringView PlatformNotFound("Could not find the Qt platform plugin \"");
constexpr QLatin1StringView XNotConnected("could not connect to display ");
constexpr QLatin1StringView WaylandNotConnected("Failed to create wl_display");

/// One platform's reason; unset when it is only that a display variable is not set.
struct Reason {
    QString text;
    bool unset = false;
};

struct Watch {
    // As they were before Qt started: libwayland clears WAYLAND_SOCKET once it has taken it.
    QString display;
    QString waylandDisplay;
    QString waylandSocket;
    // A plugin's own word that it could not connect, until Qt names the plugin that failed.
    std::optional<Reason> connection;
    QList<Reason> reasons;
    // Where stderr went before, and what was written to it since.
    int stderrBefore = -1;
    int held = -1;
};

std::mutex watchMutex;
std::optional<Watch> watch;
// Kept after PlatformStarted for a message that another thread began to pass meanwhile.
QtMessageHandler previousHandler = nullptr;

QString Filled(std::u16string_view form, std::u16string_view hole, const QString& value)
{
    return ToQString(FillTemplate(form, {{hole, ToU16View(value)}}));
}

Reason NotSet(const QString& variable)
{
    return {Filled(texts::DisplayNotSetReason, u"variable", variable), true};
}

Reason XReason(const QString& display)
{
    if (display.isEmpty())
        return NotSet(QStringLiteral("DISPLAY"));
    return {Filled(texts::XDisplayUnreachableReason, u"display", display)};
}

Reason WaylandReason(const Watch& state)
{
    if (!state.waylandSocket.isEmpty())
        return {Filled(texts::WaylandSocketUnusableReason, u"socket", state.waylandSocket)};
    if (!state.waylandDisplay.isEmpty())
        return {Filled(texts::WaylandDisplayUnreachableReason, u"display", state.waylandDisplay)};
    return NotSet(QStringLiteral("WAYLAND_DISPLAY"));
}

/// The plugin's name in Qt's message that begins with prefix, up to the closing quote before
/// " in " and the plugin folder.
std::optional<QString> PluginName(const QString& message, QLatin1StringView prefix)
{
    if (!message.startsWith(prefix))
        return std::nullopt;
    const qsizetype end = message.indexOf(QLatin1StringView("\" in \""), prefix.size());
    return message.sliced(prefix.size(), (end < 0 ? message.size() : end) - prefix.size());
}

void Add(Watch& state, Reason reason)
{
    for (const Reason& known : state.reasons)
        if (known.text == reason.text)
            return;
    state.reasons.append(std::move(reason));
}

void Note(Watch& state, const char* category, const QString& message)
{
    const QLatin1StringView from(category ? category : "");
    if (from == QLatin1StringView("qt.qpa.xcb") && message.startsWith(XNotConnected)) {
        state.connection = XReason(message.sliced(XNotConnected.size()));
    } else if (message.startsWith(WaylandNotConnected)) {
        state.connection = WaylandReason(state);
    } else if (from == QLatin1StringView("qt.qpa.plugin")) {
        if (const std::optional<QString> name = PluginName(message, PlatformNotLoaded)) {
            Add(state, state.connection.value_or(
                           Reason{Filled(texts::PlatformFailedReason, u"platform", *name)}));
            state.connection.reset();
        } else if (const std::optional<QString> missing = PluginName(message, PlatformNotFound)) {
            Add(state, {Filled(texts::PlatformMissingReason, u"platform", *missing)});
        }
    }
}

QString Line(Watch& state)
{
    if (state.connection)
        Add(state, *state.connection);
    if (state.reasons.isEmpty())
        return ToQString(FillTemplate(texts::CannotOpenDisplayText, {{u"reasons", texts::NoPlatformStartedReason}}));
    bool onlyUnset = true;
    QStringList reasons;
    for (const Reason& reason : state.reasons) {
        onlyUnset = onlyUnset && reason.unset;
        reasons += reason.text;
    }
    if (onlyUnset && state.display.isEmpty() && state.waylandDisplay.isEmpty() && state.waylandSocket.isEmpty())
        return ToQString(texts::NoDisplaySetText);
    return Filled(texts::CannotOpenDisplayText, u"reasons", reasons.join(ToQString(texts::ReasonSeparator)));
}

/// The text with every character that would break the line or steer a terminal (a line break,
/// ESC, a Unicode line separator) written as an escape, and a backslash doubled so that an escape
/// reads as one.
QString OneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (c == u'\\')
            line += QLatin1StringView("\\\\");
        else if (c == u'\n')
            line += QLatin1StringView("\\n");
        else if (c == u'\r')
            line += QLatin1StringView("\\r");
        else if (c == u'\t')
            line += QLatin1StringView("\\t");
        else if (category == QChar::Other_Control && c.unicode() < 0x100)
            line += QStringLiteral("\\x%1").arg(uint{c.unicode()}, 2, 16, QLatin1Char('0'));
        else if (category == QChar::Other_Control || category == QChar::Separator_Line ||
                 category == QChar::Separator_Paragraph)
            line += QStringLiteral("\\u%1").arg(uint{c.unicode()}, 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

/// stderr goes to a file in memory; without a descriptor to spare it stays where it is.
void HoldStderr(Watch& state)
{
    state.stderrBefore = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (state.stderrBefore < 0)
        return;
    state.held = ::memfd_create("blankwhisper-stderr", MFD_CLOEXEC);
    if (state.held < 0 || ::dup2(state.held, STDERR_FILENO) < 0) {
        if (state.held >= 0)
            ::close(state.held);
        ::close(state.stderrBefore);
        state.stderrBefore = state.held = -1;
    }
}

/// stderr back where it was, with what was held written to it when `pass`.
void ReleaseStderr(Watch& state, bool pass)
{
    if (state.stderrBefore < 0)
        return;
    ::dup2(state.stderrBefore, STDERR_FILENO);
    ::close(state.stderrBefore);
    if (pass) {
        char buffer[16384];
        for (off_t offset = 0;;) {
            const ssize_t got = ::pread(state.held, buffer, sizeof buffer, offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
            offset += got;
        }
    }
    ::close(state.held);
    state.stderrBefore = state.held = -1;
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(watchMutex);
        previous = previousHandler;
        if (watch && type == QtFatalMsg && message.contains(NoPlatformFatal)) {
            const QByteArray line = OneLine(Line(*watch)).toLocal8Bit() + '\n';
            ReleaseStderr(*watch, false);
            WriteAll(STDERR_FILENO, line.constData(), static_cast<std::size_t>(line.size()));
            // Qt is inside the application object's constructor: exit() would run the destructors
            // of a half-made Qt, and Qt's own abort() would leave a core dump for a missing display.
            // _exit() leaves stdio's buffers unwritten, so they are flushed first.
            std::fflush(nullptr);
            ::_exit(1);
        }
        if (watch && type == QtFatalMsg) {
            // Any other fatal end is Qt's own, to be read where stderr went, after all held.
            ReleaseStderr(*watch, true);
        } else if (watch) {
            Note(*watch, context.category, message);
        }
    }
    previous(type, context, message);
}

} // namespace

void WatchPlatformStart()
{
    const std::lock_guard lock(watchMutex);
    watch.emplace();
    watch->display = qEnvironmentVariable("DISPLAY");
    watch->waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    watch->waylandSocket = qEnvironmentVariable("WAYLAND_SOCKET");
    HoldStderr(*watch);
    previousHandler = qInstallMessageHandler(OnMessage);
}

void PlatformStarted()
{
    const std::lock_guard lock(watchMutex);
    qInstallMessageHandler(previousHandler);
    ReleaseStderr(*watch, true);
    watch.reset();
}

} // namespace blankwhisper
