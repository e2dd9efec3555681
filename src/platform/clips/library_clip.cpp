/*
 * Finds named parts of a built clip and keeps their per-frame properties current. Required
 * look-ups go through lookup, which turns a missing part into a ClipLookupError carrying the art
 * and full path. On a frame change, applyOverrides walks the base values and sends each through
 * setProperty, replaced by the current frame's override if there is one. An override without a
 * base value for the same target and property therefore has no effect.
 */
#include "platform/clips/library_clip.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/text/text_field.hpp"

namespace qf::clips {

ClipLookupError::ClipLookupError(std::string art, std::string path, const std::string& reason)
    : std::runtime_error("clip '" + art + "'" + (path.empty() ? "" : ", '" + path + "'") + ": " + reason),
      art_(std::move(art)),
      path_(std::move(path)) {}

std::string typeName(const std::type_info& t) {
  int status = 0;
  char* raw = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : t.name();
  // The demangler allocates its result with malloc, so it is freed here once copied; after a
  // failure raw is null and free does nothing.
  std::free(raw);
  // Longer prefixes go first: stripping "qf::" before "qf::clips::" would leave "clips::" behind.
  // Every occurrence is erased, including those inside template arguments.
  for (std::string_view prefix : {"qf::clips::", "qf::fx::", "qf::"})
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
      name.erase(at, prefix.size());
  return name;
}

DisplayObjectPtr resolvePath(const DisplayObjectContainer& from, std::string_view path,
                             std::string* missingAt) {
  const DisplayObjectContainer* at = &from;
  DisplayObjectPtr found;
  while (true) {
    auto dot = path.find('.');
    std::string_view step = path.substr(0, dot);
    found = at ? at->getChildByName(step) : nullptr;
    // An empty step, as in "a..b" or a trailing dot, counts as missing whatever the child search
    // returned.
    if (!found || step.empty()) {
      if (missingAt) *missingAt = std::string(step);
      return nullptr;
    }
    if (dot == std::string_view::npos) return found;
    path.remove_prefix(dot + 1);
    // If this is null, the next step is the one reported missing.
    at = found->asContainer();
  }
}

std::string LibraryClip::fullPath(std::string_view p) const {
  return artPath_.empty() ? std::string(p) : artPath_ + "." + std::string(p);
}

DisplayObjectPtr LibraryClip::lookup(std::string_view p, bool dotted) const {
  std::string missing;
  DisplayObjectPtr found;
  if (dotted) {
    found = resolvePath(*this, p, &missing);
  } else {
    found = getChildByName(p);
    missing = std::string(p);
  }
  if (!found) {
    std::string reason = "missing child '" + missing + "'";
    if (!dotted && p.find('.') != std::string_view::npos) reason += " (use path() for dotted names)";
    throw ClipLookupError(art_, fullPath(p), reason);
  }
  return found;
}

const LibraryClip::MeasuredPart& LibraryClip::measuredPart(std::string_view name) const {
  if (measured_)
    for (const MeasuredPart& m : *measured_)
      if (m.name == name) return m;
  throw ClipLookupError(art_, fullPath(name), "no measured part '" + std::string(name) + "'");
}

void LibraryClip::wrongType(std::string_view p, const DisplayObject& found,
                            const std::type_info& want) const {
  throw ClipLookupError(art_, fullPath(p), "is a " + typeName(typeid(found)) + ", not a " + typeName(want));
}

namespace {

void setProperty(DisplayObject& obj, const LibraryClip::FrameOverride& o) {
  if (o.property == "visible") {
    obj.setVisible(o.number != 0);
  } else if (o.property == "alpha") {
    obj.setAlpha(o.number);
  } else if (o.property == "x") {
    obj.setX(o.number);
  } else if (o.property == "y") {
    obj.setY(o.number);
  } else if (o.property == "text") {
    if (auto* tf = dynamic_cast<TextField*>(&obj)) tf->setText(o.text);
  } else if (o.property == "color") {
    // Negative values clamp to 0 before the unsigned cast, so a text field turns black while other
    // art loses its tint below.
    auto rgb = static_cast<std::uint32_t>(std::max(0.0, o.number));
    if (auto* tf = dynamic_cast<TextField*>(&obj)) {
      tf->setTextColor(rgb);
    } else if (o.number < 0) {  // the untinted look
      ColorTransform ct;
      ct.alphaMultiplier = obj.colorTransform().alphaMultiplier;
      obj.setColorTransform(ct);
    } else {
      // Other art is tinted: every pixel takes the colour, alpha kept.
      ColorTransform ct = obj.colorTransform();
      // With zero multipliers the offsets alone set the colour: 0xFF8000 gives 255, 128, 0.
      ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0;
      ct.redOffset = (rgb >> 16) & 0xFF;
      ct.greenOffset = (rgb >> 8) & 0xFF;
      ct.blueOffset = rgb & 0xFF;
      obj.setColorTransform(ct);
    }
  }
}

}  // namespace

void LibraryClip::frameChanged() { applyOverrides(); }

void LibraryClip::resizeArt(double width, double height) {
  artW_ = std::max(0.0, width);
  artH_ = std::max(0.0, height);
  if (redraw_) redraw_(artW_, artH_);
}

void LibraryClip::applyOverrides() {
  for (const FrameOverride& base : baseValues_) {
    auto target = base.target.lock();
    if (!target) continue;
    const FrameOverride* use = &base;
    // The scan runs to the end, so the last match wins. With base alpha 1 and 0.5 set on frame 3,
    // frame 4 returns to 1.
    for (const FrameOverride& o : overrides_)
      if (o.frame == currentFrame() && o.property == base.property && o.target.lock() == target) use = &o;
    setProperty(*target, *use);
  }
}

}  // namespace qf::clips
