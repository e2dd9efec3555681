/*
 * Resolves family names to FreeType faces and renders their glyphs into coverage bitmaps, keeping
 * what it has opened and rendered. The constructor registers the families and aliases below;
 * font() then turns a name into a family, a style into a face and a size into a SizedFont, while
 * glyph() turns to the default family for characters the primary face lacks. Faces are shared by
 * file path and own their sizes, so the pointers handed out last as long as the face. A change
 * counter tells the per-thread memo in font() when its family pointer is stale.
 */
#include "platform/text/font_library.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace qf {

// A failed start leaves lib null; openFace then opens nothing and every addFamily returns false.
struct FontLibrary::FtLibrary {
  FT_Library lib = nullptr;
  FtLibrary() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~FtLibrary() {
    if (lib) FT_Done_FreeType(lib);
  }
};

// One opened face file and its sizes.
struct FontLibrary::Face {
  std::shared_ptr<FtLibrary> ft;  // outlives the face
  FT_Face face = nullptr;
  std::map<int, std::unique_ptr<SizedFont>> sizes;  // by size in 1/64 pixel
  ~Face() {
    // FT_Done_Face frees the face's remaining sizes too, so they go first; otherwise each Impl
    // would release an FT_Size that is already gone.
    sizes.clear();
    if (face) FT_Done_Face(face);
  }
};

struct SizedFont::Impl {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  ~Impl() {
    if (size) FT_Done_Size(size);
  }
};

bool SizedFont::hasGlyph(char32_t c) const { return FT_Get_Char_Index(impl_->face, c) != 0; }

const Glyph& SizedFont::glyph(char32_t c) {
  if (auto it = cache_.find(c); it != cache_.end()) return it->second;
  // The entry goes in before rendering, so a glyph that fails stays cached with what was filled in
  // so far and is not tried again. References stay good as the map grows.
  Glyph& g = cache_[c];
  // The sizes of one file share a single FT_Face, and loading uses whichever size is active.
  FT_Activate_Size(impl_->size);
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, c);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return g;
  // A 16.16 fixed-point value: 491520 / 65536 is 7.5 pixels. It is set before rendering, so a
  // glyph without a usable bitmap still moves the pen.
  g.advance = face->glyph->linearHoriAdvance / 65536.0;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    // pitch is the distance between rows in bytes and may exceed the width, so rows are copied one
    // by one into a packed bitmap.
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
  }
  return g;
}

namespace {

// Moves whenever any library gains a family or an alias or goes: the kept family of the last
// name looked up holds only while it stands.
std::atomic<std::uint64_t> fontChanges{0};

// Where Debian's font packages put their files.
const char* const kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/freefont",
};
const char* const kSearchRoots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

struct FamilySpec {
  const char* name;
  FontFiles files;
};

// The UI face, the stand-in for the display face "Rozarozev" (a heavy face in every
// style), and the serif and monospaced faces of the same package.
const FamilySpec kFamilies[] = {
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"Rozarozev",
     {"FreeSansBold.ttf", "FreeSansBold.ttf", "FreeSansBoldOblique.ttf", "FreeSansBoldOblique.ttf"}},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
};

// Followed one step only: the right side has to be a family name, not another alias.
const std::pair<const char*, const char*> kAliases[] = {
    {"_sans", "DejaVu Sans"},
    {"Arial", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Helvetica", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"sans-serif", "DejaVu Sans"},
    {"_serif", "DejaVu Serif"},
    {"serif", "DejaVu Serif"},
    {"_typewriter", "DejaVu Sans Mono"},
    {"Courier New", "DejaVu Sans Mono"},
    {"monospace", "DejaVu Sans Mono"},
};

std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t\"'");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\"'");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string FontLibrary::key(std::string_view name) {
  std::string k = trim(name);
  for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return k;
}

std::string FontLibrary::findFontFile(std::string_view fileName) {
  namespace fs = std::filesystem;
  if (fileName.empty()) return {};
  std::error_code ec;
  const fs::path name(fileName);
  if (name.is_absolute()) return fs::is_regular_file(name, ec) ? name.string() : std::string();
  for (const char* dir : kFontDirs) {
    fs::path p = fs::path(dir) / name;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  for (const char* root : kSearchRoots) {
    if (!fs::is_directory(root, ec)) continue;
    // An error ends the walk of this root without throwing, and the next root is tried.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
    }
  }
  return {};
}

// A family whose regular file is absent is not registered. Its aliases still are, and names
// leading to it resolve to the default family.
FontLibrary::FontLibrary() : ft_(std::make_shared<FtLibrary>()) {
  for (const auto& f : kFamilies) addFamily(f.name, f.files);
  for (const auto& [alias, family] : kAliases) addAlias(alias, family);
}

// Another library could later be built at this address; the moved counter keeps font()'s memo from
// matching it with a destroyed family.
FontLibrary::~FontLibrary() { ++fontChanges; }

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

std::shared_ptr<FontLibrary::Face> FontLibrary::openFace(const std::string& file) {
  if (!ft_->lib) return nullptr;
  const std::string path = findFontFile(file);
  if (path.empty()) return nullptr;
  // Keyed by the path found, so styles and families that name one file share a face and its
  // rendered glyphs.
  if (auto it = facesByPath_.find(path); it != facesByPath_.end()) return it->second;
  auto face = std::make_shared<Face>();
  face->ft = ft_;
  if (FT_New_Face(ft_->lib, path.c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
  facesByPath_[path] = face;
  return face;
}

bool FontLibrary::addFamily(const std::string& name, const FontFiles& files) {
  Family fam;
  fam.faces[0] = openFace(files.regular);
  if (!fam.faces[0]) return false;
  const std::string* others[] = {&files.bold, &files.italic, &files.boldItalic};
  for (int i = 0; i < 3; ++i) {
    fam.faces[i + 1] = others[i]->empty() ? nullptr : openFace(*others[i]);
  }
  // A missing bold italic borrows bold, then italic; any missing style borrows regular.
  if (!fam.faces[3]) fam.faces[3] = fam.faces[1] ? fam.faces[1] : fam.faces[2];
  // No slot is null after this, which font() relies on. With only regular and italic files, bold
  // becomes regular and bold italic becomes italic.
  for (auto& f : fam.faces) {
    if (!f) f = fam.faces[0];
  }
  // A replaced family's faces stay in facesByPath_, so SizedFont pointers given out earlier remain
  // valid.
  families_[key(name)] = std::move(fam);
  ++fontChanges;
  return true;
}

void FontLibrary::addAlias(const std::string& alias, const std::string& family) {
  aliases_[key(alias)] = key(family);
  ++fontChanges;
}

// For "Foo, Verdana" the piece "foo" is unknown; the next starts at 4, is trimmed to "verdana",
// and its alias gives "dejavu sans". The default is returned without a check that it is
// registered, so font() looks again.
std::string FontLibrary::resolveFamily(std::string_view name) const {
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t comma = name.find(',', start);
    if (comma == std::string_view::npos) comma = name.size();
    std::string k = key(name.substr(start, comma - start));
    if (auto a = aliases_.find(k); a != aliases_.end()) k = a->second;
    if (families_.count(k)) return k;
    start = comma + 1;
  }
  return defaultFamily_;
}

// Takes the whole string as one name; a comma list is not split here.
bool FontLibrary::hasFamily(std::string_view name) const {
  std::string k = key(name);
  if (auto a = aliases_.find(k); a != aliases_.end()) k = a->second;
  return families_.count(k) != 0;
}

SizedFont* FontLibrary::font(std::string_view family, bool bold, bool italic, double size) {
  // Text asks for the same few families over and over: the last name's family is kept until
  // the library's families or aliases change.
  struct Last {
    const FontLibrary* library = nullptr;
    std::uint64_t generation = 0;
    std::string name;
    const Family* family = nullptr;
  };
  thread_local Last last;
  const Family* found = nullptr;
  // The kept pointer is used only when library, counter and name all match, since any of them
  // changing may lead to another family.
  if (last.library == this && last.generation == fontChanges.load() && last.name == family) {
    found = last.family;
  } else {
    auto it = families_.find(resolveFamily(family));
    if (it == families_.end()) {
      it = families_.find(defaultFamily_);
      if (it == families_.end()) {
        if (families_.empty()) return nullptr;
        it = families_.begin();
      }
    }
    found = &it->second;
    last = {this, fontChanges.load(), std::string(family), found};
  }
  // Bold adds 1 and italic 2, matching the order of Family::faces: bold italic is 3.
  Face& face = *found->faces[(bold ? 1 : 0) + (italic ? 2 : 0)];
  if (!std::isfinite(size)) size = 12;
  // Sizes are keyed in 1/64 pixel: 12.5 becomes 800. The clamp also keeps the conversion to int in
  // range.
  const int size64 = static_cast<int>(std::lround(std::clamp(size, 1.0, 256.0) * 64));
  auto& slot = face.sizes[size64];
  if (!slot) {
    auto sized = std::make_unique<SizedFont>();
    sized->impl_ = std::make_shared<SizedFont::Impl>();
    sized->impl_->face = face.face;
    FT_New_Size(face.face, &sized->impl_->size);
    // FT_Set_Char_Size changes the active size, so the new one has to be activated first. At 72
    // dpi a point is a pixel.
    FT_Activate_Size(sized->impl_->size);
    FT_Set_Char_Size(face.face, 0, size64, 72, 72);
    // Font units to pixels: at size 12 with 2048 units per em, an ascender of 1900 gives about
    // 11.13.
    const double scale = size64 / 64.0 / face.face->units_per_EM;
    FontMetrics& m = sized->metrics_;
    // The typographic box of the face, as the runtime measures lines.
    m.ascent = face.face->ascender * scale;
    // FreeType counts descender and underline position upwards from the baseline, so both are
    // negated.
    m.descent = -face.face->descender * scale;
    m.underlinePosition = std::max(1.0, -face.face->underline_position * scale);
    m.underlineThickness = std::max(1.0, std::round(face.face->underline_thickness * scale));
    slot = std::move(sized);
  }
  return slot.get();
}

// The style and size should be those primary was made with, as the fallback face is fetched with
// them.
const Glyph& FontLibrary::glyph(SizedFont& primary, char32_t c, bool bold, bool italic, double size) {
  if (!primary.hasGlyph(c)) {
    SizedFont* fallback = font(defaultFamily_, bold, italic, size);
    if (fallback && fallback != &primary && fallback->hasGlyph(c)) return fallback->glyph(c);
  }
  return primary.glyph(c);
}

}  // namespace qf
