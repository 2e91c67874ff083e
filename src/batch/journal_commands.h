#pragma once

// vexa-batch journal verify and journal export: the journal of readings
// checked, and its samples written out as CSV.

#include <optional>
#include <ostream>
#include <string>

#include "batch/commands.h"

namespace vexa {

// Exit status of journal verify when a record does not match.
inline constexpr int kExitJournalTampered = 1;

// Checks the chain of the journal at `journal` (the user's own when empty):
// "N records intact" and 0, or the first record that does not match and 1,
// on `out`; 2 when the journal cannot be read.
int runJournalVerify(const std::string& journal, std::ostream& out, std::ostream& errors);

struct JournalExportOptions {
    std::string journal; // the user's own when empty
    std::string from;    // YYYY-MM-DD, both included; empty for no limit
    std::string to;
    std::string name;   // part of the name; empty for any
    std::string output; // CSV; standard output when empty or "-"
    CsvDelimiterOption delimiter;
};

// Writes the journal's samples, oldest first, as CSV.
int runJournalExport(const JournalExportOptions& options, std::ostream& standardOutput, std::ostream& errors);

} // namespace vexa
