#pragma once

// The samples of one vexa-batch run recorded in the journal of readings
// (--journal), with the input file they came from.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/sample_rows.h"
#include "batch/scan_rows.h"
#include "journal/journal_store.h"

namespace vexa {

class BatchJournal {
public:
    // `input` is the sample file's path, or "-" for standard input.
    BatchJournal(std::unique_ptr<JournalStore> store, const std::string& input);
    // Writes what is still pending, if it can.
    ~BatchJournal();
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    // A sample computed by the four-wavelength method. Throws JournalError.
    void record(const Sample& sample);
    // A spectrum's colour by the CIE sums. Throws JournalError.
    void record(const SpectrumSample& sample);
    // Writes what is pending. Throws JournalError.
    void finish();

private:
    JournalRecord newRecord(const std::string& name, const SampleRowInputs& inputs, const ColourCoordinates& colour);
    void add(JournalRecord record);

    std::unique_ptr<JournalStore> store_;
    std::string file_;
    std::string fileSha256_;
    std::vector<JournalRecord> pending_;
};

// The journal a --journal option names: none when the option is not given,
// the user's own journal when it is given without a path. A damaged journal
// is moved aside and a new one started, and `note` says where the old one
// went. Throws JournalError when it cannot be opened for recording.
std::unique_ptr<BatchJournal> openBatchJournal(const std::optional<std::string>& journal, const std::string& input,
                                               const std::function<void(const std::string&)>& note);

} // namespace vexa
