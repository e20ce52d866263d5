/*
 * Stands in for the devices of a run, so that tests can script its input and inspect its output in
 * memory. A start method flushes the previous run, resets the devices and calls install, which
 * hands pointers to them and the current flags to startRuntime. The devices are members of
 * FakeHost, so it must outlive the run and stay where it is.
 */
#include "tests/fake_host.h"

#include <cstring>

#include "textio/program_end.h"

namespace roofspan::testing {

WriteResult RecordingOutput::write(const char* bytes, std::size_t size) {
  // Takes what still fits in room and reports failure for a write cut short, even if part of it
  // was accepted.
  std::size_t accepted = size < room ? size : room;
  room -= accepted;
  total += accepted;
  if (storage.empty()) {
    this->bytes.append(bytes, accepted);
    writes.emplace_back(bytes, accepted);
  } else {
    // Once storage is full nothing more is copied, but total above still counts the bytes.
    std::size_t keep = storage.size() - keptSize;
    keep = accepted < keep ? accepted : keep;
    if (keep > 0) std::memcpy(storage.data() + keptSize, bytes, keep);
    keptSize += keep;
  }
  return {accepted, accepted == size ? WriteFailure::None : failure};
}

ReadResult ScriptedInput::read(char* buffer, std::size_t size) {
  if (chunks.empty()) {
    std::size_t count = script.size() - next;
    count = count < size ? count : size;
    if (count > 0) std::memcpy(buffer, script.data() + next, count);
    next += count;
    // The failure is reported only by a read that delivers nothing, so the script's last bytes
    // still arrive.
    return {count, count == 0 && failAtEnd};
  }
  requested.push_back(size);
  if (watched != nullptr) seen.push_back(watched->bytes);
  if (next == chunks.size()) return {0, failAtEnd};
  std::string& chunk = chunks[next];
  std::size_t count = chunk.size() < size ? chunk.size() : size;
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): bytes of input, not a C string.
  std::memcpy(buffer, chunk.data(), count);
  if (count == chunk.size()) {
    ++next;
  } else {
    // The rest of a chunk longer than the buffer stays in place for the next read.
    chunk.erase(0, count);
  }
  return {count, false};
}

void FakeHost::flush() { flushWriteOrder(runtime_->order, false); }

void FakeHost::start(std::vector<std::string> chunks) {
  flush();  // whatever a run left in the buffers goes to the recordings it belongs to
  input = ScriptedInput{};
  // This also resets storage, room and failure, so a test must set them after start, not before.
  output = errorOutput = printer = RecordingOutput{};
  interpreter.lines.clear();
  input.chunks = std::move(chunks);
  install();
}

void FakeHost::startWithScript(std::string_view script) {
  flush();
  input.chunks.clear();
  input.script = script;
  input.next = 0;
  // Only the counters go back to zero; storage, room and failure stay as the caller set them.
  for (RecordingOutput* device : {&output, &errorOutput, &printer}) {
    device->keptSize = device->total = 0;
  }
  inputIsDevice = outputIsDevice = inputIsTerminal = false;
  inputIsFile = true;
  install();
}

void FakeHost::install() {
  Host host;
  host.console.input = &input;
  host.console.output = &output;
  host.console.outputInBlocks = buffered;
  host.console.errorOutput = &errorOutput;
  host.console.inputIsDevice = inputIsDevice;
  host.console.outputIsDevice = outputIsDevice;
  host.console.inputIsTerminal = inputIsTerminal;
  host.console.inputIsFile = inputIsFile;
  host.printer = &printer;
  host.printerInBlocks = buffered;
  host.interpreter = &interpreter;
  startRuntime(*runtime_, host);
}

void record(OutputUnit& unit, std::string_view bytes, bool hold) {
  if (bytes.empty()) bytes = " ";  // an empty record
  char* const text = startRecord(unit, bytes[0]);
  // The first byte went to startRecord as the control character, so only the rest is copied and
  // counted.
  std::memcpy(text, bytes.data() + 1, bytes.size() - 1);
  endRecord(unit, bytes.size() - 1, hold);
}

void FakeHost::startAsTerminal(std::vector<std::string> lines) {
  // Set before start, because install copies the flags into the Host.
  inputIsDevice = outputIsDevice = inputIsTerminal = true;
  inputIsFile = false;
  start(std::move(lines));
}

}  // namespace roofspan::testing
