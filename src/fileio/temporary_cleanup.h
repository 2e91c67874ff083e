#pragma once

// Temporary files that a program stopped by a signal removes on its way out.
// The writer lists the temporary files that have a name while it works;
// a program that wants them gone when interrupted (Ctrl-C, a closed pipe,
// a terminal hung up, a kill) installs the handlers once at start-up.

namespace vexa {

// Removes every listed temporary file on SIGINT, SIGTERM, SIGHUP and
// SIGPIPE, then ends the program by the same signal.
void removeTemporaryFilesOnSignals();

// Lists a file; returns its slot, or -1 when the list is full or the name too
// long (the file is then only removed by the writer itself).
int listTemporaryFile(const char* path) noexcept;
void unlistTemporaryFile(int slot) noexcept;

} // namespace vexa
