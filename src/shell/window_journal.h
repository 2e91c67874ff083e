#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "journal/journal_store.h"
#include "samples/sample_inputs.h"

namespace vexa {

class Dialogs;

// Whether the user keeps a journal, remembered from one session to the next.
class JournalPreference {
public:
    virtual ~JournalPreference() = default;
    virtual bool keep() const = 0;
    virtual void setKeep(bool keep) = 0;
};

// The preference in the user's settings file ($XDG_CONFIG_HOME/vexa/vexa.conf).
class SettingsJournalPreference : public JournalPreference {
public:
    SettingsJournalPreference();
    bool keep() const override { return keep_; }
    void setKeep(bool keep) override;

private:
    bool keep_;
};

// The window's side of the journal of readings: each sample Calculate
// enters and each clear, open, save and print is recorded while the user
// keeps a journal. Recording never stands in the way of the work: a record
// that cannot be written is left out, and the user is told once a session
// what failed and that samples are not being recorded.
class WindowJournal {
public:
    // Opens the store; a note it sets is told to the user (a damaged journal
    // moved aside). Throws JournalError.
    using Opener = std::function<std::unique_ptr<JournalStore>(std::string& note)>;

    WindowJournal(Dialogs& dialogs, JournalPreference& preference, Opener open);
    ~WindowJournal();

    // The user's own journal file.
    static Opener userJournal();

    bool keeping() const { return preference_.keep(); }
    void setKeeping(bool keep) { preference_.setKeep(keep); }

    // The store, opened at its first use; null when it cannot be opened, and
    // failure() then says why.
    JournalStore* store();
    const QString& failure() const { return failure_; }

    // Records a sample entered in grid row `record.row`, or an event.
    void record(JournalRecord record);

    // The grid was cleared or replaced: its rows have no records of this session.
    void forgetRows() { rows_.clear(); }

    // The record of a grid row holding this name and these cell texts: the
    // one made when it was calculated in this session, or else the journal's
    // newest with exactly these texts. The L* to b* texts of a selected row
    // show a comma, which is read as the point it replaced.
    std::optional<JournalRecord> recordOfRow(int row, const std::string& name, std::array<std::string, 8> cellTexts);

private:
    void tellOnce(const QString& what);

    Dialogs& dialogs_;
    JournalPreference& preference_;
    Opener open_;
    std::unique_ptr<JournalStore> store_;
    QString failure_;
    bool told_ = false;
    std::map<int, JournalRecord> rows_;
};

// Where a sample entered by File > Import scans came from: the scan file,
// its SHA-256 (empty when it could not be read again) and the scan's place
// in it ("column 3", "block 2", or empty for a file of one spectrum).
struct SampleSource {
    std::string file;
    std::string sha256;
    std::string place;
};

// The record of a sample Calculate entered into grid row `row`: the name as
// typed and as entered, the wine type's caption, the texts typed and the
// numbers read from them, the colour and the row's eight cell texts.
JournalRecord calculatedSampleRecord(const std::string& nameTyped, const std::string& name, const std::string& wine,
                                     const SampleInputTexts& inputs, const SampleReadings& readings,
                                     const ColourCoordinates& colour, const std::array<std::string, 8>& cellTexts,
                                     int row);

// A sample's inputs and the time it was calculated, as lines of a tooltip
// (rich text).
QString journalRowDetails(const JournalRecord& record);

// The record of an event of the window concerning grid rows `firstRow` to
// `lastRow` (none when the last is before the first) and a file or printer.
JournalRecord windowEventRecord(JournalKind kind, const QString& file, int firstRow, int lastRow);

} // namespace vexa
