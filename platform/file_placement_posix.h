#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/file_identity.h"

namespace roofspan {

// How a file written whole is made beside its name and put in its place: the short
// hidden names a file has for a moment, the link that names a file made without one,
// and what a file that replaces another keeps of it.

// Why a file is not replaced by an output: the run reads it.
inline constexpr const char* kIsAnInput = "Input file is output file";

inline FileIdentity identityOf(const struct stat& status) {
  return {true, static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino)};
}

// A new file's mode, before the umask: read and write for all.
inline constexpr mode_t kNewFileMode = 0666;
// A file that replaces another is made for its owner alone until it has the other's
// owner and permissions.
inline constexpr mode_t kReplacingMode = 0600;

// A short hidden name: ".rs" and 8 random letters and digits, so that a name as long as
// the system allows has room beside it in the directory.
using ShortName = char[16];
void drawShortName(ShortName& name);

// A new regular file in the directory under a short name drawn until one is free,
// opened for writing; -1 with errno on failure, and then name is empty.
int makeShortNamedFile(int directory, mode_t mode, ShortName& name);

// Links the file open as fd, made without a name, into the directory as name, which
// must be free (EEXIST otherwise). 0, or the error.
int linkNameless(int fd, int directory, const char* name);

// Links the file made without a name into the directory under a short name drawn until
// one is free; 0, or the error, and then name is empty.
int linkNamelessShortNamed(int fd, int directory, ShortName& name);

// Whether files made without a name can be linked here: /proc, through which they are
// linked, must be there.
bool namelessFilesLinkable(int fd);

// Why the regular file open as entry (O_PATH) in the directory may not be replaced, as
// `>` and the kernel would refuse it: a file this process may not open for writing, or
// in a sticky directory another user's that only its owners and root may rename over.
// 0 when it may be.
int replacementRefused(int directory, int entry, const struct stat& status);

// Gives the new file open as fd what it keeps of the file it replaces: its owner and
// group where this process may set them, and its permissions without set-user-ID and
// set-group-ID, as the new content is nobody's vetted one. false with errno when the
// permissions cannot be set.
bool keepAttributes(int fd, const struct stat& replaced);

}  // namespace roofspan
