#include "batch/journal_commands.h"

#include <cctype>

#include "batch/batch_error.h"
#include "batch/output_file.h"
#include "journal/journal_csv.h"
#include "journal/sqlite_journal.h"

namespace vexa {

namespace {

std::filesystem::path journalPath(const std::string& journal)
{
    return journal.empty() ? defaultJournalPath() : std::filesystem::path(journal);
}

bool isDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}


} // namespace

int runJournalVerify(const std::string& journal, std::ostream& out, std::ostream& errors)
{
    try {
        const SqliteJournal store(journalPath(journal), SqliteJournal::Mode::Read);
        const JournalCheck check = store.check();
        out << check.message() << '\n';
        return check.intact ? kExitSuccess : kExitJournalTampered;
    } catch (const std::exception& e) {
        printBatchError(errors, "", e.what());
        return kExitFailure;
    }
}

int runJournalExport(const JournalExportOptions& options, std::ostream& standardOutput, std::ostream& errors)
{
    try {
        for (const std::string* date : {&options.from, &options.to})
            if (!date->empty() && !isDate(*date))
                throw BatchError("'" + *date + "' is not a date (YYYY-MM-DD)");
        const SqliteJournal store(journalPath(options.journal), SqliteJournal::Mode::Read);
        JournalQuery query;
        query.fromDate = options.from;
        query.toDate = options.to;
        query.name = options.name;
        CsvOutput out(options.output, standardOutput);
        const JournalCsv csv(options.delimiter.value_or(','));
        out.stream() << csv.header();
        store.read(query, [&](const JournalRecord& record) { out.stream() << csv.row(record); });
        out.finish();
        return kExitSuccess;
    } catch (const std::exception& e) {
        printBatchError(errors, "", e.what());
        return kExitFailure;
    }
}

} // namespace vexa
