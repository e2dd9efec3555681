/*
 * Turns the second number of a kernel status line, a page count, into bytes: the reader fetches
 * the line and the page size, and the parser works on those two values alone, so it can be run on
 * a made-up string.
 */
#include "platform/text/process_stats.hpp"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

namespace qf {

std::optional<std::uint64_t> residentBytesFromStatm(std::string_view statm, std::uint64_t pageSize) {
  // "size resident shared text lib data dt", in pages.
  std::size_t i = 0;
  auto field = [&]() -> std::optional<std::uint64_t> {
    while (i < statm.size() && statm[i] == ' ') ++i;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(statm.data() + i, statm.data() + statm.size(), v);
    if (ec != std::errc()) return std::nullopt;
    i = static_cast<std::size_t>(end - statm.data());
    return v;
  };
  // Parsed just to move i past the first number. With 4096-byte pages, "500 120 30" gives 120 *
  // 4096 = 491520.
  if (!field()) return std::nullopt;
  const auto resident = field();
  if (!resident) return std::nullopt;
  return *resident * pageSize;
}

std::optional<std::uint64_t> residentMemoryBytes() {
  std::ifstream in("/proc/self/statm");
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  const long page = sysconf(_SC_PAGESIZE);
  return residentBytesFromStatm(line, page > 0 ? static_cast<std::uint64_t>(page) : 4096);
}

}  // namespace qf
