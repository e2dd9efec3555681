#pragma once
// The clip library with the user-interface classes bound to their art: the buttons, the check
// box, the window frames and the spinners come back with their behaviour. Game code builds
// its windows from this one, so a clip is the same class whoever built it first.
#include <memory>

#include "platform/clips/clip_library.hpp"

namespace qf {

clips::ClipLibrary& uiLibrary();

// The art built as T, T bound to it on first use.
template <class T>
std::shared_ptr<T> uiCreateBound(const char* art) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(art)) lib.bind<T>(art);
  return lib.create<T>(art);
}

}  // namespace qf
