#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace roofspan {

// Runs of bytes within a record are short, most under 16 bytes: these helpers write
// them with a few word stores in place of calls to memset and memcpy. Every store
// falls inside [to, to + n), so no byte outside the run is touched.

// Sets the n bytes at to to c.
[[gnu::always_inline]] inline void fillRun(char* to, char c, std::size_t n) {
  const std::uint64_t word = 0x0101010101010101u * static_cast<unsigned char>(c);
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, &word, 8);
    std::memcpy(to + n - 8, &word, 8);  // the last eight, overlapping the loop's
  } else if (n >= 4) {
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else if (n > 0) {
    to[0] = c;
    to[n / 2] = c;
    to[n - 1] = c;
  }
}

// Copies n bytes, n from one to two words: the first word and the last, both loaded
// before either is stored.
template <typename Word>
[[gnu::always_inline]] inline void copyTwoWords(char* to, const char* from, std::size_t n) {
  Word first;
  Word last;
  std::memcpy(&first, from, sizeof(Word));
  std::memcpy(&last, from + n - sizeof(Word), sizeof(Word));
  std::memcpy(to, &first, sizeof(Word));
  std::memcpy(to + n - sizeof(Word), &last, sizeof(Word));
}

// Copies the n bytes at from to to; the two runs do not overlap.
[[gnu::always_inline]] inline void copyRun(char* to, const char* from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    copyTwoWords<std::uint64_t>(to, from, n);
  } else if (n >= 4) {
    copyTwoWords<std::uint32_t>(to, from, n);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Copies N bytes, N known when compiled, in 16-byte blocks and one last block that
// overlaps them: no call to memcpy, which a record's constant bytes would otherwise
// take at every record.
template <std::size_t N, std::size_t... I>
[[gnu::always_inline]] inline void copyWords(char* to, const char* from,
                                             std::index_sequence<I...>) {
  (copyTwoWords<std::uint64_t>(to + 16 * I, from + 16 * I, 16), ...);
}
template <std::size_t N>
[[gnu::always_inline]] inline void copyFixed(char* to, const char* from) {
  if constexpr (N <= 16) {
    copyRun(to, from, N);
  } else {
    copyWords<N>(to, from, std::make_index_sequence<N / 16>{});
    copyTwoWords<std::uint64_t>(to + N - 16, from + N - 16, 16);
  }
}

}  // namespace roofspan
