#pragma once

#include <sys/types.h>

#include <string>

namespace roofspan {

// A descriptor the program opened for itself, moved to 3 or above at once, the one it
// had closed. With a standard handle closed, a new file takes its number: a report
// meant for the error output would then land in the file, or the console read a
// job's bytes. Every file, directory or pipe the program opens goes through here. -1
// stays -1; on failure -1 with errno set.
int aboveStandardHandles(int fd);

// Closes a descriptor of the program's own, if it is one, and forgets it; keeps errno.
// Safe in a signal handler.
void closeOwn(int& fd) noexcept;

// Opens name in the directory at for writing, as a device or a pipe is opened: the
// open may wait (a FIFO waits for its reader) until an interruption ends the wait. -1
// with errno EINTR then, or when an interruption was pending before; otherwise as
// aboveStandardHandles(openat(at, name, O_WRONLY | O_NOCTTY | O_CLOEXEC | flags)).
int openToWrite(int at, const char* name, int flags);

// A new file without a name in the directory path (relative to the directory at, or
// the working directory for AT_FDCWD), opened with access (O_WRONLY or O_RDWR): it
// exists only while it is open, unless it is linked into a directory. -1 with errno
// set on failure; EOPNOTSUPP when the file system has no such files.
int namelessFileIn(int at, const char* path, int access, mode_t mode);

// A file for reading and writing in TMPDIR (or /tmp) that has no name, so that nothing
// is left on disk whatever way the program ends: O_TMPFILE where the file system has
// it, else a new file called prefix and six random characters whose name is removed at
// once. -1 with errno set on failure.
int namelessTemporaryFile(const char* prefix);

// The directory of the program's temporary files: TMPDIR, or /tmp.
std::string temporaryDirectory();

}  // namespace roofspan
