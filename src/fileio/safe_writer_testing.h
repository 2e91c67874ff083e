#pragma once

// The safe writer's seams for tests, which only tests include: the system
// calls the writer makes, replaceable so that a test can make them fail or
// record them.

#include <cstddef>
#include <sys/types.h>

namespace vexa {

// The system calls the writer makes to create the new file, put data on the
// disk and publish it, replaceable so that a test can make them fail (a full
// disk part-way, a file system without unnamed files or permissions) or
// record the order in which they come.
struct WriterCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*fchmod)(int fd, mode_t mode);
    int (*open)(const char* path, int flags, mode_t mode); // the new file's
};
WriterCalls systemWriterCalls();
// Installs the calls and returns those it replaces.
WriterCalls replaceWriterCalls(const WriterCalls& calls);

// Replaces the write call alone, so that a test can make a save fail
// part-way; null puts the system's back. Returns the call it replaces.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
WriteCall replaceWriteCall(WriteCall call);

} // namespace vexa
