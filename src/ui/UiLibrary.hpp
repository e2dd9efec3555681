#pragma once
// The clip library with the user-interface classes bound to their art: the buttons, the check
// box, the window frames and the spinners come back with their behaviour. Game code builds
// its windows from this one, so a clip is the same class whoever built it first.
#include <memory>

#include "platform/clips/clip_library.hpp"

namespace qf {

clips::ClipLibrary& uiLibrary();

// A clip of the art's class, binding the class to the art on first use.
template <class T>
std::shared_ptr<T> createBoundClip(const char* art) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(art)) lib.bind<T>(art);
  return lib.create<T>(art);
}

}  // namespace qf
