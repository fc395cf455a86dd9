#include "display_check.h"

#include "codec/system_texts.h"
#include "codec/text_template.h"
#include "window/qt_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <optional>

namespace blankwhisper {
namespace {

/// The value of one of Qt's own options (-platform, -display, also with two dashes); the last
/// one given counts, as for Qt.
QByteArray OptionValue(int argc, const char* const* argv, QByteArrayView option)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArrayView argument(argv[i]);
        if (argument.startsWith("--"))
            argument = argument.sliced(1);
        if (argument == option)
            value = argv[++i];
    }
    return value;
}

/// The display servers that a platform list can open the window on.
struct Servers {
    bool x = false;
    bool wayland = false;
};

/// For Qt's platform list ("wayland;xcb", each with options after ':'); none when one of the
/// platforms needs no display server.
std::optional<Servers> ServersFor(const QByteArray& platforms)
{
    // Qt's own choice: xcb, and Wayland too where WAYLAND_DISPLAY is set.
    if (platforms.isEmpty())
        return Servers{true, true};
    Servers servers;
    for (const QByteArray& platform : platforms.split(';')) {
        const QByteArray name = platform.split(':').constFirst();
        if (name == "xcb")
            servers.x = true;
        else if (name.startsWith("wayland"))
            servers.wayland = true;
        else
            return std::nullopt;
    }
    return servers;
}

/// Connects as Qt's xcb platform does, with the same name and authorisation, and hangs up.
/// libxcb writes a server's refusal straight to stderr, which the one line would then follow, so
/// stderr points to /dev/null meanwhile.
bool XServerAnswers(const QByteArray& display)
{
    const int savedStderr = ::dup(STDERR_FILENO);
    if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    xcb_connection_t* const connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    return answers;
}

/// A Wayland display is a socket: the path WAYLAND_DISPLAY gives, or its name in the runtime
/// folder.
bool CompositorAnswers(const QByteArray& display)
{
    const QByteArray path = display.startsWith('/') ? display : qgetenv("XDG_RUNTIME_DIR") + '/' + display;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

} // namespace

QString MissingDisplay(int argc, const char* const* argv)
{
    QByteArray platforms = OptionValue(argc, argv, "-platform");
    if (platforms.isEmpty())
        platforms = qgetenv("QT_QPA_PLATFORM");
    const std::optional<Servers> servers = ServersFor(platforms);
    if (!servers)
        return {};

    // Where the line says the program looked: DISPLAY=:0, -display :1, WAYLAND_DISPLAY=wayland-0.
    QStringList unanswered;
    if (servers->x) {
        QByteArray display = OptionValue(argc, argv, "-display");
        QString place = QStringLiteral("-display ");
        if (display.isEmpty()) {
            display = qgetenv("DISPLAY");
            place = QStringLiteral("DISPLAY=");
        }
        if (!display.isEmpty()) {
            if (XServerAnswers(display))
                return {};
            unanswered += place + QString::fromLocal8Bit(display);
        }
    }
    if (const QByteArray display = qgetenv("WAYLAND_DISPLAY"); servers->wayland && !display.isEmpty()) {
        if (CompositorAnswers(display))
            return {};
        unanswered += QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(display);
    }

    if (unanswered.size() == 2)
        return ToQString(FillTemplate(texts::DisplaysUnreachableText,
                                      {{u"display", ToU16View(unanswered[0])}, {u"other", ToU16View(unanswered[1])}}));
    if (unanswered.size() == 1)
        return ToQString(FillTemplate(texts::DisplayUnreachableText, {{u"display", ToU16View(unanswered[0])}}));
    if (servers->x && servers->wayland)
        return ToQString(texts::NoDisplaySetText);
    return ToQString(
        FillTemplate(texts::DisplayNotSetText, {{u"variable", servers->x ? u"DISPLAY" : u"WAYLAND_DISPLAY"}}));
}

} // namespace blankwhisper
