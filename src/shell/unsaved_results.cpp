#include "shell/unsaved_results.h"

#include <QtGlobal>
#include <exception>

#include "recovery/recovery_store.h"
#include "shell/dialogs.h"

namespace vexa {

namespace {

// Often enough that little is lost to a crash, rarely enough that a burst of
// samples and edits costs one write.
constexpr int kRecoveryDelayMs = 1000;

} // namespace

UnsavedResults::UnsavedResults(Dialogs& dialogs, std::function<std::int32_t()> numFila,
                               std::function<ResultsTable()> table, std::function<bool()> save, QObject* parent)
    : QObject(parent), dialogs_(dialogs), numFila_(std::move(numFila)), table_(std::move(table)), save_(std::move(save))
{
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(kRecoveryDelayMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, &UnsavedResults::syncRecovery);
}

UnsavedResults::~UnsavedResults()
{
    finish();
}

bool UnsavedResults::hasUnsaved() const
{
    return changed_ && numFila_() > 1;
}

void UnsavedResults::changed()
{
    changed_ = true;
    // Not restarted by further changes: a long burst is still written.
    if (recovery_ && !recoveryTimer_.isActive())
        recoveryTimer_.start();
}

void UnsavedResults::saved()
{
    changed_ = false;
    if (recovery_ && !recoveryTimer_.isActive())
        recoveryTimer_.start();
}

QString UnsavedResults::questionText(Discarding what)
{
    const char* before = "";
    switch (what) {
    case Discarding::Quit:
        before = "quitting";
        break;
    case Discarding::Clear:
        before = "clearing the grid";
        break;
    case Discarding::Open:
        before = "opening another file";
        break;
    }
    return QStringLiteral("The results have not been saved. Save them before %1?").arg(QLatin1String(before));
}

bool UnsavedResults::mayDiscard(Discarding what)
{
    if (beforeAsking_ && agreed_ == 0 && !sessionEnding_)
        beforeAsking_();
    if (!hasUnsaved() || agreed_ > 0 || sessionEnding_)
        return true;
    switch (dialogs_.askToSave(questionText(what))) {
    case SaveAnswer::Save:
        return save_() && !hasUnsaved();
    case SaveAnswer::Discard:
        // Given up at the end: the end of the program removes the recovery
        // file instead of keeping them for the next start.
        if (what == Discarding::Quit)
            changed_ = false;
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void UnsavedResults::setRecoveryStore(RecoveryStore* store)
{
    recovery_ = store;
    if (recovery_)
        recoveryTimer_.start();
}

bool UnsavedResults::syncRecovery()
{
    recoveryTimer_.stop();
    if (!recovery_)
        return false;
    // The recovery file is a safety net: a failure to keep it must not stop
    // the command that changed the grid.
    try {
        if (hasUnsaved())
            recovery_->write(table_());
        else
            recovery_->remove();
        return true;
    } catch (const std::exception& e) {
        qWarning("VEXA: the recovery file could not be kept: %s", e.what());
        return false;
    }
}

void UnsavedResults::finish()
{
    if (recovery_) {
        syncRecovery();
        recovery_ = nullptr;
    }
}

void UnsavedResults::endSession()
{
    sessionEnding_ = true;
    syncRecovery();
}

} // namespace vexa
