#pragma once

#include <stdexcept>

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

} // namespace vexa
