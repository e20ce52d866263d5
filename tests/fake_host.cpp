#include "tests/fake_host.h"

#include <cstring>

#include "textio/units.h"

namespace roofspan::testing {

WriteResult RecordingOutput::write(const char* bytes, std::size_t size) {
  std::size_t accepted = size < room ? size : room;
  room -= accepted;
  this->bytes.append(bytes, accepted);
  writes.emplace_back(bytes, accepted);
  return {accepted, accepted == size ? WriteFailure::None : failure};
}

ReadResult ScriptedInput::read(char* buffer, std::size_t size) {
  requested.push_back(size);
  if (next == chunks.size()) return {0, failAtEnd};
  std::string& chunk = chunks[next];
  std::size_t count = chunk.size() < size ? chunk.size() : size;
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): bytes of input, not a C string.
  std::memcpy(buffer, chunk.data(), count);
  if (count == chunk.size()) {
    ++next;
  } else {
    chunk.erase(0, count);
  }
  return {count, false};
}

void FakeHost::start(std::vector<std::string> chunks) {
  // Whatever a run left in the buffers goes to the recordings it belongs to first.
  bufferedOutput.flush();
  bufferedPrinter.flush();
  input = ScriptedInput{};
  output = errorOutput = printer = RecordingOutput{};
  interpreter.lines.clear();
  input.chunks = std::move(chunks);
  Host host;
  host.console.input = &input;
  host.console.output = buffered ? static_cast<OutputDevice*>(&bufferedOutput) : &output;
  host.console.errorOutput = &errorOutput;
  host.console.inputIsDevice = inputIsDevice;
  host.console.outputIsDevice = outputIsDevice;
  host.console.inputIsTerminal = inputIsTerminal;
  host.printer = buffered ? static_cast<OutputDevice*>(&bufferedPrinter) : &printer;
  host.interpreter = &interpreter;
  host.exit = &exit;
  startUnits(host);
}

void record(OutputUnit& unit, std::string_view bytes, bool hold) {
  if (bytes.empty()) bytes = " ";  // an empty record
  std::memcpy(recordBuffer(unit), bytes.data(), bytes.size());
  endRecord(unit, bytes.size(), hold);
}

void FakeHost::startAsTerminal(std::vector<std::string> lines) {
  inputIsDevice = outputIsDevice = inputIsTerminal = true;
  start(std::move(lines));
}

}  // namespace roofspan::testing
