#pragma once
// The clip library: named art ("popup_error", "Button_CLIP", ...) built from our layout data
// (assets/clips/*.json, see assets/clips/FORMAT.md) into display trees.
//
//   ClipLibrary lib;                                // standard builders, no data
//   lib.loadEmbedded();                             // the layouts compiled into the binary
//   lib.bind<MessageBoxClip>("MESSAGE_CLIP");       // the art comes back as that class
//   auto box = lib.create<MessageBoxClip>("MESSAGE_CLIP");
//
// Construction is two-phase: the whole tree is built first, then setup() runs on every
// library clip in it, children before parents, so a class's setup may rely on its parts
// (including bound classes nested inside it) being set up already.
#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/clips/art_builders.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/embedded_text.hpp"
#include "platform/text/font_library.hpp"

namespace qf::clips {

// Malformed layout data: names the file and the place inside it.
class ClipDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NodeSpec;

class ClipLibrary {
 public:
  explicit ClipLibrary(FontLibrary& fonts = FontLibrary::shared());
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // A process-wide library with the embedded layouts loaded.
  static ClipLibrary& shared();

  // Adds the art of one layout file. Throws ClipDataError on malformed data, unknown keys,
  // unknown types or builders, and art names already loaded; nothing is added then.
  void loadText(std::string_view fileName, std::string_view jsonText);
  void loadFiles(std::span<const EmbeddedText> files);
  void loadEmbedded();

  bool has(std::string_view art) const;
  std::vector<std::string> artNames() const;  // sorted
  // Frame count of the art's root (throws std::out_of_range for an unknown art).
  int totalFrames(std::string_view art) const;

  // Makes `art` come back as T (a LibraryClip subclass with a default constructor). The parts
  // of the art's root named in `measured` are parts the class only measures (hit areas, spots
  // where something goes): they are not built, and T reads their boxes through partBox.
  template <class T>
  void bind(std::string art, std::vector<std::string> measured = {}) {
    static_assert(std::is_base_of_v<LibraryClip, T>, "bound classes derive from LibraryClip");
    measuredBoxes_.clear();
    if (measured.empty())
      measuredNames_.erase(art);
    else
      measuredNames_[art] = std::move(measured);
    factories_[std::move(art)] = [] { return std::static_pointer_cast<LibraryClip>(std::make_shared<T>()); };
  }
  bool bound(std::string_view art) const;

  // Builds the art and runs the setup pass. Throws std::out_of_range for an unknown art
  // name and ClipLookupError when the built root is not a T.
  LibraryClipPtr build(std::string_view art) const;
  // Builds the art into a clip made beforehand (of the art's bound class, held by a shared
  // pointer) and runs the setup pass, so an object can exist, placed and listened to, before
  // its tree. The clip keeps its position; everything else is as build() makes it.
  void fill(LibraryClip& clip, std::string_view art) const;
  // The boxes of the parts the art's bound class only measures, as its built copies have them
  // (none when the art measures none). Throws std::out_of_range for an unknown art.
  std::shared_ptr<const std::vector<LibraryClip::MeasuredPart>> measuredParts(std::string_view art) const;
  template <class T = LibraryClip>
  std::shared_ptr<T> create(std::string_view art) const {
    LibraryClipPtr root = build(art);
    auto typed = std::dynamic_pointer_cast<T>(root);
    if (!typed)
      throw ClipLookupError(std::string(art), "",
                            "built as " + typeName(typeid(*root)) + ", not " + typeName(typeid(T)));
    return typed;
  }

  // Changing the builders forgets the drawings kept so far.
  ArtBuilders& builders() {
    drawn_.clear();
    measuredBoxes_.clear();
    return builders_;
  }
  const ArtBuilders& builders() const { return builders_; }

 private:
  struct BuildContext;
  // `into`, when given, is filled instead of a new clip being made.
  LibraryClipPtr buildArt(const std::string& art, BuildContext& ctx, const NodeSpec* useSite,
                          LibraryClip* into = nullptr) const;
  DisplayObjectPtr buildNode(const NodeSpec& spec, BuildContext& ctx, const std::string& art,
                             const std::string& path) const;
  void fillClip(LibraryClip& clip, const NodeSpec& spec, BuildContext& ctx, const std::string& art,
                const std::string& path, const std::vector<std::string>* measured = nullptr) const;
  // The boxes of the measured parts of an art's root, each part built once to be measured.
  std::shared_ptr<const std::vector<LibraryClip::MeasuredPart>> measure(const NodeSpec& spec,
                                                                       const std::vector<std::string>& names,
                                                                       BuildContext& ctx, const std::string& art) const;
  void drawInto(Graphics& g, const nlohmann::ordered_json& draw, const Rect& r) const;
  // drawInto for a part of an art being built, through the kept drawings.
  void drawPart(Graphics& g, const nlohmann::ordered_json& draw, const Rect& r, const BuildContext& ctx) const;
  ConstBitmapDataPtr raster(const nlohmann::ordered_json& draw, int w, int h, const BuildContext& ctx) const;

  FontLibrary& fonts_;
  ArtBuilders builders_;
  std::map<std::string, std::shared_ptr<const NodeSpec>, std::less<>> arts_;
  std::map<std::string, std::function<LibraryClipPtr()>, std::less<>> factories_;
  // Drawings of the layouts' parts by the part's drawing parameters and box.
  struct DrawnKey {
    const nlohmann::ordered_json* draw;
    double x, y, w, h;
    auto operator<=>(const DrawnKey&) const = default;
  };
  mutable std::map<DrawnKey, Graphics> drawn_;
  // The parts each bound art's class only measures, and their boxes by the library's own layout.
  std::map<std::string, std::vector<std::string>, std::less<>> measuredNames_;
  mutable std::map<const NodeSpec*, std::shared_ptr<const std::vector<LibraryClip::MeasuredPart>>> measuredBoxes_;
};

}  // namespace qf::clips
