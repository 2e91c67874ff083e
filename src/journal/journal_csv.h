#pragma once

// The journal's samples as CSV. The input columns (name, pathlength_mm,
// wine, A450 to A630) are those a sample file for vexa-batch compute has, so
// that computing an export again gives every result back. Numbers are
// written with the fewest digits that read back exactly, with a decimal
// point where fields are separated by commas and a decimal comma where they
// are separated by semicolons.

#include <string>

#include "journal/journal_record.h"

namespace vexa {

class JournalCsv {
public:
    explicit JournalCsv(char delimiter = ',', std::string lineEnd = "\n");

    std::string header() const;
    std::string row(const JournalRecord& record) const;

private:
    std::string number(double value) const;

    char delimiter_;
    std::string lineEnd_;
};

} // namespace vexa
