/*
 * Reads clip layouts from JSON into trees of NodeSpec and builds display objects from them on
 * request. loadText() checks a file through Parser and stores its arts; build() and fill() look an
 * art up and enter buildArt(), which calls fillClip(), which calls buildNode() for each child,
 * which goes back to either of them for nested clips. A BuildContext travels through this
 * recursion with the stack of arts being built and the list of clips whose setup() must wait until
 * the tree is complete. Drawings and measured boxes are cached under addresses inside the stored
 * layouts, so a stored layout must stay alive and unchanged.
 */
#include "platform/clips/clip_library.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>

#include "platform/clips/embedded_clips.hpp"
#include "platform/core/json.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/nine_slice.hpp"
#include "platform/text/text_field.hpp"

namespace qf::clips {

using Json = nlohmann::ordered_json;

// One entry of a clip's "frames" list: parts that exist on that frame alone, and property values
// that hold while it shows. A path in `set` starts with the name of a child of the clip and may go
// deeper with dots.
struct FrameSpec {
  std::string label;
  // NodeSpec is still incomplete here. std::vector allows that as a member as long as the type is
  // completed before the vector is used.
  std::vector<NodeSpec> children;
  // Path -> property -> value.
  std::vector<std::pair<std::string, Json>> set;
};

// The checked form of one layout node of any type; fields that belong to other types keep their
// defaults. The optional fields tell "not given" from a given value, so that building can leave an
// object's own setting alone.
struct NodeSpec {
  std::string type, name, use;
  double x = 0, y = 0;
  // Not given differs from 0: a use site without a width keeps the art's own, and a text field
  // without one gets a default size, while a text field given 0 stays at 0.
  std::optional<double> width, height;
  Json origin;  // null, "center" or [x, y]
  double scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  std::optional<bool> mouseEnabled, mouseChildren, buttonMode, useHandCursor;
  std::vector<fx::BitmapFilter> filters;
  // INT_MAX stands for "to the last frame"; fillClip() cuts it down to the clip's frame count.
  int firstFrame = 1, lastFrame = INT_MAX;
  Json draw;  // {"builder": ..., params} or null
  std::vector<NodeSpec> children;
  // Clips and buttons.
  int totalFrames = 1;
  // Stays empty when the layout gives "frames" as a plain count, so totalFrames can be larger than
  // this list.
  std::vector<FrameSpec> frames;
  std::vector<std::pair<std::string, int>> labels;
  // Buttons.
  Json face;
  std::vector<std::string> states;
  std::optional<std::string> label, labelKey;
  // Text.
  TextFormat format;
  std::optional<std::string> text, html;
  bool wrap = false, multiline = false, selectable = false, input = false, password = false;
  TextFieldAutoSize autoSize = TextFieldAutoSize::None;
  int maxChars = 0;
  std::optional<std::string> restrict;
  std::optional<std::uint32_t> border, background;
  // Pictures.
  std::string imageKey;
  std::vector<int> grid;    // nine-slice insets: left, top, right, bottom
  std::vector<int> source;  // nine-slice source size
};

namespace {

// The types a layout may write. "use" is missing on purpose: node() sets it itself when the "use"
// key is present, and a written type of "use" is refused.
const std::set<std::string> kTypes = {"sprite", "clip",   "text",           "bitmap",
                                      "shape",  "button", "nineSlicePanel", "image"};

// Reads one layout node, refusing keys it does not know (a typo would otherwise be lost).
class Parser {
 public:
  // Keeps a reference to the styles, so the map must outlive the parser. loadText() relies on this
  // reference when it fills the map after making its first parser.
  Parser(std::string file, const std::map<std::string, TextFormat>& styles)
      : file_(std::move(file)), styles_(styles) {}

  // Because this never returns, callers need no return statement after it, as in colour().
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw ClipDataError(file_ + ": " + where + ": " + what);
  }

  // Parses one node and, through children(), everything below it. `where` grows on the way down to
  // name the place in error messages: the third child of art "panel", named "ok", reports as
  // "panel[2].ok".
  NodeSpec node(const Json& j, const std::string& where, bool root) {
    if (!j.is_object()) fail(where, "a node must be an object");
    NodeSpec n;
    n.use = str(j, "use", where, "");
    // A root without a type is a clip, and a node with "use" gets the inner type "use". Any other
    // node without a type ends up with an empty one and fails below.
    n.type = str(j, "type", where, root ? "clip" : n.use.empty() ? "" : "use");
    if (!n.use.empty() && j.contains("type")) fail(where, "a node with \"use\" takes its type from that art");
    if (n.use.empty() && !kTypes.count(n.type))
      fail(where, n.type.empty() ? "missing \"type\"" : "unknown type '" + n.type + "'");
    if (root && n.type != "clip" && n.type != "button")
      fail(where, "the root of an art is a clip or a button");
    n.name = str(j, "name", where, "");
    std::string here = where + (n.name.empty() ? "" : "." + n.name);

    // Starts with the keys common to all types; each type's branch adds its own, and the check at
    // the end refuses the rest. "note" is accepted and not read, which leaves room for remarks in
    // the layout.
    std::set<std::string> allowed = {"type",       "name",          "use",          "x",
                                     "y",          "width",         "height",       "origin",
                                     "scale",      "scaleX",        "scaleY",       "rotation",
                                     "alpha",      "visible",       "mouseEnabled", "mouseChildren",
                                     "buttonMode", "useHandCursor", "filters",      "onFrames",
                                     "onFrame",    "note"};
    auto allow = [&](std::initializer_list<const char*> keys) {
      for (auto* k : keys) allowed.insert(k);
    };
    n.x = num(j, "x", here, 0);
    n.y = num(j, "y", here, 0);
    if (j.contains("width")) n.width = num(j, "width", here, 0);
    if (j.contains("height")) n.height = num(j, "height", here, 0);
    if (j.contains("origin")) {
      n.origin = j["origin"];
      bool ok =
          (n.origin.is_string() && (n.origin == "center" || n.origin == "topLeft")) ||
          (n.origin.is_array() && n.origin.size() == 2 && n.origin[0].is_number() && n.origin[1].is_number());
      if (!ok) fail(here, "origin is \"center\", \"topLeft\" or [x, y]");
    }
    // "scale" is the default for both axes, so scale 2 with scaleX 3 gives 3 across and 2 down.
    double s = num(j, "scale", here, 1);
    n.scaleX = num(j, "scaleX", here, s);
    n.scaleY = num(j, "scaleY", here, s);
    n.rotation = num(j, "rotation", here, 0);
    n.alpha = num(j, "alpha", here, 1);
    n.visible = flag(j, "visible", here, true);
    // These stay unset when the key is absent, so applyCommon() does not overwrite what the
    // object's class chose, such as the button mode a ButtonClip turns on in its constructor.
    for (auto [key, slot] :
         {std::pair{"mouseEnabled", &n.mouseEnabled}, std::pair{"mouseChildren", &n.mouseChildren},
          std::pair{"buttonMode", &n.buttonMode}, std::pair{"useHandCursor", &n.useHandCursor}})
      if (j.contains(key)) *slot = flag(j, key, here, true);
    if (j.contains("filters")) n.filters = filters(j["filters"], here);
    if (j.contains("onFrame")) n.firstFrame = n.lastFrame = static_cast<int>(num(j, "onFrame", here, 1));
    // Read after "onFrame", so the range wins if a node gives both.
    if (j.contains("onFrames")) {
      const Json& f = j["onFrames"];
      if (!f.is_array() || f.size() != 2 || !f[0].is_number_integer() || !f[1].is_number_integer() ||
          f[0] > f[1])
        fail(here, "onFrames is [first, last]");
      n.firstFrame = f[0].get<int>();
      n.lastFrame = f[1].get<int>();
    }

    const std::string& t = n.type;
    // A use site may change the label but not the drawing or the children, which belong to the art
    // it names.
    if (t == "use") {
      allow({"label", "labelKey"});
      button(j, n, here);
    }
    if (t == "sprite" || t == "clip" || t == "button" || t == "shape" || t == "bitmap" ||
        t == "nineSlicePanel" || t == "image") {
      allow({"draw"});
      if (j.contains("draw")) n.draw = drawSpec(j["draw"], here);
    }
    if (t == "sprite" || t == "clip" || t == "button") {
      allow({"children"});
      // Must come before frames(), which checks where these children are placed.
      n.children = children(j, "children", here);
    }
    if (t == "clip" || t == "button") {
      allow({"frames", "labels"});
      frames(j, n, here);
    }
    if (t == "button") {
      allow({"face", "states", "label", "labelKey"});
      if (j.contains("face")) n.face = drawSpec(j["face"], here);
      if (j.contains("states")) {
        for (const Json& s2 : j["states"]) {
          if (!s2.is_string()) fail(here, "states are frame labels");
          n.states.push_back(s2.get<std::string>());
        }
      } else {
        n.states = {"up", "over", "down", "disabled"};
      }
      if (j.contains("frames") || j.contains("labels")) fail(here, "a button's frames are its states");
      // A button has one frame per state, numbered in list order: states "up" and "over" give two
      // frames with "up" on 1 and "over" on 2. ButtonClip finds its looks through these labels.
      n.totalFrames = static_cast<int>(n.states.size());
      for (std::size_t i = 0; i < n.states.size(); ++i)
        n.labels.emplace_back(n.states[i], static_cast<int>(i) + 1);
      button(j, n, here);
    }
    if (t == "text") {
      allow({"text", "html", "format", "style", "wrap", "multiline", "autoSize", "selectable", "input",
             "password", "maxChars", "restrict", "border", "background"});
      textNode(j, n, here);
    }
    if (t == "image") {
      allow({"image"});
      n.imageKey = str(j, "image", here, "");
    }
    if (t == "nineSlicePanel") {
      allow({"grid", "source"});
      // With the defaults, insets of 14 in a 48 by 48 source leave a middle of 20 by 20 to
      // stretch.
      n.grid = ints(j, "grid", here, {14, 14, 14, 14}, 4);
      n.source = ints(j, "source", here, {48, 48}, 2);
      if (n.draw.is_null()) fail(here, "a nine-slice panel needs \"draw\"");
    }
    if ((t == "shape" || t == "bitmap") && n.draw.is_null()) fail(here, "a " + t + " needs \"draw\"");
    // Runs last, when the type's branches have added their keys.
    for (auto& [k, v] : j.items())
      if (!allowed.count(k)) fail(here, "unknown key \"" + k + "\" for a " + t);
    return n;
  }

 private:
  // The fallback covers an absent key only. A key with a value of the wrong kind, null included,
  // is an error; num() and flag() follow the same rule.
  std::string str(const Json& j, const char* key, const std::string& where,
                  const std::string& fallback) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) fail(where, std::string("\"") + key + "\" must be text");
    return it->get<std::string>();
  }
  double num(const Json& j, const char* key, const std::string& where, double fallback) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
  }
  bool flag(const Json& j, const char* key, const std::string& where, bool fallback) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }
  // parseColor() reports a bad value as std::invalid_argument; here it becomes a ClipDataError
  // that names the file and the node.
  std::uint32_t colour(const Json& v, const std::string& where) const {
    try {
      return parseColor(v);
    } catch (const std::invalid_argument& e) {
      fail(where, e.what());
    }
  }
  // Takes a list of exactly `count` whole numbers, none below zero. A list of another length is
  // refused rather than padded or cut.
  std::vector<int> ints(const Json& j, const char* key, const std::string& where, std::vector<int> fallback,
                        std::size_t count) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array() || it->size() != count)
      fail(where, std::string("\"") + key + "\" has the wrong shape");
    std::vector<int> out;
    for (const Json& v : *it) {
      if (!v.is_number_integer() || v.get<int>() < 0)
        fail(where, std::string("\"") + key + "\" holds whole numbers");
      out.push_back(v.get<int>());
    }
    return out;
  }
  // The colour values are parsed for the check alone and the result is dropped, so a bad colour
  // shows up at load time instead of at the first drawing. The builder's name is only checked to
  // be text here; whether such a builder exists is tested when a clip is filled.
  Json drawSpec(const Json& d, const std::string& where) const {
    if (!d.is_object() || !d.contains("builder") || !d["builder"].is_string())
      fail(where, "draw is {\"builder\": name, parameters...}");
    for (auto& [k, v] : d.items())
      if (k == "fill" || k == "fill2" || k == "line" || k == "gilt" || k == "track" || k == "titleFill")
        colour(v, where);
    return d;
  }
  // Names must be unique within one list. Unnamed children may repeat, and since each frame has
  // its own list, the same name may return on several frames.
  std::vector<NodeSpec> children(const Json& j, const char* key, const std::string& where) {
    std::vector<NodeSpec> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) fail(where, "children must be a list");
    std::set<std::string> names;
    for (std::size_t i = 0; i < it->size(); ++i) {
      out.push_back(node((*it)[i], where + "[" + std::to_string(i) + "]", false));
      const std::string& nm = out.back().name;
      // Two parts of one clip sharing a name would make look-ups find the first only.
      if (!nm.empty() && !names.insert(nm).second) fail(where, "two children named '" + nm + "'");
    }
    return out;
  }
  // Accepts "frames" as a count of 1 or more, or as a non-empty list whose length is the count.
  // The order matters: the labels and the children's ranges are checked against totalFrames, which
  // has to be known first.
  void frames(const Json& j, NodeSpec& n, const std::string& where) {
    if (j.contains("frames")) {
      const Json& f = j["frames"];
      if (f.is_number_integer() && f.get<int>() >= 1) {
        n.totalFrames = f.get<int>();
      } else if (f.is_array() && !f.empty()) {
        n.totalFrames = static_cast<int>(f.size());
        for (std::size_t i = 0; i < f.size(); ++i) {
          std::string fw = where + " frame " + std::to_string(i + 1);
          if (!f[i].is_object()) fail(fw, "a frame is an object");
          FrameSpec fs;
          fs.label = str(f[i], "label", fw, "");
          fs.children = children(f[i], "children", fw);
          if (f[i].contains("set")) {
            if (!f[i]["set"].is_object()) fail(fw, "set is {path: {property: value}}");
            for (auto& [path, props] : f[i]["set"].items()) {
              if (!props.is_object()) fail(fw, "set is {path: {property: value}}");
              for (auto& [prop, v] : props.items()) {
                // fillClip() reads these values without testing their kind, so a property added
                // here needs a branch there too, both for the value and for the base value. A
                // colour passes this line and is checked by colour() below.
                bool ok = (prop == "visible" && v.is_boolean()) || (prop == "text" && v.is_string()) ||
                          ((prop == "alpha" || prop == "x" || prop == "y") && v.is_number()) ||
                          prop == "color";
                if (!ok) fail(fw, "cannot set \"" + prop + "\" to " + v.dump());
                if (prop == "color") colour(v, fw);
              }
              // The path is kept as text. It can be resolved only when the parts exist, so a wrong
              // path fails at building, not at loading.
              fs.set.emplace_back(path, props);
            }
          }
          for (auto& [k, v] : f[i].items())
            if (k != "label" && k != "children" && k != "set" && k != "note")
              fail(fw, "unknown key \"" + k + "\"");
          if (!fs.label.empty()) n.labels.emplace_back(fs.label, static_cast<int>(i) + 1);
          n.frames.push_back(std::move(fs));
        }
      } else {
        fail(where, "frames is a count or a list of frames");
      }
    }
    if (j.contains("labels")) {
      if (!j["labels"].is_object()) fail(where, "labels is {label: frame}");
      for (auto& [l, f] : j["labels"].items()) {
        if (!f.is_number_integer() || f.get<int>() < 1 || f.get<int>() > n.totalFrames)
          fail(where, "label '" + l + "' is not on a frame of the clip");
        n.labels.emplace_back(l, f.get<int>());
      }
    }
    // A range that was not given passes, as it will be cut to fit. A given one must lie inside:
    // onFrames [2, 5] in a clip of 4 frames is refused.
    for (const NodeSpec& c : n.children)
      if (c.firstFrame < 1 || (c.lastFrame != INT_MAX && c.lastFrame > n.totalFrames))
        fail(where, "child '" + c.name + "' is placed outside the clip's frames");
  }
  // Absent entries stay unset, so a use site without a label keeps the one its art set, while an
  // empty label replaces it with nothing.
  void button(const Json& j, NodeSpec& n, const std::string& where) const {
    if (j.contains("label")) n.label = str(j, "label", where, "");
    if (j.contains("labelKey")) n.labelKey = str(j, "labelKey", where, "");
  }
  // Reads just the entries that are given, leaving the others for merge() to skip. A known key
  // with a value of the wrong kind falls through to the last branch and is reported like an
  // unknown one.
  TextFormat format(const Json& f, const std::string& where) const {
    if (!f.is_object()) fail(where, "a format is an object");
    TextFormat out;
    for (auto& [k, v] : f.items()) {
      if (k == "font" && v.is_string()) {
        out.font = v.get<std::string>();
      } else if (k == "size" && v.is_number()) {
        out.size = v.get<double>();
      } else if (k == "color") {
        out.color = colour(v, where);
      } else if ((k == "bold" || k == "italic" || k == "underline") && v.is_boolean()) {
        (k == "bold" ? out.bold : k == "italic" ? out.italic : out.underline) = v.get<bool>();
      } else if (k == "align" && v.is_string()) {
        std::string a = v.get<std::string>();
        if (a == "left")
          out.align = TextAlign::Left;
        else if (a == "center")
          out.align = TextAlign::Center;
        else if (a == "right")
          out.align = TextAlign::Right;
        else if (a == "justify")
          out.align = TextAlign::Justify;
        else
          fail(where, "align is left, center, right or justify");
      } else if ((k == "leading" || k == "letterSpacing" || k == "leftMargin" || k == "rightMargin") &&
                 v.is_number()) {
        (k == "leading"         ? out.leading
         : k == "letterSpacing" ? out.letterSpacing
         : k == "leftMargin"    ? out.leftMargin
                                : out.rightMargin) = v.get<double>();
      } else {
        fail(where, "bad format entry \"" + k + "\": " + v.dump());
      }
    }
    return out;
  }
  // Copies the fields that are set in `f` and leaves the others of `into` as they were, which is
  // what lets formats be laid over each other.
  static void merge(TextFormat& into, const TextFormat& f) {
    auto take = [](auto& a, const auto& b) {
      if (b) a = b;
    };
    take(into.font, f.font), take(into.size, f.size), take(into.color, f.color), take(into.bold, f.bold);
    take(into.italic, f.italic), take(into.underline, f.underline), take(into.align, f.align);
    take(into.leading, f.leading), take(into.letterSpacing, f.letterSpacing);
    take(into.leftMargin, f.leftMargin), take(into.rightMargin, f.rightMargin);
  }
  // Builds the format in layers, each over the one before: the base values, the named style, then
  // the node's own "format". A style of size 16 under a format that gives only a colour keeps size
  // 16.
  void textNode(const Json& j, NodeSpec& n, const std::string& where) const {
    n.format = TextFormat("DejaVu Sans", 12, 0x3A2E22, false);
    if (j.contains("style")) {
      std::string s = str(j, "style", where, "");
      auto it = styles_.find(s);
      if (it == styles_.end()) fail(where, "unknown style '" + s + "'");
      merge(n.format, it->second);
    }
    if (j.contains("format")) merge(n.format, format(j["format"], where));
    if (j.contains("text")) n.text = str(j, "text", where, "");
    if (j.contains("html")) n.html = str(j, "html", where, "");
    n.wrap = flag(j, "wrap", where, false);
    n.multiline = flag(j, "multiline", where, false);
    n.selectable = flag(j, "selectable", where, false);
    n.input = flag(j, "input", where, false);
    n.password = flag(j, "password", where, false);
    n.maxChars = static_cast<int>(num(j, "maxChars", where, 0));
    if (j.contains("restrict")) n.restrict = str(j, "restrict", where, "");
    // Giving a colour is also what turns the border on; the same goes for the background.
    if (j.contains("border")) n.border = colour(j["border"], where);
    if (j.contains("background")) n.background = colour(j["background"], where);
    std::string a = str(j, "autoSize", where, "none");
    if (a == "none")
      n.autoSize = TextFieldAutoSize::None;
    else if (a == "left")
      n.autoSize = TextFieldAutoSize::Left;
    else if (a == "center")
      n.autoSize = TextFieldAutoSize::Center;
    else if (a == "right")
      n.autoSize = TextFieldAutoSize::Right;
    else
      fail(where, "autoSize is none, left, center or right");
  }
  // Turns the list into filter values, filling gaps with defaults per type. An entry that is not
  // an object gets an empty type and so fails in the last branch.
  std::vector<fx::BitmapFilter> filters(const Json& list, const std::string& where) const {
    if (!list.is_array()) fail(where, "filters must be a list");
    std::vector<fx::BitmapFilter> out;
    for (const Json& f : list) {
      std::string t = f.is_object() ? str(f, "type", where, "") : "";
      auto n = [&](const char* k, double d) { return num(f, k, where, d); };
      auto b = [&](const char* k) { return flag(f, k, where, false); };
      auto c = [&](std::uint32_t d) { return f.contains("color") ? colour(f["color"], where) : d; };
      // The default for both directions: blur 4 with blurY 8 gives 4 across and 8 down, and with
      // none of the three given both are 6.
      double blur = n("blur", 6);
      if (t == "dropShadow") {
        fx::DropShadowFilter d;
        d.distance = n("distance", 4), d.angle = n("angle", 45), d.color = c(0x000000),
        d.alpha = n("alpha", 0.5);
        d.blurX = n("blurX", blur), d.blurY = n("blurY", blur), d.strength = n("strength", 1);
        d.quality = static_cast<int>(n("quality", 2)), d.inner = b("inner"), d.knockout = b("knockout");
        d.hideObject = b("hideObject");
        out.emplace_back(d);
      } else if (t == "glow") {
        fx::GlowFilter g;
        g.color = c(0xFFFFFF), g.alpha = n("alpha", 1), g.blurX = n("blurX", blur),
        g.blurY = n("blurY", blur);
        g.strength = n("strength", 2), g.quality = static_cast<int>(n("quality", 2)), g.inner = b("inner");
        g.knockout = b("knockout");
        out.emplace_back(g);
      } else if (t == "blur") {
        out.emplace_back(
            fx::BlurFilter{n("blurX", blur), n("blurY", blur), static_cast<int>(n("quality", 1))});
      } else {
        fail(where, "filter type is dropShadow, glow or blur");
      }
    }
    return out;
  }

  std::string file_;
  // Not a copy, see the constructor.
  const std::map<std::string, TextFormat>& styles_;
};

// The registration point of a node drawn in a w x h box.
Point originOf(const NodeSpec& n, double w, double h) {
  // The centre of a 100 by 40 box is (50, 20). A pair is taken in the box's own units, not as a
  // fraction, and "topLeft" gives the same point as no origin.
  if (n.origin.is_string()) return n.origin == "center" ? Point{w / 2, h / 2} : Point{0, 0};
  if (n.origin.is_array()) return {n.origin[0].get<double>(), n.origin[1].get<double>()};
  return {0, 0};
}

ArtRequest requestFor(const Json& draw, const Rect& r) { return ArtRequest{r, draw}; }

// Sets the properties shared by all node types. `ox` and `oy` count for leaves alone: a leaf at x
// 100 whose origin is the centre of a 40 wide box is put at 80. Other objects stay at their x,
// since their drawing is shifted by the origin instead, and so they scale and turn about that
// point.
void applyCommon(DisplayObject& obj, const NodeSpec& n, double ox, double oy, bool leaf) {
  if (!n.name.empty()) obj.setName(n.name);
  // Leaves cannot draw about a point, so their box moves instead.
  obj.setPosition(leaf ? n.x - ox : n.x, leaf ? n.y - oy : n.y);
  obj.setScaleX(n.scaleX);
  obj.setScaleY(n.scaleY);
  if (n.rotation != 0) obj.setRotation(n.rotation);
  obj.setAlpha(n.alpha);
  obj.setVisible(n.visible);
  // Written only when the layout gives them, here and below, so the object's own settings survive
  // otherwise.
  if (n.mouseEnabled) obj.setMouseEnabled(*n.mouseEnabled);
  if (n.buttonMode) obj.setButtonMode(*n.buttonMode);
  if (n.useHandCursor) obj.setUseHandCursor(*n.useHandCursor);
  // Only containers have this setting; on other objects the entry has no effect.
  if (n.mouseChildren)
    if (auto* c = obj.asContainer()) c->setMouseChildren(*n.mouseChildren);
  if (!n.filters.empty()) fx::setFilters(obj, n.filters);
}

}  // namespace

// The state of one build. artStack, owners and shared are parallel stacks: buildArt() pushes one
// entry on each for a named art and pops them together. If building throws, the entries stay, so a
// context must not be used again after that.
struct ClipLibrary::BuildContext {
  // Inner clips come before the clips that hold them, because fillClip() appends its clip after
  // its children; a parent's setup() therefore finds its children set up. The pointers do not own
  // the clips, so the root has to be held until the loop over them is done.
  std::vector<LibraryClip*> setupOrder;
  std::vector<std::string> artStack;
  // The layout of each art being built (the library's own, or a copy sized by its use site),
  // which its clips' redraws keep instead of copies of their drawing parameters.
  std::vector<std::shared_ptr<const NodeSpec>> owners;
  // Whether the innermost art's layout is the library's own, whose parts' drawings are kept.
  std::vector<bool> shared;
};

ClipLibrary::ClipLibrary(FontLibrary& fonts) : fonts_(fonts) {}
ClipLibrary::~ClipLibrary() = default;

// Created and loaded on the first call. The object is not deleted, so code that runs while the
// program exits can still use it.
ClipLibrary& ClipLibrary::shared() {
  static ClipLibrary* lib = [] {
    auto* l = new ClipLibrary();
    l->loadEmbedded();
    return l;
  }();
  return *lib;
}

// Adds all arts of a file or none: any error throws before arts_ is touched. Styles are known
// within their own file only, and an art name that is already loaded is an error rather than a
// replacement.
void ClipLibrary::loadText(std::string_view fileName, std::string_view jsonText) {
  std::string file(fileName);
  Json doc;
  try {
    doc = Json::parse(jsonText);
  } catch (const Json::exception& e) {
    throw ClipDataError(file + ": not JSON: " + e.what());
  }
  if (!doc.is_object()) throw ClipDataError(file + ": the file holds an object");
  for (auto& [k, v] : doc.items())
    if (k != "styles" && k != "clips" && k != "note")
      throw ClipDataError(file + ": unknown key \"" + k + "\"");
  std::map<std::string, TextFormat> styles;
  Parser styleReader(file, styles);
  if (doc.contains("styles")) {
    if (!doc["styles"].is_object()) throw ClipDataError(file + ": styles is {name: format}");
    for (auto& [name, f] : doc["styles"].items()) {
      // A style is read as the format of a throw-away text node.
      NodeSpec probe = styleReader.node(Json{{"type", "text"}, {"format", f}}, "style " + name, false);
      // The probe returns with textNode()'s base values beneath the style's own entries, so a
      // style that gives just a size also carries the base font and colour.
      styles[name] = probe.format;
    }
  }
  Parser parser(file, styles);
  // Arts gather here until the last one has parsed.
  std::map<std::string, std::shared_ptr<const NodeSpec>> added;
  if (!doc.contains("clips") || !doc["clips"].is_object()) throw ClipDataError(file + ": missing \"clips\"");
  for (auto& [art, node] : doc["clips"].items()) {
    if (arts_.count(art)) throw ClipDataError(file + ": art '" + art + "' is already loaded");
    added[art] = std::make_shared<NodeSpec>(parser.node(node, art, true));
  }
  arts_.insert(added.begin(), added.end());
}

// Stops at the first file that throws; arts from the files before it stay loaded.
void ClipLibrary::loadFiles(std::span<const EmbeddedText> files) {
  for (const EmbeddedText& f : files) loadText(f.name, f.text);
}

void ClipLibrary::loadEmbedded() { loadFiles(embeddedClipFiles()); }

bool ClipLibrary::has(std::string_view art) const { return arts_.find(art) != arts_.end(); }
// Tells whether a factory is registered for the name, not whether the art is loaded.
bool ClipLibrary::bound(std::string_view art) const { return factories_.find(art) != factories_.end(); }

std::vector<std::string> ClipLibrary::artNames() const {
  std::vector<std::string> out;
  for (auto& [n, s] : arts_) out.push_back(n);
  return out;
}

int ClipLibrary::totalFrames(std::string_view art) const {
  auto it = arts_.find(art);
  if (it == arts_.end()) throw std::out_of_range("no clip art named '" + std::string(art) + "'");
  return it->second->totalFrames;
}

// setup() is held back until the whole tree stands, so a clip can look for its parts and labels
// there. Unknown names throw std::out_of_range from buildArt().
LibraryClipPtr ClipLibrary::build(std::string_view art) const {
  BuildContext ctx;
  LibraryClipPtr root = buildArt(std::string(art), ctx, nullptr);
  for (LibraryClip* c : ctx.setupOrder) c->setup();
  return root;
}

// Builds the art into a clip that already exists. The clip must be owned by a shared_ptr by now,
// because buildArt() calls shared_from_this() on it; calling this from the clip's constructor
// would throw. Its own setup() runs too, after those of its parts.
void ClipLibrary::fill(LibraryClip& clip, std::string_view art) const {
  BuildContext ctx;
  buildArt(std::string(art), ctx, nullptr, &clip);
  for (LibraryClip* c : ctx.setupOrder) c->setup();
}

// Gives the measured boxes without building the art itself. The context is filled by hand as
// buildArt() would do it, so that measure() sees the art as the one being built and may use the
// cache. An art with no measured names gives an empty list, not a null pointer.
std::shared_ptr<const std::vector<LibraryClip::MeasuredPart>> ClipLibrary::measuredParts(std::string_view art) const {
  auto it = arts_.find(art);
  if (it == arts_.end()) throw std::out_of_range("no clip art named '" + std::string(art) + "'");
  const auto names = measuredNames_.find(art);
  if (names == measuredNames_.end()) return std::make_shared<const std::vector<LibraryClip::MeasuredPart>>();
  BuildContext ctx;
  ctx.artStack.push_back(it->first);
  ctx.owners.push_back(it->second);
  ctx.shared.push_back(true);
  return measure(*it->second, names->second, ctx, it->first);
}

void ClipLibrary::drawInto(Graphics& g, const Json& draw, const Rect& r) const {
  builders_.draw(draw["builder"].get<std::string>(), g, requestFor(draw, r));
}

// Draws through a cache when the layout is the stored one. A layout sized at its use site is a
// temporary copy whose address may be reused later, so it is drawn directly. So is a Graphics that
// already holds something, because the assignment at the end would replace its content.
void ClipLibrary::drawPart(Graphics& g, const Json& draw, const Rect& r, const BuildContext& ctx) const {
  // A part of the library's own layout looks the same every time it is built at that size:
  // it is drawn once and copied after.
  if (ctx.shared.empty() || !ctx.shared.back() || !g.empty()) return drawInto(g, draw, r);
  // The address of the parameters stands for their content, which holds because stored layouts do
  // not change. The box is part of the key, as the same drawing may be asked for at another size.
  const DrawnKey key{&draw, r.x, r.y, r.width, r.height};
  auto it = drawn_.find(key);
  if (it == drawn_.end()) {
    Graphics made;
    drawInto(made, draw, r);
    it = drawn_.emplace(key, std::move(made)).first;
  }
  g = it->second;
}

// Draws the part as a vector shape and copies that onto a transparent bitmap. The bitmap is at
// least 1 by 1, so a node without a size still gets a valid one.
ConstBitmapDataPtr ClipLibrary::raster(const Json& draw, int w, int h, const BuildContext& ctx) const {
  auto shape = std::make_shared<Shape>();
  drawPart(shape->graphics(), draw, {0, 0, static_cast<double>(w), static_cast<double>(h)}, ctx);
  auto bmp = std::make_shared<BitmapData>(std::max(1, w), std::max(1, h), true, 0);
  bmp->draw(*shape);
  return bmp;
}

// Builds a named art, either as a new clip or into `into`. `useSite` is the node that uses the
// art, null at the root, and only its size is read here; buildNode() applies the rest afterwards.
LibraryClipPtr ClipLibrary::buildArt(const std::string& art, BuildContext& ctx, const NodeSpec* useSite,
                                     LibraryClip* into) const {
  auto it = arts_.find(art);
  // At the root the caller asked for a wrong name. Deeper down the layout itself is wrong, so the
  // error names the art that holds the bad use.
  if (it == arts_.end()) {
    if (ctx.artStack.empty()) throw std::out_of_range("no clip art named '" + art + "'");
    throw ClipDataError("clip '" + ctx.artStack.back() + "' uses unknown art '" + art + "'");
  }
  // Catches loops of any length, such as A using B using A, which would recurse without end. The
  // stack holds only arts still being built, so using one art twice side by side is allowed.
  if (std::find(ctx.artStack.begin(), ctx.artStack.end(), art) != ctx.artStack.end())
    throw ClipDataError("clip '" + art + "' uses itself");
  // A use site's size replaces the art's own, so faces are drawn at the size they show.
  std::shared_ptr<const NodeSpec> owner = it->second;
  if (useSite && (useSite->width || useSite->height)) {
    // The stored layout serves other builds, so the size goes into a copy. A use site that gives
    // only a width keeps the art's own height.
    auto sized = std::make_shared<NodeSpec>(*it->second);
    if (useSite->width) sized->width = useSite->width;
    if (useSite->height) sized->height = useSite->height;
    owner = std::move(sized);
  }
  const NodeSpec& spec = *owner;
  ctx.artStack.push_back(art);
  ctx.owners.push_back(owner);
  // Compares pointers, so a copy counts as not shared even if its size equals the art's own.
  ctx.shared.push_back(owner == it->second);
  LibraryClipPtr clip;
  // A clip passed in comes first, then a registered factory, and the layout's type decides only
  // when there is neither.
  auto f = factories_.find(art);
  if (into)
    clip = std::static_pointer_cast<LibraryClip>(into->shared_from_this());
  else if (f != factories_.end())
    clip = f->second();
  else if (spec.type == "button")
    clip = std::make_shared<ButtonClip>();
  else
    clip = std::make_shared<LibraryClip>();
  clip->art_ = art;
  clip->setName(art);
  // applyCommon() moves the clip to the layout's x and y, so the position is noted first and put
  // back after. A filled clip thus stays where its owner placed it, and a new one starts at 0, 0
  // until its use site moves it.
  const Point at = into ? Point{into->x(), into->y()} : Point{0, 0};
  applyCommon(*clip, spec, 0, 0, false);
  // applyCommon() may have set the name written in the layout; an art's root goes by the art's
  // name until a use site renames it.
  clip->setName(art);
  clip->setPosition(at.x, at.y);
  // Measured parts are left out of the tree by fillClip(), so the names apply only to a clip
  // passed in or made by a factory. A clip made from the layout's type gets all its parts.
  const auto measured = into || f != factories_.end() ? measuredNames_.find(art) : measuredNames_.end();
  fillClip(*clip, spec, ctx, art, "", measured != measuredNames_.end() ? &measured->second : nullptr);
  ctx.artStack.pop_back();
  ctx.owners.pop_back();
  ctx.shared.pop_back();
  return clip;
}

// Builds each named direct child of the layout, sets it up, notes its bounds and position, and
// lets it go. Children that belong to a single frame are not looked at.
std::shared_ptr<const std::vector<LibraryClip::MeasuredPart>> ClipLibrary::measure(
    const NodeSpec& spec, const std::vector<std::string>& names, BuildContext& ctx, const std::string& art) const {
  // The library's own layout measures alike every time; a layout sized at its use site is
  // measured for that build only.
  const bool keep = !ctx.shared.empty() && ctx.shared.back();
  if (keep)
    if (auto it = measuredBoxes_.find(&spec); it != measuredBoxes_.end()) return it->second;
  auto boxes = std::make_shared<std::vector<LibraryClip::MeasuredPart>>();
  for (const NodeSpec& c : spec.children) {
    if (c.name.empty() || std::find(names.begin(), names.end(), c.name) == names.end()) continue;
    // Built apart, set up and measured as a direct child of the root would be.
    BuildContext apart;
    // The stacks are copied so that nested uses still find loops and the right layout. setupOrder
    // stays separate, because its pointers go stale when the part is released at the end of this
    // pass and must not reach the outer loop.
    apart.artStack = ctx.artStack;
    apart.owners = ctx.owners;
    apart.shared = ctx.shared;
    DisplayObjectPtr part = buildNode(c, apart, art, c.name);
    for (LibraryClip* l : apart.setupOrder) l->setup();
    boxes->push_back({c.name, part->getBounds(nullptr), {part->x(), part->y()}});
  }
  if (keep) measuredBoxes_[&spec] = boxes;
  return boxes;
}

// Puts a layout into a clip in a fixed order: frames and labels, the drawing, the children, the
// per-frame values, and the label text. Children must exist before the paths in `set` can be
// resolved and before the base values can be read from them.
void ClipLibrary::fillClip(LibraryClip& clip, const NodeSpec& spec, BuildContext& ctx, const std::string& art,
                           const std::string& path, const std::vector<std::string>* measured) const {
  clip.art_ = art;
  clip.artPath_ = path;
  clip.setTotalFrames(spec.totalFrames);
  for (auto& [label, frame] : spec.labels) clip.addFrameLabel(frame, label);
  double w = spec.width.value_or(0), h = spec.height.value_or(0);
  Point o = originOf(spec, w, h);
  clip.artW_ = w, clip.artH_ = h;
  // Kept as a fraction so the registration point moves along with a new size: an origin of 50 in a
  // width of 100 is 0.5, and at width 300 the drawing starts at -150. A size of 0 gives 0 and
  // avoids the division.
  clip.originFx_ = w > 0 ? o.x / w : 0, clip.originFy_ = h > 0 ? o.y / h : 0;
  // Tested before anything is drawn, so the message can name the clip and the path of the part.
  for (const Json* d : {&spec.draw, &spec.face})
    if (!d->is_null() && !builders_.has((*d)["builder"].get<std::string>()))
      throw ClipDataError("clip '" + art + "'" + (path.empty() ? "" : ", '" + path + "'") +
                          ": unknown art builder '" + (*d)["builder"].get<std::string>() + "'");

  auto childPath = [&](const NodeSpec& c) { return path.empty() ? c.name : path + "." + c.name; };
  // The clip's direct parts by name, used below to resolve the first step of a `set` path.
  std::map<std::string, DisplayObjectPtr> named;
  // Button faces lie below everything else, one per state frame.
  std::vector<std::weak_ptr<Shape>> faces;
  if (spec.type == "button" && !spec.face.is_null())
    for (std::size_t i = 0; i < spec.states.size(); ++i) {
      auto face = std::make_shared<Shape>();
      face->setName("face");
      clip.placeOnFrame(face, static_cast<int>(i) + 1);
      // The redraw holds the faces weakly and skips those that are gone, so it does not keep a
      // removed face alive.
      faces.push_back(face);
    }
  if (!spec.draw.is_null() || !faces.empty()) {
    // The redraw keeps its own copy of the builders: the clip may outlive the library.
    LibraryClip* self = &clip;
    // The layout is kept alive by the clip rather than copied: many clips share one.
    std::shared_ptr<const NodeSpec> layout(ctx.owners.back(), &spec);
    // The clip stores this function, so `self` stays valid while it can run, and a shared pointer
    // here would make a cycle that keeps the clip alive. `layout` points at this node but shares
    // ownership of the whole art's layout, which matters for a clip nested in a sized copy.
    clip.redraw_ = [self, faces, layout, builders = builders_](double fw, double fh) {
      const Json& draw = layout->draw;
      Rect r{-self->originFx_ * fw, -self->originFy_ * fh, fw, fh};
      self->graphics().clear();
      if (!draw.is_null())
        builders.draw(draw["builder"].get<std::string>(), self->graphics(), ArtRequest{r, draw});
      for (std::size_t i = 0; i < faces.size(); ++i) {
        auto shape = faces[i].lock();
        if (!shape) continue;
        // The layout is shared and constant, so the state is added to a copy; it tells the builder
        // which face to draw.
        Json params = layout->face;
        params["state"] = layout->states[i];
        shape->graphics().clear();
        builders.draw(params["builder"].get<std::string>(), shape->graphics(), ArtRequest{r, params});
      }
    };
    // Without faces the first drawing can come from drawPart()'s cache. Faces are drawn from a
    // temporary copy of the parameters, whose address could not serve as a key, so they go through
    // the redraw at once.
    if (faces.empty()) {
      clip.graphics().clear();
      drawPart(clip.graphics(), spec.draw, {-clip.originFx_ * w, -clip.originFy_ * h, w, h}, ctx);
    } else {
      clip.redraw_(w, h);
    }
  }
  if (measured) clip.measured_ = measure(spec, *measured, ctx, art);
  for (const NodeSpec& c : spec.children) {
    // A measured part leaves only its box in measured_. It is not in `named` either, so a `set`
    // path that starts with it fails below.
    if (measured && !c.name.empty() && std::find(measured->begin(), measured->end(), c.name) != measured->end())
      continue;
    DisplayObjectPtr obj = buildNode(c, ctx, art, childPath(c));
    // A child without a range has INT_MAX as its last frame, which becomes 4 in a clip of 4
    // frames.
    clip.placeOnFrames(obj, c.firstFrame, std::min(c.lastFrame, spec.totalFrames));
    if (!c.name.empty()) named[c.name] = obj;
  }
  for (std::size_t i = 0; i < spec.frames.size(); ++i)
    for (const NodeSpec& c : spec.frames[i].children) {
      DisplayObjectPtr obj = buildNode(c, ctx, art, childPath(c));
      clip.placeOnFrame(obj, static_cast<int>(i) + 1);
      // When a name returns on several frames, it stands for the first part built with it, and a
      // child from the main list comes before the frames' own.
      if (!c.name.empty() && !named.count(c.name)) named[c.name] = obj;
    }
  // Per-frame properties: resolve each path once, note the value shown on other frames.
  for (std::size_t i = 0; i < spec.frames.size(); ++i)
    for (auto& [p, props] : spec.frames[i].set) {
      // "panel.title" looks up "panel" here and leaves "title" for resolvePath(). A path without a
      // dot is the part itself. If the first part is not a container but the path goes on, the
      // target stays null and the error below is thrown.
      auto dot = p.find('.');
      auto head = named.find(p.substr(0, dot));
      DisplayObjectPtr target;
      if (head != named.end())
        target = dot == std::string::npos      ? head->second
                 : head->second->asContainer() ? resolvePath(*head->second->asContainer(), p.substr(dot + 1))
                                               : nullptr;
      if (!target)
        throw ClipDataError("clip '" + art + "' frame " + std::to_string(i + 1) + ": no part '" + p +
                            "' to set");
      for (auto& [prop, v] : props.items()) {
        // Text goes into the text field of the entry and all else into the number, with visibility
        // as 1 or 0.
        LibraryClip::FrameOverride o{static_cast<int>(i) + 1, target, prop, "", 0};
        if (prop == "text")
          o.text = v.get<std::string>();
        else if (prop == "visible")
          o.number = v.get<bool>() ? 1 : 0;
        else if (prop == "color")
          o.number = parseColor(v);
        else
          o.number = v.get<double>();
        clip.overrides_.push_back(o);
        // One base value is enough per part and property: alpha set on frames 2 and 3 gives two
        // overrides but one base. Its frame is 0, which is no real frame, as frames count from 1.
        bool known = std::any_of(clip.baseValues_.begin(), clip.baseValues_.end(), [&](const auto& b) {
          return b.property == prop && b.target.lock() == target;
        });
        if (known) continue;
        LibraryClip::FrameOverride base{0, target, prop, "", 0};
        // A part that is not a text field has neither text nor text colour; its base is then an
        // empty text, or -1, which no colour equals.
        auto* tf = dynamic_cast<TextField*>(target.get());
        if (prop == "text")
          base.text = tf ? tf->text() : "";
        else if (prop == "visible")
          base.number = target->visible() ? 1 : 0;
        else if (prop == "alpha")
          base.number = target->alpha();
        else if (prop == "x")
          base.number = target->x();
        else if (prop == "y")
          base.number = target->y();
        else if (prop == "color")
          base.number = tf ? tf->textColor() : -1;
        clip.baseValues_.push_back(base);
      }
    }
  // Comes after the base values are read, so these are the layout's own and do not depend on a
  // frame being shown.
  clip.gotoAndStop(1);
  // A key without a text shows the key itself until relabel() finds a text for it. For a used art
  // this runs first and the use site's label follows in buildNode(), so the use site wins.
  if (auto* b = dynamic_cast<ButtonClip*>(&clip)) {
    if (spec.labelKey)
      b->setLabelKey(*spec.labelKey, spec.label.value_or(*spec.labelKey));
    else if (spec.label)
      b->setLabel(*spec.label);
  }
  ctx.setupOrder.push_back(&clip);
}

// Builds one node by its type. What is left after all the branches is a text field, since Parser
// lets no unknown type through. A std::invalid_argument thrown on the way is passed on as a
// ClipDataError naming the art and the path.
DisplayObjectPtr ClipLibrary::buildNode(const NodeSpec& n, BuildContext& ctx, const std::string& art,
                                        const std::string& path) const {
  double w = n.width.value_or(0), h = n.height.value_or(0);
  Point o = originOf(n, w, h);
  // The node's box as seen from its registration point: a centred 100 by 40 node gets (-50, -20,
  // 100, 40), so its drawing lies around 0, 0.
  Rect box{-o.x, -o.y, w, h};
  auto where = [&] { return "clip '" + art + "', '" + path + "'"; };
  try {
    if (n.type == "use") {
      // Passing the node lets buildArt() draw the art at the size given here instead of scaling
      // it.
      LibraryClipPtr c = buildArt(n.use, ctx, &n);
      if (auto* b = dynamic_cast<ButtonClip*>(c.get())) {
        if (n.labelKey)
          b->setLabelKey(*n.labelKey, n.label.value_or(*n.labelKey));
        else if (n.label)
          b->setLabel(*n.label);
      }
      // An unnamed use goes by the art's name, so code can still find it. applyCommon() then
      // replaces the position, scale, alpha and visibility of the art's root even where the use
      // site gives none, while the root's rotation, filters and mouse settings stay unless the use
      // site has its own.
      NodeSpec placed = n;
      if (n.name.empty()) placed.name = n.use;
      applyCommon(*c, placed, 0, 0, false);
      return c;
    }
    if (n.type == "clip" || n.type == "button") {
      LibraryClipPtr c =
          n.type == "button" ? std::make_shared<ButtonClip>() : std::make_shared<LibraryClip>();
      applyCommon(*c, n, o.x, o.y, false);
      // A clip written inside an art is part of that art, so nothing is pushed on the stacks and
      // its drawings follow the same caching rule.
      fillClip(*c, n, ctx, art, path);
      return c;
    }
    if (n.type == "sprite") {
      auto s = std::make_shared<Sprite>();
      applyCommon(*s, n, o.x, o.y, false);
      if (!n.draw.is_null()) drawPart(s->graphics(), n.draw, box, ctx);
      for (const NodeSpec& c : n.children) s->addChild(buildNode(c, ctx, art, path + "." + c.name));
      return s;
    }
    if (n.type == "shape") {
      auto s = std::make_shared<Shape>();
      applyCommon(*s, n, o.x, o.y, false);
      drawPart(s->graphics(), n.draw, box, ctx);
      return s;
    }
    if (n.type == "bitmap") {
      // Sizes are rounded up, so a 20.4 wide node gets 21 pixels and its edge is not cut off.
      auto b = std::make_shared<Bitmap>(
          raster(n.draw, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)), ctx));
      applyCommon(*b, n, o.x, o.y, true);
      return b;
    }
    if (n.type == "nineSlicePanel") {
      int sw = n.source[0], sh = n.source[1];
      // The stretched middle is what the insets leave of the source, but at least one pixel each
      // way, even when the insets fill it all.
      IntRect inner{n.grid[0], n.grid[1], std::max(1, sw - n.grid[0] - n.grid[2]),
                    std::max(1, sh - n.grid[1] - n.grid[3])};
      auto p = std::make_shared<fx::ScaleBitmap>(raster(n.draw, sw, sh, ctx), inner, true);
      // A panel without a size, or with 0, shows at the size of its source.
      p->setSize(w > 0 ? w : sw, h > 0 ? h : sh);
      applyCommon(*p, n, o.x, o.y, true);
      return p;
    }
    if (n.type == "image") {
      auto slot = std::make_shared<ImageSlot>();
      applyCommon(*slot, n, o.x, o.y, false);
      slot->key_ = n.imageKey;
      slot->left_ = box.x, slot->top_ = box.y, slot->w_ = w, slot->h_ = h;
      auto ph = std::make_shared<Shape>();
      ph->setName("placeholder");
      if (n.draw.is_null())
        drawInto(ph->graphics(), Json{{"builder", "icon"}}, box);
      else
        drawPart(ph->graphics(), n.draw, box, ctx);
      slot->placeholder_ = ph;
      slot->addChild(ph);
      return slot;
    }
    // text
    auto tf = std::make_shared<TextField>(fonts_);
    tf->setDefaultTextFormat(n.format);
    // A size given as 0 is kept: code shows such a field later by sizing it.
    tf->setSize(n.width.value_or(100), n.height.value_or(20));
    tf->setWordWrap(n.wrap);
    tf->setMultiline(n.multiline);
    // An input field is selectable whatever the layout says.
    tf->setSelectable(n.selectable || n.input);
    if (n.input) tf->setType(TextFieldType::Input);
    tf->setDisplayAsPassword(n.password);
    tf->setMaxChars(n.maxChars);
    if (n.restrict) tf->setRestrict(*n.restrict);
    if (n.border) tf->setBorder(true), tf->setBorderColor(*n.border);
    if (n.background) tf->setBackground(true), tf->setBackgroundColor(*n.background);
    // If both are given, the HTML text wins and the plain text is ignored.
    if (n.html)
      tf->setHtmlText(*n.html);
    else if (n.text && !n.text->empty())  // a new field holds no text already
      tf->setText(*n.text);
    tf->setAutoSize(n.autoSize);
    // The position is set after the size, the text and the auto-sizing, so it holds whatever those
    // did to the field. The origin's offset comes from the size in the layout, not from the
    // field's measured size.
    applyCommon(*tf, n, o.x, o.y, true);
    return tf;
  } catch (const std::invalid_argument& e) {
    throw ClipDataError(where() + ": " + e.what());
  }
}

}  // namespace qf::clips
