#include <cstdlib>  // before the test: it says whether the C library is glibc

#include "platform/memory_reuse.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace roofspan {

void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
  // The heap's top is kept unless 256 MB of it are free; a run's peak is some tens of
  // megabytes. Without this each page's buffer is taken from new pages and given back.
  static_cast<void>(::mallopt(M_TRIM_THRESHOLD, 256 << 20));
#endif
}

}  // namespace roofspan
