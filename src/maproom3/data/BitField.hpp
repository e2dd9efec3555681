#pragma once
// Small numbers packed side by side in one unsigned 32-bit word. A field is its width in
// bits and its shift (the widths of the fields before it); a value is masked to its width
// before it goes in, so a value too wide for its field keeps only its low bits.
#include <cstdint>

#include "platform/core/value.hpp"

namespace qf {

struct BitField {
  std::uint32_t width = 0;
  std::uint32_t shift = 0;

  constexpr std::uint32_t mask() const { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u; }
  // The field after this one, of the given width.
  constexpr BitField next(std::uint32_t bits) const { return {bits, shift + width}; }
  constexpr std::uint32_t read(std::uint32_t word) const { return (word >> shift) & mask(); }
  constexpr std::uint32_t packed(std::uint32_t v) const { return (v & mask()) << shift; }
  // Replaces the field's bits in the word.
  constexpr std::uint32_t written(std::uint32_t word, std::uint32_t v) const {
    return (word & ~(mask() << shift)) | packed(v);
  }
  // A loose number as the runtime takes it: a wrapped 32-bit integer, fraction cut.
  static std::uint32_t bitsOf(const value::Json& v) { return static_cast<std::uint32_t>(value::toInt32(v)); }
  static std::uint32_t bitsOf(std::int32_t v) { return static_cast<std::uint32_t>(v); }
};

}  // namespace qf
