#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace roofspan {

// The SHA-256 digest (FIPS 180-4) of bytes given in pieces, as CMake's file(SHA256)
// computes it: what tells a file from one damaged or built otherwise.
class Sha256 {
 public:
  Sha256();
  void update(const void* bytes, std::size_t size);
  // The digest in lowercase hexadecimal; nothing can be added after it.
  std::string hex();

 private:
  void compress(const unsigned char* block);
  std::uint32_t state_[8];
  unsigned char block_[64] = {};
  std::size_t used_ = 0;      // bytes in block_
  std::uint64_t length_ = 0;  // bytes given in all
};

}  // namespace roofspan
