#include "platform/buffered_device.h"

#include <cstring>

namespace roofspan {
namespace {

void copyBlock(char* to, const char* from) {
  char block[16];
  std::memcpy(block, from, sizeof block);
  std::memcpy(to, block, sizeof block);
}

// Copies n bytes. Most writes are one record of 16 to 144 bytes: a few 16-byte blocks,
// the last one overlapping, cost less than the call to memcpy they replace, which was
// measured to take about a twelfth of a scripted run.
void copyBytes(char* to, const char* from, std::size_t n) {
  if (n < 16 || n > 144) return static_cast<void>(std::memcpy(to, from, n));
  switch ((n - 1) / 16) {  // the whole blocks before the last
    case 8:
      copyBlock(to + 112, from + 112);
      [[fallthrough]];
    case 7:
      copyBlock(to + 96, from + 96);
      [[fallthrough]];
    case 6:
      copyBlock(to + 80, from + 80);
      [[fallthrough]];
    case 5:
      copyBlock(to + 64, from + 64);
      [[fallthrough]];
    case 4:
      copyBlock(to + 48, from + 48);
      [[fallthrough]];
    case 3:
      copyBlock(to + 32, from + 32);
      [[fallthrough]];
    case 2:
      copyBlock(to + 16, from + 16);
      [[fallthrough]];
    case 1:
      copyBlock(to, from);
      [[fallthrough]];
    default:
      copyBlock(to + n - 16, from + n - 16);
  }
}

}  // namespace

WriteResult BufferedOutputDevice::write(const char* bytes, std::size_t size) {
  if (size <= kCapacity - count_) [[likely]] {
    copyBytes(buffer_ + count_, bytes, size);
    count_ += size;
    return {size, WriteFailure::None};
  }
  WriteResult flushed = flush();
  if (flushed.failure != WriteFailure::None) return {0, flushed.failure};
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
