#pragma once

// A failed file operation, with the message the user sees for it.

#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace vexa {

// A failed file operation. what() is the message for the system error code,
// or a message of its own where the code alone would not say what is wrong
// (a pipe where a file was expected, a file far too large).
class FileError : public std::runtime_error {
public:
    explicit FileError(int errorNumber);
    FileError(int errorNumber, const std::string& message);
    int errorNumber() const { return errorNumber_; }
    // Whether what() is a message of its own rather than the code's.
    bool hasOwnMessage() const { return ownMessage_; }

private:
    int errorNumber_;
    bool ownMessage_;
};

// The refusal of something that is not a regular file, by its kind as
// st_mode gives it: a folder, a pipe, a socket or a device.
FileError notAFile(mode_t mode);

// The message for a system error number: "File not found", "Disk full",
// "I/O error 5" and so on.
std::string fileErrorMessage(int errorNumber);

} // namespace vexa
