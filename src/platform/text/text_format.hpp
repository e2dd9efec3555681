#pragma once
// Character and paragraph formats of text fields. TextFormat is the runtime's sparse
// format object (an unset member leaves the text's own value alone); CharStyle is the
// fully resolved style every character of a field carries.
#include <cstdint>
#include <optional>
#include <string>

namespace qf {

enum class TextAlign { Left, Center, Right, Justify };

struct TextFormat {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<std::uint32_t> color;  // 0xRRGGBB
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<TextAlign> align;
  std::optional<double> letterSpacing;
  std::optional<double> leading;
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  std::optional<double> indent;       // first line of a paragraph
  std::optional<double> blockIndent;  // every line of a paragraph
  std::optional<bool> bullet;
  std::optional<bool> kerning;  // accepted; layout does not kern

  TextFormat() = default;
  // The runtime's common constructor order: font, size, colour, bold, italic, underline.
  TextFormat(std::optional<std::string> f, std::optional<double> s = std::nullopt,
             std::optional<std::uint32_t> c = std::nullopt, std::optional<bool> b = std::nullopt,
             std::optional<bool> i = std::nullopt, std::optional<bool> u = std::nullopt)
      : font(std::move(f)), size(s), color(c), bold(b), italic(i), underline(u) {}

  bool operator==(const TextFormat&) const = default;
};

struct CharStyle {
  // The runtime's defaults for a new text field.
  std::string font = "Times New Roman";
  double size = 12;
  std::uint32_t color = 0x000000;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double letterSpacing = 0;
  // Paragraph members: a paragraph takes them from its first character.
  TextAlign align = TextAlign::Left;
  double leading = 0;
  double leftMargin = 0;
  double rightMargin = 0;
  double indent = 0;
  double blockIndent = 0;
  bool bullet = false;
  bool kerning = false;

  bool operator==(const CharStyle&) const = default;

  // The style with every member the format sets replaced.
  CharStyle with(const TextFormat& f) const;
  // A format with every member set (what getTextFormat reports for uniform text).
  TextFormat toFormat() const;
};

// Members on which a and b agree are set; the rest are unset (the runtime's mixed-format rule).
TextFormat commonFormat(const TextFormat& a, const TextFormat& b);

}  // namespace qf
