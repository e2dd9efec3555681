#pragma once
// The starter-kit help window, as far as the bottom menu needs it so far: its text and a
// button that closes it (the kit window it opens comes with the yard planner).
#include <memory>

#include "platform/clips/clip_library.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

class popup_prefab_help {
 public:
  popup_prefab_help() = delete;
  static constexpr const char* kArt = "popup_prefab_help";
  static clips::LibraryClipPtr Create() {
    clips::LibraryClipPtr mc = uiLibrary().create(kArt);
    mc->child<TextField>("tTitle")->setText(KEYS::Get("prefab_help_title"));
    mc->child<TextField>("tBody")->setText(KEYS::Get("prefab_help_body"));
    mc->path<TextField>("bAction.tLabel")->setText(KEYS::Get("btn_close"));
    mc->child<DisplayObject>("bAction")->addEventListener(events::kClick, [](Event&) { POPUPS::Next(); });
    return mc;
  }
};

}  // namespace qf
