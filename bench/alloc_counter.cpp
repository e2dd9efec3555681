/*
 * Every replaced operator new goes through allocate(), which passes the requested size to note()
 * while a CountAllocations scope is open. The totals and the counting switch are globals, so
 * scopes share them and are meant to be open one at a time. When tracing is on, note() also stores
 * call stacks in a fixed table, which a static object's destructor writes out at exit.
 */
#include "alloc_counter.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace qf::bench {
namespace {
bool g_counting = false;
AllocCount g_count;

// QF_ALLOC_TRACE=file: the call stacks of the counted allocations are written there at exit
// (module and offset a frame), to find what still allocates.
constexpr int kDepth = 18;
constexpr std::size_t kMaxTraces = 100000;
struct Trace {
  void* frames[kDepth];
  int depth;
};
// Static storage, so recording a stack needs no heap. Opening a new scope doesn't clear it: stacks
// gather over the whole run until the table is full.
Trace g_traces[kMaxTraces];
std::size_t g_traceCount = 0;
bool g_inTrace = false;
const char* traceFile() {
  static const char* file = std::getenv("QF_ALLOC_TRACE");
  return file;
}
struct TraceWriter {
  ~TraceWriter() {
    if (!traceFile() || g_traceCount == 0) return;
    std::FILE* f = std::fopen(traceFile(), "w");
    if (!f) return;
    for (std::size_t i = 0; i < g_traceCount; ++i) {
      for (int d = 0; d < g_traces[i].depth; ++d) {
        Dl_info info{};
        void* a = g_traces[i].frames[d];
        // A stored frame is a return address, just past its call; taking one off puts the offset
        // inside the call, so 0x1234 prints as 0x1233. Frames with no known module are left out.
        if (dladdr(a, &info) && info.dli_fname)
          std::fprintf(f, "%s:%#lx ", info.dli_fname,
                       static_cast<unsigned long>(static_cast<char*>(a) - static_cast<char*>(info.dli_fbase) - 1));
      }
      std::fputc('\n', f);
    }
    std::fclose(f);
  }
} g_writer;

void note(std::size_t n) {
  ++g_count.calls;
  g_count.bytes += n;
  if (n > g_count.largest) g_count.largest = n;
  // An allocation made through operator new while backtrace runs is counted but not traced, which
  // stops endless recursion.
  if (traceFile() && !g_inTrace && g_traceCount < kMaxTraces) {
    g_inTrace = true;
    Trace& t = g_traces[g_traceCount++];
    t.depth = backtrace(t.frames, kDepth);
    g_inTrace = false;
  }
}

void* allocate(std::size_t n, std::size_t align = 0) {
  if (g_counting) note(n);
  // malloc(0) may return null, which would be taken for a failure below.
  if (n == 0) n = 1;
  // aligned_alloc gets a multiple of the alignment: 100 bytes at 64 become 128, though note()
  // counted 100.
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                             : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace
CountAllocations::CountAllocations() {
  g_count = {};
  g_counting = true;
}
CountAllocations::~CountAllocations() { g_counting = false; }
AllocCount CountAllocations::counts() const { return g_count; }

}  // namespace qf::bench

void* operator new(std::size_t n) { return qf::bench::allocate(n); }
void* operator new[](std::size_t n) { return qf::bench::allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return qf::bench::allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) {
  return qf::bench::allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return qf::bench::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return qf::bench::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
// free() takes blocks from both malloc and aligned_alloc, so every form ignores size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
