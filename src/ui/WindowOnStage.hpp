#pragma once
// A window's open flag stands for a window on the screen. A yard load drops the old screen
// layers with the windows on them, and a window can leave by another road than its Hide; a
// flag left standing then turns the window's button into one that does nothing.
#include <initializer_list>
#include <memory>

#include "platform/display/display_object.hpp"

namespace qf {

// Clears open when none of the windows it stands for is on the stage any more. Returns what
// is left of it: true while one of them is still shown.
inline bool stillOpen(bool& open, std::initializer_list<const DisplayObject*> windows) {
  if (!open) return false;
  for (const DisplayObject* w : windows)
    if (w && w->stage()) return true;
  open = false;
  return false;
}

// The same for a window whose held pointer is its open flag: the pointer is forgotten once the
// window is off the stage.
template <class Window>
bool stillOpen(std::shared_ptr<Window>& window) {
  if (window && !window->stage()) window = nullptr;
  return window != nullptr;
}

}  // namespace qf
