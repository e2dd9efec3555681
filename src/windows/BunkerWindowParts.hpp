#pragma once
// Parts both bunker windows share: the border drawn under the window's paged art, and the
// guide, whose press shows the next page on the art's second frame and, on the last page,
// goes back to the first frame.
#include <string>

#include "platform/display/sprite.hpp"
#include "ui/frame.hpp"

#include "platform/clips/button_clip.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"

namespace qf {

// A paged art keeps its own parts below whatever code adds to it on every page change, so the
// border of its "mcFrame" is drawn in the window, under the art, instead.
inline void placeBorderUnder(Sprite& window, clips::LibraryClip& art) {
  auto border = art.child<frame>("mcFrame");
  border->Setup(false);
  if (const auto& drawn = border->frameArt()) window.addChildAt(drawn, 0);
}

// The page shown after the press: 1 to `pages`, or 0 with the guide closed.
inline int stepBunkerGuide(clips::LibraryClip& art, int page, int pages) {
  ++page;
  if (page > pages) {
    art.gotoAndStop(1);
    return 0;
  }
  art.gotoAndStop(2);
  art.child<TextField>("txtGuide")->setHtmlText(KEYS::Get("bunker_tut_" + std::to_string(page)));
  if (page == 1) {
    auto next = art.child<clips::ButtonClip>("bContinue");
    next->setLabelKey("btn_continue", KEYS::Get("btn_continue"));
  }
  return page;
}

}  // namespace qf
