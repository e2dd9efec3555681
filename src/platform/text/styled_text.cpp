/*
 * Stores text as two parallel arrays, a character and a style index for each position, with the
 * indices pointing into a table of distinct styles. Every edit must change both arrays by the same
 * amount at the same place. Styles enter the table through intern, and erasing or formatting may
 * renumber it through compactTable, so a style id should not be kept across an edit.
 */
#include "platform/text/styled_text.hpp"

#include <algorithm>

namespace qf {

namespace {
bool hasParagraphMembers(const TextFormat& f) {
  return f.align || f.leading || f.leftMargin || f.rightMargin || f.indent || f.blockIndent || f.bullet;
}
TextFormat paragraphPart(const TextFormat& f) {
  TextFormat p;
  p.align = f.align;
  p.leading = f.leading;
  p.leftMargin = f.leftMargin;
  p.rightMargin = f.rightMargin;
  p.indent = f.indent;
  p.blockIndent = f.blockIndent;
  p.bullet = f.bullet;
  return p;
}
TextFormat characterPart(TextFormat f) {
  f.align.reset();
  f.leading.reset();
  f.leftMargin.reset();
  f.rightMargin.reset();
  f.indent.reset();
  f.blockIndent.reset();
  f.bullet.reset();
  return f;
}
}  // namespace

void StyledText::clear() {
  chars_.clear();
  styleIndex_.clear();
  table_.clear();
}

std::uint32_t StyledText::intern(const CharStyle& style) {
  // Reusing an existing entry keeps the table free of duplicates, so characters can be compared by
  // index alone. The search starts at the newest entry.
  for (std::size_t i = table_.size(); i-- > 0;) {
    if (table_[i] == style) return static_cast<std::uint32_t>(i);
  }
  table_.push_back(style);
  return static_cast<std::uint32_t>(table_.size() - 1);
}

void StyledText::compactTable() {
  // Edits leave unused styles behind; drop them once the table grows.
  if (table_.size() < 64) return;
  std::vector<CharStyle> old;
  old.swap(table_);
  // UINT32_MAX marks a style not yet moved. Styles get new numbers in the order the text first
  // uses them, so indices 5, 5, 2 become 0, 0, 1.
  std::vector<std::uint32_t> remap(old.size(), UINT32_MAX);
  for (auto& idx : styleIndex_) {
    if (remap[idx] == UINT32_MAX) {
      remap[idx] = static_cast<std::uint32_t>(table_.size());
      table_.push_back(old[idx]);
    }
    idx = remap[idx];
  }
}

void StyledText::append(std::u32string_view s, const CharStyle& style) { insert(chars_.size(), s, style); }

void StyledText::insert(std::size_t pos, std::u32string_view s, const CharStyle& style) {
  if (s.empty()) return;
  pos = std::min(pos, chars_.size());
  const std::uint32_t id = intern(style);
  chars_.insert(pos, s);
  styleIndex_.insert(styleIndex_.begin() + static_cast<std::ptrdiff_t>(pos), s.size(), id);
}

void StyledText::erase(std::size_t begin, std::size_t end) {
  end = std::min(end, chars_.size());
  if (begin >= end) return;
  chars_.erase(begin, end - begin);
  styleIndex_.erase(styleIndex_.begin() + static_cast<std::ptrdiff_t>(begin),
                    styleIndex_.begin() + static_cast<std::ptrdiff_t>(end));
  compactTable();
}

std::size_t StyledText::paragraphStart(std::size_t i) const {
  i = std::min(i, chars_.size());
  while (i > 0 && chars_[i - 1] != U'\n') --i;
  return i;
}

std::size_t StyledText::paragraphEnd(std::size_t i) const {
  while (i < chars_.size() && chars_[i] != U'\n') ++i;
  return i;
}

void StyledText::applyFormat(std::size_t begin, std::size_t end, const TextFormat& format) {
  end = std::min(end, chars_.size());
  if (begin >= end) return;
  auto restyle = [&](std::size_t from, std::size_t to, const TextFormat& f) {
    // Remembers the last index translated, so a run of equally styled characters is merged and
    // looked up once.
    std::uint32_t lastIn = UINT32_MAX, lastOut = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (styleIndex_[i] != lastIn) {
        lastIn = styleIndex_[i];
        lastOut = intern(table_[lastIn].with(f));
      }
      styleIndex_[i] = lastOut;
    }
  };
  restyle(begin, end, characterPart(format));
  if (hasParagraphMembers(format)) {
    std::size_t pb = paragraphStart(begin);
    // end is exclusive, so the last character touched decides the last paragraph. In "ab\ncd" the
    // range [0, 3) stops at the break and leaves "cd" alone. The pe + 1 below takes in the break
    // itself.
    std::size_t pe = paragraphEnd(end > begin ? end - 1 : end);
    restyle(pb, std::min(pe + 1, chars_.size()), paragraphPart(format));
  }
  compactTable();
}

TextFormat StyledText::formatOf(std::size_t begin, std::size_t end) const {
  end = std::min(end, chars_.size());
  if (begin >= end) return {};
  TextFormat f = styleAt(begin).toFormat();
  std::uint32_t last = styleIndex_[begin];
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (styleIndex_[i] == last) continue;
    last = styleIndex_[i];
    f = commonFormat(f, table_[last].toFormat());
  }
  return f;
}

}  // namespace qf
