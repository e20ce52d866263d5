#include "platform/interruption.h"
#include "platform/output_file.h"
#include "platform/pending_file.h"

namespace roofspan {

std::string writeWholeOutput(const std::string& name, std::string_view bytes) {
  InterruptionsHeld held;
  PendingFile file(name);
  if (!bytes.empty()) file.write(bytes.data(), bytes.size());
  if (!file.open()) return file.failure();
  file.finish(0);
  return file.failure();
}

}  // namespace roofspan
