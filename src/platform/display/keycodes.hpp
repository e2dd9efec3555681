#pragma once
// Key numbering of the runtime (Windows virtual-key style: A = 65, F1 = 112,
// backquote = 192, and 223 for the key left of 1 on some layouts) from SDL key codes.
#include <cstdint>

namespace qf {

namespace keys {
inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kAlt = 18,
                     kPause = 19, kCapsLock = 20, kEscape = 27, kSpace = 32, kPageUp = 33,
                     kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39,
                     kDown = 40, kInsert = 45, kDelete = 46, kF1 = 112, kBackquote = 192;
}

// sdlKeycode is an SDL_Keycode, sdlScancode an SDL_Scancode. 0 when the key has no number.
int keyCodeFromSdl(std::int32_t sdlKeycode, int sdlScancode);

}  // namespace qf
