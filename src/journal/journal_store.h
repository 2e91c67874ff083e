#pragma once

// Where the journal of readings is kept. The front ends see only this
// interface, so that another store (a laboratory's server database, say)
// can stand in for the file on this computer without touching them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_record.h"

namespace vexa {

// A journal that cannot be opened, read or written, with the reason.
class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which records to read.
struct JournalQuery {
    // Only these kinds; samples unless said otherwise.
    bool samples = true;
    bool events = false;
    // Case-insensitive part of the name (as typed or as entered), the wine
    // type, the file, the user or the host; empty for any.
    std::string text;
    // Only part of the name, as for text.
    std::string name;
    // Local dates the record was made on, YYYY-MM-DD, both included; empty
    // for no limit.
    std::string fromDate;
    std::string toDate;
    bool newestFirst = false;
    // Only records whose seq lies in this range, both ends included: a page
    // of what the query selects.
    std::optional<std::pair<std::int64_t, std::int64_t>> seqRange;
    // At most this many, when set.
    std::optional<std::int64_t> limit;
};

// The result of checking the chain of hashes from the first record to the last.
struct JournalCheck {
    std::int64_t records = 0; // the records checked
    bool intact = true;
    // The first record that does not match, and how: "changed", "removed"
    // (a record before it is missing) or "inserted".
    std::int64_t seq = 0;
    std::string id;
    std::string fault;
    // "N records intact", or the record and its fault.
    std::string message() const;
};

class JournalStore {
public:
    virtual ~JournalStore() = default;

    // Where the journal is, as the user is told: a file's path.
    virtual std::string location() const = 0;

    // Adds the records at the end of the journal, each chained to the one
    // before, in one transaction: all are kept once this returns, or none.
    // Fills in their seq and hashes. Throws JournalError.
    virtual void append(std::span<JournalRecord> records) = 0;
    void append(JournalRecord& record) { append(std::span<JournalRecord>(&record, 1)); }

    // Calls `each` for every record the query selects, which it may keep.
    // Throws JournalError.
    virtual void read(const JournalQuery& query, const std::function<void(JournalRecord&&)>& each) const = 0;

    // The seq of every record the query selects (its limit and range
    // aside), in its order: one pass over the journal tells how many there
    // are and where each page of them lies. Throws JournalError.
    virtual std::vector<std::int64_t> sequence(const JournalQuery& query) const = 0;

    // The newest sample with exactly this name (as entered) and these eight
    // cell texts, if there is one. Throws JournalError.
    virtual std::optional<JournalRecord> findSample(const std::string& name,
                                                    const std::array<std::string, 8>& cellTexts) const = 0;

    // Checks every record's hash and its link to the one before. Throws
    // JournalError when the journal cannot be read.
    virtual JournalCheck check() const = 0;
};

} // namespace vexa
