#pragma once

#include <cstddef>

#include "platform/device.h"

namespace roofspan {

// Collects bytes written in small pieces, as cairo writes a PDF document, and writes
// them in large blocks; the byte stream is unchanged. The owner flushes it whenever
// order matters.
class BufferedOutputDevice final : public OutputDevice {
 public:
  // The buffer is left uninitialised: only the bytes collected are ever read.
  // cppcheck-suppress uninitMemberVar
  explicit BufferedOutputDevice(OutputDevice& target) : target_(target) {}
  // Takes the bytes; a full buffer is written out first, a failure of that is returned.
  WriteResult write(const char* bytes, std::size_t size) override;
  // Writes out the collected bytes; those a failure left unwritten are dropped.
  WriteResult flush() override;

 private:
  static constexpr std::size_t kCapacity = std::size_t{64} * 1024;
  OutputDevice& target_;
  std::size_t count_ = 0;   // bytes collected
  char buffer_[kCapacity];  // only the bytes collected are ever read
};

}  // namespace roofspan
