#include "platform/buffered_device.h"

#include <cstring>

namespace roofspan {

WriteResult BufferedOutputDevice::write(const char* bytes, std::size_t size) {
  if (size > roomSize()) {
    WriteResult flushed = flush();
    if (flushed.failure != WriteFailure::None) return {0, flushed.failure};
  }
  if (size >= kCapacity) return target_.write(bytes, size);
  std::memcpy(roomStart(), bytes, size);
  takeRoom(size);
  return {size, WriteFailure::None};
}

WriteResult BufferedOutputDevice::flush() {
  WriteResult result;
  if (count() > 0) result = target_.write(buffer_, count());
  offerRoom(buffer_, kCapacity);
  if (result.failure != WriteFailure::None) return result;
  return target_.flush();
}

}  // namespace roofspan
