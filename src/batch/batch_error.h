#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace vexa {

// A run stops for good: a missing column, a file that cannot be read or
// written, too many samples for a results file. The text is what the user
// sees, without a full stop.
class BatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An output that cannot be written. Its text names the output itself.
class OutputError : public BatchError {
public:
    using BatchError::BatchError;
};

// Prints a fault as every command reports it on standard error:
// "vexa-batch: WHERE: MESSAGE." (without WHERE when it is empty).
inline void printBatchError(std::ostream& errors, const std::string& where, const std::string& message)
{
    errors << "vexa-batch: " << (where.empty() ? "" : where + ": ") << message << ".\n";
}

} // namespace vexa
