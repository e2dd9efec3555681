#pragma once
// The clip library with the user-interface classes bound to their art: the buttons, the check
// box, the window frames and the spinners come back with their behaviour. Game code builds
// its windows from this one, so a clip is the same class whoever built it first.
#include "platform/clips/clip_library.hpp"

namespace qf {

clips::ClipLibrary& uiLibrary();

}  // namespace qf
