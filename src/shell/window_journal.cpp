#include "shell/window_journal.h"

#include <QSettings>

#include "colour/method_version.h"
#include "journal/sha256.h"
#include "journal/sqlite_journal.h"
#include "shell/dialogs.h"

namespace vexa {

namespace {

const QString kKeepKey = QStringLiteral("journal/keep");

std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vexa"),
                                       QStringLiteral("vexa"));
}

} // namespace

SettingsJournalPreference::SettingsJournalPreference() : keep_(userSettings()->value(kKeepKey, true).toBool())
{
}

void SettingsJournalPreference::setKeep(bool keep)
{
    keep_ = keep;
    const auto settings = userSettings();
    settings->setValue(kKeepKey, keep);
    settings->sync();
}

WindowJournal::WindowJournal(Dialogs& dialogs, JournalPreference& preference, Opener open)
    : dialogs_(dialogs), preference_(preference), open_(std::move(open))
{
}

WindowJournal::~WindowJournal() = default;

WindowJournal::Opener WindowJournal::userJournal()
{
    return [](std::string& note) -> std::unique_ptr<JournalStore> {
        const auto path = defaultJournalPath();
        auto journal = std::make_unique<SqliteJournal>(path, SqliteJournal::Mode::Record);
        if (!journal->movedAside().empty())
            note = "The journal of readings " + path.string() + " was damaged. It has been moved to "
                   + journal->movedAside().string() + " and a new journal started.";
        return journal;
    };
}

JournalStore* WindowJournal::store()
{
    if (store_)
        return store_.get();
    try {
        std::string note;
        store_ = open_(note);
        failure_.clear();
        if (!note.empty())
            dialogs_.showMessage(QString::fromStdString(note));
    } catch (const std::exception& e) {
        failure_ = QString::fromUtf8(e.what());
    }
    return store_.get();
}

void WindowJournal::tellOnce(const QString& what)
{
    if (told_)
        return;
    told_ = true;
    dialogs_.showMessage(QStringLiteral("The journal of readings cannot be written: %1.\n"
                                        "Samples are not being recorded; the results grid works as before.")
                             .arg(what));
}

void WindowJournal::record(JournalRecord record)
{
    if (record.kind == JournalKind::Sample)
        rows_[record.row] = record;
    if (!keeping())
        return;
    JournalStore* journal = store();
    if (!journal) {
        tellOnce(failure_);
        return;
    }
    try {
        journal->append(record);
        if (record.kind == JournalKind::Sample)
            rows_[record.row] = record;
    } catch (const std::exception& e) {
        tellOnce(QString::fromUtf8(e.what()));
    }
}

std::optional<JournalRecord> WindowJournal::recordOfRow(int row, const std::string& name,
                                                        std::array<std::string, 8> cellTexts)
{
    for (std::size_t i = 3; i < cellTexts.size(); ++i) // L* to b*
        if (const auto comma = cellTexts[i].find(','); comma != std::string::npos)
            cellTexts[i][comma] = '.';
    if (const auto found = rows_.find(row);
        found != rows_.end() && found->second.name == name && found->second.cellTexts == cellTexts)
        return found->second;
    // Without a journal kept, none is made just to look into it.
    JournalStore* journal = store_ || keeping() ? store() : nullptr;
    if (!journal)
        return std::nullopt;
    try {
        return journal->findSample(name, cellTexts);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

JournalRecord calculatedSampleRecord(const std::string& nameTyped, const std::string& name, const std::string& wine,
                                     const SampleInputTexts& inputs, const SampleReadings& readings,
                                     const ColourCoordinates& colour, const std::array<std::string, 8>& cellTexts,
                                     int row)
{
    JournalRecord record = newJournalRecord(JournalKind::Sample, JournalSource::Window);
    record.method = JournalMethod::Quick;
    record.methodVersion = kQuickMethodVersion;
    record.nameTyped = nameTyped;
    record.name = name;
    record.wine = wine;
    record.pathlengthText = inputs[static_cast<int>(SampleField::Pathlength)];
    record.pathlength = readings.pathlength;
    for (int i = 0; i < 4; ++i)
        record.absorbanceTexts[i] = inputs[static_cast<int>(SampleField::A450) + i];
    record.absorbances = readings.absorbances;
    record.colour = colour;
    record.cellTexts = cellTexts;
    record.row = row;
    return record;
}

QString journalRowDetails(const JournalRecord& record)
{
    const auto text = [](const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); };
    QString time = QString::fromStdString(record.time.substr(0, 19));
    if (time.size() > 10)
        time[10] = QLatin1Char(' ');
    return text(record.wine) + QStringLiteral(" \u00B7 ") + text(record.pathlengthText)
           + QStringLiteral(" mm \u00B7 A ") + text(record.absorbanceTexts[0]) + QStringLiteral(" / ")
           + text(record.absorbanceTexts[1]) + QStringLiteral(" / ") + text(record.absorbanceTexts[2])
           + QStringLiteral(" / ") + text(record.absorbanceTexts[3]) + QStringLiteral("<br>calculated ") + time
           + (record.source == JournalSource::Batch ? QStringLiteral(" by vexa-batch") : QString());
}

JournalRecord windowEventRecord(JournalKind kind, const QString& file, int firstRow, int lastRow)
{
    JournalRecord record = newJournalRecord(kind, JournalSource::Window);
    record.file = file.toStdString();
    record.rows = rowRange(firstRow, lastRow);
    if (kind == JournalKind::Open || kind == JournalKind::Save) {
        try {
            record.fileSha256 = fileSha256(record.file);
        } catch (const std::exception&) {
            // The command itself reports a file it cannot read.
        }
    }
    return record;
}

} // namespace vexa
