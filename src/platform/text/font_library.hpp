#pragma once
// Font faces for text fields, read with FreeType from the system's font packages.
// A family name as the game writes it ("Verdana", "_sans", "Rozarozev", ...) is resolved
// to one of the families registered here; unknown names give the default UI family.
// Glyphs are rendered once per (face, size) and kept. Game-thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qf {

struct Glyph {
  double advance = 0;         // pixels, unhinted
  int left = 0, top = 0;      // bitmap origin relative to the pen on the baseline (top is up)
  int width = 0, height = 0;  // coverage bitmap size
  std::vector<std::uint8_t> coverage;
};

struct FontMetrics {
  double ascent = 0;             // above the baseline, positive
  double descent = 0;            // below the baseline, positive
  double underlinePosition = 0;  // below the baseline, positive
  double underlineThickness = 1;
};

// One face file at one size.
class SizedFont {
 public:
  const FontMetrics& metrics() const { return metrics_; }
  bool hasGlyph(char32_t c) const;
  // The glyph for c, or the face's missing-glyph box when the face lacks it.
  const Glyph& glyph(char32_t c);

 private:
  friend class FontLibrary;
  struct Impl;
  std::shared_ptr<Impl> impl_;
  FontMetrics metrics_;
  std::unordered_map<char32_t, Glyph> cache_;
};

struct FontFiles {
  std::string regular, bold, italic, boldItalic;  // file names or absolute paths; empty = use regular
};

class FontLibrary {
 public:
  // A library with the standard families registered (DejaVu Sans as the default).
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The process-wide library text fields use unless given another.
  static FontLibrary& shared();

  // Registers (or replaces) a family. Files are looked up as given when absolute, else in
  // the standard font directories. Returns false when the regular file cannot be opened.
  bool addFamily(const std::string& name, const FontFiles& files);
  void addAlias(const std::string& alias, const std::string& family);
  // The registered family a name stands for. A comma list takes its first known name.
  std::string resolveFamily(std::string_view name) const;
  bool hasFamily(std::string_view name) const;
  const std::string& defaultFamily() const { return defaultFamily_; }

  // The face of a family in a style at a size (pixels; clamped to 1..256). Never null while
  // the default family loaded; null only when no font at all could be opened.
  SizedFont* font(std::string_view family, bool bold, bool italic, double size);
  // The glyph for c: from the family's face, else from the default family, else the
  // face's missing-glyph box.
  const Glyph& glyph(SizedFont& primary, char32_t c, bool bold, bool italic, double size);

  // The path of a font file: absolute names as they are, else the first hit in the fixed
  // Debian directories, else a search below /usr/share/fonts and /usr/local/share/fonts.
  static std::string findFontFile(std::string_view fileName);

 private:
  struct Face;
  struct Family {
    std::shared_ptr<Face> faces[4];  // regular, bold, italic, bold italic
  };
  std::shared_ptr<Face> openFace(const std::string& file);
  static std::string key(std::string_view name);

  struct FtLibrary;
  std::shared_ptr<FtLibrary> ft_;
  std::map<std::string, std::shared_ptr<Face>> facesByPath_;
  std::map<std::string, Family> families_;      // by lower-case name
  std::map<std::string, std::string> aliases_;  // lower-case alias -> lower-case family
  std::string defaultFamily_ = "dejavu sans";
};

}  // namespace qf
