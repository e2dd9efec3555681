#pragma once
// Clips built by the clip library, and typed look-ups of their named children.
//
// A window's code reaches the parts of its art by name: `child<TextField>("tA")` or
// `path<Clip>("mc.mcR1.mcBar")`. A required part that is missing, or of another type,
// throws ClipLookupError naming the art and the full path inside it, so a layout that
// drifted from its code fails at the first use rather than drawing nothing.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip.hpp"

namespace qf::clips {

class ClipLibrary;

class ClipLookupError : public std::runtime_error {
 public:
  ClipLookupError(std::string art, std::string path, const std::string& reason);
  const std::string& art() const { return art_; }
  const std::string& path() const { return path_; }

 private:
  std::string art_, path_;
};

// The readable name of a C++ type for messages ("qf::TextField" -> "TextField").
std::string typeName(const std::type_info& t);

// Follows a dotted path of child names; nullptr when a step is missing. `missingAt`
// receives the first name that was not found.
DisplayObjectPtr resolvePath(const DisplayObjectContainer& from, std::string_view path,
                             std::string* missingAt = nullptr);

class LibraryClip : public Clip {
 public:
  LibraryClip() = default;

  // The art this clip belongs to and its path inside that art ("" for the art's root).
  const std::string& artName() const { return art_; }
  const std::string& artPath() const { return artPath_; }

  // Called once the whole tree is built, children before their parents.
  virtual void setup() {}

  // Size of the clip's own art (its layout "draw", and a button's faces). resizeArt draws
  // that art again at another size about the same registration point, so rounded corners
  // and rims keep their look; children stay where they are.
  double artWidth() const { return artW_; }
  double artHeight() const { return artH_; }
  virtual void resizeArt(double width, double height);

  // A direct child by name, of type T, or ClipLookupError.
  template <class T>
  std::shared_ptr<T> child(std::string_view name) const {
    return require<T>(name, false);
  }
  // A descendant by dotted path, of type T, or ClipLookupError.
  template <class T>
  std::shared_ptr<T> path(std::string_view dotted) const {
    return require<T>(dotted, true);
  }
  // The same look-up for optional parts: nullptr when missing or of another type.
  template <class T>
  std::shared_ptr<T> findChild(std::string_view dotted) const {
    return std::dynamic_pointer_cast<T>(resolvePath(*this, dotted));
  }

  // A part of the art that the clip's class only measures (see ClipLibrary::bind): its bounds
  // and its position in this clip's coordinates, as they would be had it been built.
  struct MeasuredPart {
    std::string name;
    Rect box;
    Point at;
  };
  // ClipLookupError when the art has no such measured part.
  const MeasuredPart& measuredPart(std::string_view name) const;
  Rect partBox(std::string_view name) const { return measuredPart(name).box; }
  Point partPosition(std::string_view name) const { return measuredPart(name).at; }

  // The box of the own art in local coordinates.
  Rect artBox() const { return {-originFx_ * artW_, -originFy_ * artH_, artW_, artH_}; }

  // A per-frame property of a named part (see the layout format's "set" of a frame).
  struct FrameOverride {
    int frame = 1;
    std::weak_ptr<DisplayObject> target;
    std::string property;  // "visible", "alpha", "x", "y", "color", "text"
    std::string text;      // for "text"
    double number = 0;     // for the others (colour as 0xRRGGBB, visible as 0/1)
  };

 protected:
  void frameChanged() override;

 private:
  friend class ClipLibrary;
  template <class T>
  std::shared_ptr<T> require(std::string_view p, bool dotted) const {
    DisplayObjectPtr found = lookup(p, dotted);
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) wrongType(p, *found, typeid(T));
    return typed;
  }
  // The child (never null: throws when missing).
  DisplayObjectPtr lookup(std::string_view p, bool dotted) const;
  [[noreturn]] void wrongType(std::string_view p, const DisplayObject& found,
                              const std::type_info& want) const;
  std::string fullPath(std::string_view p) const;

  // Sets the tracked overrides' properties to their values for the current frame.
  void applyOverrides();

  std::string art_, artPath_;
  double artW_ = 0, artH_ = 0;
  // The registration point as a share of the art's size (0.5 for centred art).
  double originFx_ = 0, originFy_ = 0;
  std::function<void(double, double)> redraw_;
  std::vector<FrameOverride> overrides_;
  // Values of overridden properties on frames that set none, recorded at build time.
  std::vector<FrameOverride> baseValues_;
  std::shared_ptr<const std::vector<MeasuredPart>> measured_;
};

using LibraryClipPtr = std::shared_ptr<LibraryClip>;

}  // namespace qf::clips
