#include <cerrno>
#include <cstring>

#include "platform/interruption.h"
#include "platform/output_file.h"
#include "platform/pending_file.h"

namespace roofspan {

std::string writeWholeOutput(const std::string& name, std::string_view bytes) {
  PendingFile file(name);
  if (!bytes.empty()) file.write(bytes.data(), bytes.size());
  if (!file.open()) return file.failure();
  // Interrupted before its end, the output is dropped as unfinished; an interruption
  // after this instant comes once the file is in place.
  if (pendingInterruption() != 0) return std::strerror(EINTR);
  file.finish(0);
  return file.failure();
}

}  // namespace roofspan
