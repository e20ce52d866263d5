#pragma once

#include <cstddef>
#include <string>

#include "platform/device.h"

namespace roofspan {

// An output device that keeps every byte written to it: the printer of a report made
// in memory, or the document a renderer writes there. It never fails.
class MemoryDevice final : public OutputDevice {
 public:
  WriteResult write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return {size, WriteFailure::None};
  }
  std::string bytes;
};

}  // namespace roofspan
