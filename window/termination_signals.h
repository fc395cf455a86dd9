#pragma once

// The requests to end the program that arrive as signals (SIGTERM from a logout or kill, SIGHUP
// from a closed terminal, SIGINT from Ctrl+C), turned into an event of the event loop.

#include <QObject>

#include <csignal>
#include <iterator>

namespace blankwhisper {

/// While it lives, SIGTERM, SIGHUP and SIGINT emit Received from the event loop instead of
/// ending the process where it stands. A signal that the process was started with ignored
/// (nohup, a background job) stays ignored.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    /// The status the program ends with: 128 plus the number of the first signal received, as
    /// shells give it, or eventLoopStatus when none was received.
    int ExitStatus(int eventLoopStatus) const;

signals:
    /// One or more termination signals have arrived.
    void Received();

private slots:
    void ReadSignals();

private:
    static constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

    int m_readEnd = -1;
    int m_writeEnd = -1;
    int m_firstSignal = 0;
    /// What each of the handled signals did before, given back when this object goes.
    struct sigaction m_previous[std::size(Handled)] = {};
};

} // namespace blankwhisper
