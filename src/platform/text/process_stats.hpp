#pragma once
// Figures about this process for diagnostics overlays.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qf {

// Resident memory in bytes, from /proc/self/statm; none where that cannot be read.
std::optional<std::uint64_t> residentMemoryBytes();
// The resident page count of a statm line times the page size; none when it does not parse.
std::optional<std::uint64_t> residentBytesFromStatm(std::string_view statm, std::uint64_t pageSize);

}  // namespace qf
