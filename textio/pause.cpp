#include "textio/pause.h"

#include <string_view>

#include "textio/program_end.h"
#include "textio/units.h"

namespace roofspan {
namespace {

constexpr std::string_view kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
constexpr std::size_t kReplySize = 128;
// Room for a reply typed in UTF-8 or EUC-JP, which hands the command over as typed:
// 128 characters of up to three bytes each.
constexpr std::size_t kTypedReplySize = 3 * kReplySize;

// One read of the device, without its final line end.
std::size_t readDeviceReply(char* reply) {
  flushAllUnits(true);
  ReadResult result = consoleInput().device->readCommandLine(reply, kTypedReplySize, kReplySize);
  std::size_t length = result.failed ? 0 : result.count;
  if (length > 0 && reply[length - 1] == '\n') --length;
  if (length > 0 && reply[length - 1] == '\r') --length;
  return length;
}

std::size_t readReply(char* reply) {
  InputUnit& input = consoleInput();
  if (input.deviceInput) return readDeviceReply(reply);
  return readReplyLine(input, reply, kReplySize);
}

}  // namespace

void pausePrompt() {
  writePendingLineEnd(consoleUnit());
  writeOutsideRecord(consoleUnit(), kPauseText);
  char reply[kTypedReplySize];
  std::size_t length = readReply(reply);
  while (length > 0 && (reply[length - 1] == ' ' || reply[length - 1] == '\t')) --length;
  // A single character is not taken for a command.
  if (length >= 2) {
    flushAllUnits(true);  // the command's output comes after ours
    host().interpreter->run(std::string_view(reply, length));
  }
}

}  // namespace roofspan
