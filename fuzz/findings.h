#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace roofspan::fuzz {

// What the fuzz targets share about their inputs and their findings.

// Ends the run as a finding of the target: what it found wrong, what shows it (written
// as it is, NUL bytes too), and the input in hex; libFuzzer then keeps the input.
[[noreturn]] inline void finding(std::string_view target, std::string_view what,
                                 std::string_view input, std::string_view detail = {}) {
  (void)std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
                     static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    (void)std::fwrite(detail.data(), 1, detail.size(), stderr);
    (void)std::fputc('\n', stderr);
  }
  (void)std::fprintf(stderr, "input (%zu bytes):", input.size());
  for (char c : input) (void)std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
  (void)std::fputc('\n', stderr);
  std::abort();
}

// The input read as it comes; past its end, zeros.
class InputReader {
 public:
  explicit InputReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
  bool done() const { return at_ >= bytes_.size(); }
  // The next n bytes (zeros past the end).
  std::string bytes(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(byte()));
    return out;
  }
  // The bytes not read yet.
  std::string rest() {
    std::string out(bytes_.substr(std::min(at_, bytes_.size())));
    at_ = bytes_.size();
    return out;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace roofspan::fuzz
