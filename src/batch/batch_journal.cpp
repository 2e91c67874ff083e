#include "batch/batch_journal.h"

#include <filesystem>

#include "colour/method_version.h"
#include "journal/sha256.h"
#include "journal/sqlite_journal.h"
#include "samples/result_columns.h"

namespace vexa {

namespace {

// Records go to the journal this many to a transaction: a large file is
// recorded quickly, and a window recording at the same time waits little.
constexpr std::size_t kRecordsPerTransaction = 500;

} // namespace

BatchJournal::BatchJournal(std::unique_ptr<JournalStore> store, const std::string& input) : store_(std::move(store))
{
    if (input == "-") {
        file_ = "standard input";
        return;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(input, error);
    file_ = error ? input : absolute.lexically_normal().string();
    try {
        fileSha256_ = fileSha256(input);
    } catch (const std::exception&) {
        // The input is read and its faults reported by the command itself.
    }
}

BatchJournal::~BatchJournal()
{
    try {
        finish();
    } catch (const std::exception&) {
        // The command has failed already; its own error is the one reported.
    }
}

JournalRecord BatchJournal::newRecord(const std::string& name, const SampleRowInputs& inputs,
                                      const ColourCoordinates& colour)
{
    JournalRecord record = newJournalRecord(JournalKind::Sample, JournalSource::Batch);
    record.nameTyped = name;
    record.name = name;
    record.wine = inputs.wine;
    record.pathlengthText = inputs.pathlengthText;
    record.pathlength = inputs.pathlength;
    record.absorbanceTexts = inputs.absorbanceTexts;
    record.absorbances = inputs.absorbances;
    record.colour = colour;
    const auto cells = resultCellTexts(colour, U'.');
    std::copy(cells.begin(), cells.end(), record.cellTexts.begin());
    record.row = static_cast<std::int32_t>(inputs.line);
    record.file = file_;
    record.fileSha256 = fileSha256_;
    return record;
}

void BatchJournal::record(const Sample& sample)
{
    JournalRecord record = newRecord(sample.name, sample.inputs, sample.colour);
    record.method = JournalMethod::Quick;
    record.methodVersion = kQuickMethodVersion;
    add(std::move(record));
}

void BatchJournal::record(const SpectrumSample& sample)
{
    JournalRecord record = newRecord(sample.name, sample.inputs, sample.reference);
    record.method = JournalMethod::Reference;
    record.methodVersion = kReferenceMethodVersion;
    add(std::move(record));
}

void BatchJournal::add(JournalRecord record)
{
    pending_.push_back(std::move(record));
    if (pending_.size() >= kRecordsPerTransaction)
        finish();
}

void BatchJournal::finish()
{
    if (pending_.empty())
        return;
    std::vector<JournalRecord> records = std::move(pending_);
    pending_.clear();
    store_->append(records);
}

std::unique_ptr<BatchJournal> openBatchJournal(const std::optional<std::string>& journal, const std::string& input,
                                               const std::function<void(const std::string&)>& note)
{
    if (!journal)
        return nullptr;
    const bool own = journal->empty();
    const std::filesystem::path path = own ? defaultJournalPath() : std::filesystem::path(*journal);
    auto store = std::make_unique<SqliteJournal>(path, SqliteJournal::Mode::Record,
                                                 own ? SqliteJournal::Folder::Private : SqliteJournal::Folder::AsGiven);
    if (!store->movedAside().empty() && note)
        note("the journal " + path.string() + " was damaged; it has been moved to " + store->movedAside().string()
             + " and a new one started");
    return std::make_unique<BatchJournal>(std::move(store), input);
}

} // namespace vexa
