#include "termination_signals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace blankwhisper {
namespace {

/// The write end of the socket pair, for the handler; set before any handler is installed.
int g_writeEnd = -1;

/// Only async-signal-safe work here: the signal's number goes to the event loop as one byte.
/// The write end never blocks, so a burst of signals that fills the socket loses only repeats.
void OnSignal(int number)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const auto written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    // Without the pair the signals keep their default action: they still end the program.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    g_writeEnd = m_writeEnd;
    auto* notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadSignals);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Calls that a signal interrupts start again, so the rest of the program never sees EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i) {
        ::sigaction(Handled[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN)
            ::sigaction(Handled[i], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (m_writeEnd < 0)
        return;
    // The handlers go before the socket: none may write to a closed or reused descriptor.
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &m_previous[i], nullptr);
    g_writeEnd = -1;
    ::close(m_writeEnd);
    ::close(m_readEnd);
}

int TerminationSignals::ExitStatus(int eventLoopStatus) const
{
    return m_firstSignal != 0 ? 128 + m_firstSignal : eventLoopStatus;
}

void TerminationSignals::ReadSignals()
{
    unsigned char numbers[64];
    bool received = false;
    ssize_t size = 0;
    while ((size = ::read(m_readEnd, numbers, sizeof numbers)) > 0) {
        if (m_firstSignal == 0)
            m_firstSignal = numbers[0];
        received = true;
    }
    // Signals that arrive together close the window once.
    if (received)
        emit Received();
}

} // namespace blankwhisper
