#pragma once

#include <stdexcept>

namespace vexa {

// A scan file that cannot be read, or a scan the methods cannot use. The
// text says where in the file ("line 12: ...", "line 14, column 3: ...")
// and why, without the file's name and without a full stop: the caller
// puts the file's name in front.
class ScanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vexa
