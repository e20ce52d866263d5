/*
 * Gathers small writes in a fixed block and passes them on in order.
 */
#include "platform/buffered_device.h"

#include <cstring>

namespace roofspan {

WriteResult BufferedOutputDevice::write(const char* bytes, std::size_t size) {
  // With 65,000 bytes collected 536 still fit; a write of 600 flushes first.
  if (size <= kCapacity - count_) [[likely]] {
    std::memcpy(buffer_ + count_, bytes, size);
    count_ += size;
    return {size, WriteFailure::None};
  }
  WriteResult flushed = flush();
  if (flushed.failure != WriteFailure::None) return {0, flushed.failure};
  // Too large to gather; the flush above has already sent the earlier bytes.
  if (size >= kCapacity) return target_.write(bytes, size);
  std::memcpy(buffer_, bytes, size);
  count_ = size;
  return {size, WriteFailure::None};
}

WriteResult BufferedOutputDevice::flush() {
  WriteResult result;
  if (count_ > 0) result = target_.write(buffer_, count_);
  count_ = 0;
  if (result.failure != WriteFailure::None) return result;
  return target_.flush();
}

}  // namespace roofspan
