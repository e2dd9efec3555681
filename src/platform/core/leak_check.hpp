#pragma once
// Pauses the leak checker (when the build has one) around calls into system libraries
// that keep process-lifetime allocations we cannot free, such as the X11 video driver.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QF_HAVE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QF_HAVE_LSAN 1
#endif
#endif

namespace qf {

class SystemLibraryAllocations {
 public:
  SystemLibraryAllocations() {
#ifdef QF_HAVE_LSAN
    __lsan_disable();
#endif
  }
  ~SystemLibraryAllocations() {
#ifdef QF_HAVE_LSAN
    __lsan_enable();
#endif
  }
  SystemLibraryAllocations(const SystemLibraryAllocations&) = delete;
  SystemLibraryAllocations& operator=(const SystemLibraryAllocations&) = delete;
};

}  // namespace qf
