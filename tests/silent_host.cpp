/*
 * Runs the units on devices in memory: reads take a script's bytes, and writes go to storage the
 * caller lends until it is full, after which they are merely counted. With buffered set, a caller
 * must flush before it looks at the kept bytes.
 */
#include "tests/silent_host.h"

#include <cstring>

#include "textio/units.h"

namespace roofspan::testing {

ReadResult ScriptInput::read(char* buffer, std::size_t size) {
  std::size_t count = script.size() - position;
  if (count > size) count = size;
  if (count > 0) std::memcpy(buffer, script.data() + position, count);
  position += count;
  return {count, false};
}

WriteResult KeptOutput::write(const char* bytes, std::size_t size) {
  std::size_t room = storage.size() - keptSize;
  // With room for 10 bytes and 15 offered, 10 are kept and total grows by 15.
  std::size_t keep = size < room ? size : room;
  if (keep > 0) std::memcpy(storage.data() + keptSize, bytes, keep);
  keptSize += keep;
  total += size;
  return {size, WriteFailure::None};
}

void SilentHost::flush() {
  bufferedOutput.flush();
  bufferedPrinter.flush();
}

void SilentHost::start(std::string_view script) {
  flush();  // what a run left goes to the devices before they are emptied
  input.script = script;
  input.position = 0;
  // Only the counts go back to zero; each storage span stays, so a new run overwrites the old
  // bytes from the front.
  for (KeptOutput* device : {&output, &errorOutput, &printer}) device->keptSize = device->total = 0;
  interpreter.runs = 0;
  Host host;
  host.console.input = &input;
  host.console.output = buffered ? static_cast<OutputDevice*>(&bufferedOutput) : &output;
  host.console.errorOutput = &errorOutput;
  host.printer = buffered ? static_cast<OutputDevice*>(&bufferedPrinter) : &printer;
  host.interpreter = &interpreter;
  host.exit = &exit;
  startUnits(host);
}

}  // namespace roofspan::testing
