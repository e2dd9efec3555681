#pragma once
// How readable a drawn text is: its contrast against what lies under it, measured from the
// rendered frame. The stage is drawn with the field and without it; the pixels that differ
// are its ink: the most inked of them gives the text's colour, the same pixels drawn without
// it what lies under it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "support/screen_player.hpp"
#include "platform/clips/button_clip.hpp"
#include "ui/Button.hpp"
#include "store/STOREPOPUP.hpp"
#include "windows/BUILDINGSPOPUP.hpp"

namespace qf::test {

// The relative luminance of an opaque RGB colour (sRGB channels made linear).
inline double relativeLuminance(std::uint32_t rgb) {
  const auto linear = [](std::uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double contrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text's contrast on the screen, or none when it puts no ink on the frame.
inline std::optional<double> drawnContrast(Stage& stage, TextField& text) {
  const int w = static_cast<int>(stage.stageWidth()), h = static_cast<int>(stage.stageHeight());
  BitmapData with(w, h, false, 0), without(w, h, false, 0);
  stage.renderAll(with);
  const bool shown = text.visible();
  text.setVisible(false);
  stage.renderAll(without);
  text.setVisible(shown);

  const Rect box = text.getBounds(&stage);
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  const int x1 = std::min(with.width(), static_cast<int>(std::ceil(box.x + box.width)));
  const int y1 = std::min(with.height(), static_cast<int>(std::ceil(box.y + box.height)));
  struct Ink {
    double difference;
    std::uint32_t on, under;
  };
  std::vector<Ink> ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t a = with.getPixel(x, y), b = without.getPixel(x, y);
      if (a == b) continue;
      double d = 0;
      for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      ink.push_back({d, a, b});
    }
  if (ink.empty()) return std::nullopt;
  // The text's colour is where a glyph covers its pixel whole: the pixel that changed most.
  // What lies under the text is the ground of its pixels, the middle of them by brightness.
  const auto most = std::max_element(ink.begin(), ink.end(), [](const Ink& l, const Ink& r) { return l.difference < r.difference; });
  std::vector<double> ground;
  ground.reserve(ink.size());
  for (const Ink& i : ink) ground.push_back(relativeLuminance(i.under));
  std::nth_element(ground.begin(), ground.begin() + static_cast<std::ptrdiff_t>(ground.size() / 2), ground.end());
  const double under = ground[ground.size() / 2];
  const auto ratio = [under](double l) { return (std::max(l, under) + 0.05) / (std::min(l, under) + 0.05); };
  const double drawn = relativeLuminance(most->on);
  // A small font's strokes never cover a pixel whole, so its most inked pixel is still a blend.
  // The field's own colour stands for its ink where the ink moves the same way from the ground.
  const TextFormat first = text.getTextFormat(0, 1);
  const double own = relativeLuminance(first.color.value_or(text.textColor()));
  const bool sameWay = (drawn - relativeLuminance(most->under)) * (own - under) > 0;
  return sameWay ? std::max(ratio(drawn), ratio(own)) : ratio(drawn);
}

// Inside a button the player cannot press now.
inline bool insideSwitchedOffButton(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (const auto* arrow = dynamic_cast<const BUILDINGSARROW*>(p)) return !arrow->active;
    if (const auto* b = dynamic_cast<const Button*>(p)) return !b->Enabled();
    if (const auto* b = dynamic_cast<const clips::ButtonClip*>(p)) return !b->enabled();
    // A store item the player cannot buy is greyed by a veil over all but its reason.
    if (const auto* item = dynamic_cast<const STOREITEM*>(p)) {
      const auto veil = item->mcScreen();
      if (!veil || !veil->visible()) return false;
      const DisplayObject* part = &o;
      while (part->parent() != item) part = part->parent();
      return item->getChildIndex(part) < item->getChildIndex(veil.get());
    }
  }
  return false;
}

// In a part of its window drawn at half opacity or less, as a cost cell the price leaves empty
// is greyed; `window` is the window, or the layer that holds it (whose own fading is left alone).
inline bool inDimmedPart(const DisplayObject& o, const DisplayObject* window, bool isWindow) {
  for (const DisplayObject* p = &o; p && p != window; p = p->parent()) {
    if (!isWindow && p->parent() == window) break;
    if (p->alpha() <= 0.5) return true;
  }
  return false;
}

// Inside a button, whose face and label colours change with its state and the pointer.
inline bool insideButton(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (dynamic_cast<const clips::ButtonClip*>(p) || dynamic_cast<const BUILDINGSARROW*>(p)) return true;
  return false;
}

// "path: text (contrast)" for every text drawn inside `within` (anywhere when none) that reads
// below `least` against what lies under it. `within` is a layer of windows, or with
// `withinIsWindow` one window, whose texts lie on its own frame and parts.
inline std::vector<std::string> lowContrastTexts(Stage& stage, const ScreenPlayer& screen,
                                                 const DisplayObject* within = nullptr, double least = 3.0,
                                                 bool skipSwitchedOff = false, bool skipButtonLabels = false,
                                                 bool withinIsWindow = false) {
  std::vector<std::string> out;
  for (const auto& t : screen.drawnTexts()) {
    // Under a dimmer or a blocker (the queue's, a lesson's) a text is dimmed on purpose: the
    // pointer at its middle reaches something that is not of its own window.
    if (within) {
      const DisplayObject* window = withinIsWindow ? within : t.get();
      if (!withinIsWindow)
        while (window->parent() && window->parent() != within) window = window->parent();
      const Rect box = screen.onScreen(*t);
      const DisplayObject* top = screen.topAt({box.x + box.width / 2, box.y + box.height / 2});
      bool own = false;
      for (const DisplayObject* p = top; p && !own; p = p->parent()) own = p == window;
      if (!own) continue;
    }
    // A switched-off control's label, and a part of a window dimmed to say it is empty, are
    // greyed on purpose.
    if (skipSwitchedOff && (insideSwitchedOffButton(*t) || inDimmedPart(*t, within, withinIsWindow))) continue;
    if (skipButtonLabels && insideButton(*t)) continue;
    if (within) {
      const DisplayObject* up = t.get();
      while (up && up != within) up = up->parent();
      if (!up) continue;
    }
    const std::optional<double> contrast = drawnContrast(stage, *t);
    if (contrast && *contrast < least)
      out.push_back(ScreenPlayer::describe(t.get()) + ": \"" + t->text() + "\" at " + std::to_string(*contrast) + ":1");
  }
  return out;
}

}  // namespace qf::test
