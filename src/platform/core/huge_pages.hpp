#pragma once
// Large long-lived buffers (the yard canvas) on huge pages where the system allows it, so
// walking down their rows does not miss the address cache at every row.
#include <cstddef>

namespace qf {

// Buffers of at least this many bytes are worth it.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Aligned to a huge page and marked for them (ordinary pages where that is refused).
void* allocateOnHugePages(std::size_t bytes);
void freeOnHugePages(void* p) noexcept;

}  // namespace qf
