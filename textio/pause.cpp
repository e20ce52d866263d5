#include "textio/pause.h"

#include <string_view>

#include "textio/run_time_error.h"

namespace roofspan {
namespace {

constexpr std::string_view kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
constexpr std::size_t kReplySize = 128;
// Room for a reply typed in UTF-8 or EUC-JP, which hands the command over as typed:
// 128 characters of up to three bytes each.
constexpr std::size_t kTypedReplySize = 3 * kReplySize;

// One read of the device, without its final line end.
std::size_t readDeviceReply(Runtime& runtime, char* reply) {
  flushWriteOrder(runtime.order, true);
  ReadResult result = runtime.input.device->readCommandLine(reply, kTypedReplySize, kReplySize);
  if (result.interrupted) raiseInterruption();
  std::size_t length = result.failed ? 0 : result.count;
  if (length > 0 && reply[length - 1] == '\n') --length;
  if (length > 0 && reply[length - 1] == '\r') --length;
  return length;
}

std::size_t readReply(Runtime& runtime, char* reply) {
  InputUnit& input = runtime.input;
  if (input.deviceInput) return readDeviceReply(runtime, reply);
  return readReplyLine(input, reply, kReplySize);
}

}  // namespace

void pausePrompt(Runtime& runtime) {
  writePendingLineEnd(runtime.console);
  writeOutsideRecord(runtime.console, kPauseText);
  char reply[kTypedReplySize];
  std::size_t length = readReply(runtime, reply);
  while (length > 0 && (reply[length - 1] == ' ' || reply[length - 1] == '\t')) --length;
  // A single character is not taken for a command.
  if (length >= 2) {
    flushWriteOrder(runtime.order, true);  // the command's output comes after ours
    if (!runtime.host.interpreter->run(std::string_view(reply, length))) raiseInterruption();
  }
}

}  // namespace roofspan
