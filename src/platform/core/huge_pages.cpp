/*
 * Pairs an aligned allocation with its matching aligned delete; memory from the first must go back
 * through the second.
 */
#include "platform/core/huge_pages.hpp"

#include <sys/mman.h>

#include <new>

namespace qf {

void* allocateOnHugePages(std::size_t bytes) {
  void* p = ::operator new(bytes, std::align_val_t{kHugePageBytes});
  // Rounded down to whole huge pages: 5 MiB marks the first 4.
  madvise(p, bytes / kHugePageBytes * kHugePageBytes, MADV_HUGEPAGE);  // only a hint
  return p;
}

void freeOnHugePages(void* p) noexcept { ::operator delete(p, std::align_val_t{kHugePageBytes}); }

}  // namespace qf
