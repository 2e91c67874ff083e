#pragma once

#include <QObject>

class QSocketNotifier;

namespace vexa {

class TForm1;

// The desktop ending the program: a termination, hang-up or interrupt signal,
// delivered as a Qt signal on the window thread. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

// Wires the end of a session from outside to the main window: on a
// termination signal or the session manager's request to commit data, the
// unsaved results go to the recovery file and nothing is asked; a signal
// then ends the program.
void connectSessionEnd(TForm1& form);

} // namespace vexa
