#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "resultsfile/results_file.h"

namespace vexa {

class Dialogs;
class RecoveryStore;

// Whether the results grid holds results that would be lost: samples, of
// which one was added or a cell edited since the grid was last saved, opened
// or cleared. Commands that would discard the grid ask here first.
//
// With a recovery store, the grid is also kept on disk while it holds
// unsaved results: every change is written to the session's recovery file a
// moment later (a burst of changes gives one write), and the file is removed
// once nothing unsaved is left.
class UnsavedResults : public QObject {
    Q_OBJECT

public:
    // What a command is about to do to the grid; it ends the question.
    enum class Discarding { Quit, Clear, Open };

    // `numFila` and `table` read the grid; `save` runs the save command and
    // returns whether it saved (false when its dialog was cancelled; a failed
    // save throws).
    UnsavedResults(Dialogs& dialogs, std::function<std::int32_t()> numFila, std::function<ResultsTable()> table,
                   std::function<bool()> save, QObject* parent = nullptr);
    ~UnsavedResults() override;

    bool hasUnsaved() const;

    // Run before asking, so that a cell still being edited counts.
    void setBeforeAsking(std::function<void()> hook) { beforeAsking_ = std::move(hook); }

    // A sample was added or a cell edited.
    void changed();
    // The grid was saved, or now holds an opened file or nothing.
    void saved();

    // Asks before the grid is discarded, when it holds unsaved results:
    // Save runs the save command and goes on only once it has saved; Discard
    // goes on; Cancel does not. Returns whether the command may go on. Asks
    // nothing while the session is ending or inside a command that has asked
    // already (see Agreed).
    bool mayDiscard(Discarding what);

    // While it lives, mayDiscard agrees without asking: a command that asked
    // once and discards the grid in several steps.
    class Agreed {
    public:
        explicit Agreed(UnsavedResults& unsaved) : unsaved_(unsaved) { ++unsaved_.agreed_; }
        ~Agreed() { --unsaved_.agreed_; }
        Agreed(const Agreed&) = delete;
        Agreed& operator=(const Agreed&) = delete;

    private:
        UnsavedResults& unsaved_;
    };

    // Keeps the grid in the store's recovery file from now on.
    void setRecoveryStore(RecoveryStore* store);
    // How long after a change the recovery file is written.
    void setRecoveryDelay(int milliseconds) { recoveryTimer_.setInterval(milliseconds); }

    // The program ends: unsaved results stay in the recovery file, written
    // now, for the next start to offer; otherwise the file is removed.
    void finish();
    // The desktop ends the session (logout, a termination signal): nothing is
    // asked from now on, and the recovery file is brought up to date at once.
    void endSession();
    bool sessionEnding() const { return sessionEnding_; }
    // Brings the recovery file up to date at once: it holds the grid's
    // unsaved results, or is removed when there are none. Returns whether it
    // now does (false without a store, or when the file could not be kept).
    bool syncRecovery();

    // The question's text for a command.
    static QString questionText(Discarding what);

private:
    Dialogs& dialogs_;
    std::function<std::int32_t()> numFila_;
    std::function<ResultsTable()> table_;
    std::function<bool()> save_;
    std::function<void()> beforeAsking_;
    bool changed_ = false;
    int agreed_ = 0;
    bool sessionEnding_ = false;
    RecoveryStore* recovery_ = nullptr;
    QTimer recoveryTimer_;
};

} // namespace vexa
