#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace roofspan {

// Why a file cannot be written: the system's error number, or a reason of the program's
// own when that is 0.
struct Refusal {
  int error = 0;
  const char* reason = nullptr;
  // The reason as told: the system's words for the error, or the program's own.
  std::string text() const;
};

inline constexpr const char* kLinkNotFollowed =
    "Symbolic link of another user in a sticky directory that all may write to; not followed";

// The kernel's rule for following links (fs.protected_symlinks): in a directory that is
// sticky and that all may write to, only the follower's own links and those of the
// directory's owner are followed. Anyone may put a link there, so anything else could
// be a link planted to make this program write where its user did not say.
bool mayFollow(const struct stat& directory, const struct stat& link);

// The text of the link open as link (O_PATH | O_NOFOLLOW); false with errno on failure.
bool linkText(int link, std::string& text);

// Opens the directory path names, relative to the directory at (AT_FDCWD: the working
// directory), one component at a time: every symbolic link on the way is followed only
// where mayFollow() lets it, whatever the machine's setting, as the rule would be
// applied to each component and not only to the last. An empty path is at itself. The
// descriptor is O_PATH, 3 or above; -1 with the refusal set on failure.
int openDirectoryPath(int at, std::string_view path, Refusal& refusal);

}  // namespace roofspan
