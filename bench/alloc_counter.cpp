#include "alloc_counter.hpp"

#include <cstdlib>
#include <new>

namespace qf::bench {
namespace {
bool g_counting = false;
AllocCount g_count;

void* allocate(std::size_t n, std::size_t align = 0) {
  if (g_counting) {
    ++g_count.calls;
    g_count.bytes += n;
    if (n > g_count.largest) g_count.largest = n;
  }
  if (n == 0) n = 1;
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
