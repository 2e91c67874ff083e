#include "shell/recovery_offer.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "recovery/recovery_store.h"
#include "shell/command_boundary.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/unsaved_results.h"

namespace vexa {

namespace {

// Names in a box are listed up to this many, then counted.
constexpr qsizetype kNamesListed = 5;

QString pathText(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

// "a, b and c"; past kNamesListed, "a, b, c, d, e and 7 more".
QString nameList(const QStringList& names)
{
    if (names.size() == 1)
        return names.first();
    if (names.size() <= kNamesListed)
        return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
    return names.first(kNamesListed).join(QStringLiteral(", "))
           + QStringLiteral(" and %1 more").arg(names.size() - kNamesListed);
}

QString recoveryQuestion(std::size_t sessions, const ResultsTable& newest)
{
    if (sessions > 1)
        return QStringLiteral("VEXA did not close normally. Recover the samples of %1 earlier sessions?").arg(sessions);
    const std::int32_t samples = newest.rowCount() - 1;
    if (samples == 1)
        return QStringLiteral("VEXA did not close normally. Recover the sample of the last session?");
    return QStringLiteral("VEXA did not close normally. Recover the %1 samples of the last session?").arg(samples);
}

void removeQuietly(const LeftRecovery& file)
{
    try {
        file.remove();
    } catch (const std::exception& e) {
        qWarning("VEXA: the recovery file %s cannot be removed: %s", file.file().c_str(), e.what());
    }
}

// Sets a file that cannot be read aside and returns where it is now.
std::filesystem::path setAside(const LeftRecovery& file, const char* reason)
{
    std::filesystem::path where = file.file();
    try {
        where = file.setAside();
    } catch (const std::exception& e) {
        qWarning("VEXA: the recovery file %s cannot be set aside: %s", file.file().c_str(), e.what());
    }
    qWarning("VEXA: the recovery file %s cannot be read (%s); it is kept as %s", file.file().c_str(), reason,
             where.c_str());
    return where;
}

QString damagedText(const std::vector<std::filesystem::path>& damaged, const QString& firstReason)
{
    if (damaged.size() == 1)
        return QStringLiteral("The recovery file of an earlier session cannot be read (%1) and was not loaded. "
                              "It is kept as %2.")
            .arg(firstReason, pathText(damaged.front()));
    QStringList names;
    for (const std::filesystem::path& file : damaged)
        names << pathText(file.filename());
    return QStringLiteral("The recovery files of %1 earlier sessions cannot be read and were not loaded. "
                          "They are kept in %2 as %3.")
        .arg(damaged.size())
        .arg(pathText(damaged.front().parent_path()), nameList(names));
}

QString keptText(const std::vector<std::filesystem::path>& kept)
{
    if (kept.size() == 1)
        return QStringLiteral("The samples of the other session are kept as %1. File > Open opens it.")
            .arg(pathText(kept.front()));
    QStringList names;
    for (const std::filesystem::path& file : kept)
        names << pathText(file.filename());
    return QStringLiteral("The samples of the other %1 sessions are kept in %2 as %3. File > Open opens them.")
        .arg(kept.size())
        .arg(pathText(kept.front().parent_path()), nameList(names));
}

} // namespace

void offerRecovery(TForm1& form, Dialogs& dialogs, const RecoveryStore& store)
{
    const LeftRecoveries left = store.findLeft();
    // The files that hold samples, newest first, and the newest one's table.
    std::vector<const LeftRecovery*> sessions;
    std::optional<ResultsTable> newest;
    std::vector<std::filesystem::path> damaged;
    QString firstReason;
    for (const LeftRecovery& file : left.files()) {
        try {
            ResultsTable table = file.read();
            if (table.rowCount() < 2) {
                removeQuietly(file); // it holds no sample
                continue;
            }
            if (!newest)
                newest = std::move(table);
            sessions.push_back(&file);
        } catch (const std::exception& e) {
            if (damaged.empty())
                firstReason = QString::fromUtf8(e.what());
            damaged.push_back(setAside(file, e.what()));
        }
    }

    UnsavedResults& unsaved = form.unsavedResults();
    if (!damaged.empty())
        dialogs.showMessage(damagedText(damaged, firstReason));
    if (sessions.empty() || unsaved.sessionEnding())
        return;
    const bool recover = dialogs.askYesNo(recoveryQuestion(sessions.size(), *newest));
    // Ended while the question was open, the box answers for nobody: the
    // files stay for the next start.
    if (unsaved.sessionEnding())
        return;
    if (!recover) {
        for (const LeftRecovery* file : sessions)
            removeQuietly(*file);
        return;
    }

    const bool shown = runCommand(dialogs, [&] {
        form.showResultsTable(*newest, QStringLiteral("(recovered)"));
        unsaved.changed();
    });
    if (!shown)
        return;
    // The left file goes only once this session's own holds its samples: a
    // crash in between must not lose them.
    if (unsaved.syncRecovery())
        removeQuietly(*sessions.front());

    std::vector<std::filesystem::path> kept;
    for (auto file = sessions.begin() + 1; file != sessions.end(); ++file) {
        try {
            kept.push_back((*file)->keepAsResultsFile());
        } catch (const std::exception& e) {
            qWarning("VEXA: the samples of %s cannot be kept as a results file: %s", (*file)->file().c_str(), e.what());
        }
    }
    if (!kept.empty())
        dialogs.showMessage(keptText(kept));
}

} // namespace vexa
