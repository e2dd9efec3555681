#pragma once
// A window's open flag stands for a window on the screen. A yard load replaces the screen
// layers, and the windows on the old ones go with them; a window can also leave by another
// road than its Hide. A flag left standing then turns the window's button into one that does
// nothing.
#include <initializer_list>
#include <memory>

#include "platform/display/display_object.hpp"

namespace qf {

// The window stands on one of the current screen layers.
bool onTheLayers(const DisplayObject* window);

// Clears open when none of the windows it stands for is on the current layers any more.
// Returns what is left of it: true while one of them is still there.
inline bool stillOpen(bool& open, std::initializer_list<const DisplayObject*> windows) {
  if (!open) return false;
  for (const DisplayObject* w : windows)
    if (onTheLayers(w)) return true;
  open = false;
  return false;
}

// The same rule for code that only asks whether a window is open (the queue's wait, the
// tutorial, the camera): a flag whose window went off the layers is cleared; a flag set with no
// window made stands as it is.
inline bool openOnTheLayers(bool& open, const DisplayObject* window) {
  if (open && window && !onTheLayers(window)) open = false;
  return open;
}

// The same for a window whose held pointer is its open flag: the pointer is forgotten once the
// window is off the layers.
template <class Window>
bool stillOpen(std::shared_ptr<Window>& window) {
  if (window && !onTheLayers(window.get())) window = nullptr;
  return window != nullptr;
}

}  // namespace qf
