#pragma once
// Text with one resolved style per character: the content model of a text field.
// Lines are separated by '\n'; a paragraph takes its paragraph members (align, margins,
// leading, bullet) from its first character.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_format.hpp"

namespace qf {

class StyledText {
 public:
  std::size_t size() const { return chars_.size(); }
  bool empty() const { return chars_.empty(); }
  const std::u32string& chars() const { return chars_; }
  const CharStyle& styleAt(std::size_t i) const { return table_[styleIndex_[i]]; }
  // Index into the style table: equal indices mean equal styles.
  std::uint32_t styleIdAt(std::size_t i) const { return styleIndex_[i]; }

  void clear();
  void append(std::u32string_view s, const CharStyle& style);
  void insert(std::size_t pos, std::u32string_view s, const CharStyle& style);
  void erase(std::size_t begin, std::size_t end);
  // Character members apply to [begin, end); paragraph members to every paragraph the range
  // touches (as the runtime's setTextFormat does).
  void applyFormat(std::size_t begin, std::size_t end, const TextFormat& format);
  // The members on which every character of [begin, end) agrees.
  TextFormat formatOf(std::size_t begin, std::size_t end) const;

  // Start of the paragraph holding position i, and the end (index of its '\n' or size()).
  std::size_t paragraphStart(std::size_t i) const;
  std::size_t paragraphEnd(std::size_t i) const;

 private:
  std::uint32_t intern(const CharStyle& style);
  void compactTable();

  std::u32string chars_;
  std::vector<std::uint32_t> styleIndex_;
  std::vector<CharStyle> table_;
};

}  // namespace qf
