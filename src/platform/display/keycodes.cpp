/*
 * Turns an SDL key into the runtime's key number. Keys that are consecutive in both numberings are
 * mapped by offset, the others through a switch, and a key that neither recognises is tried by its
 * physical position. The result depends on the two arguments alone.
 */
#include "platform/display/keycodes.hpp"

#include <SDL2/SDL_keyboard.h>

namespace qf {

int keyCodeFromSdl(std::int32_t key, int scancode) {
  // SDL numbers letter keys by their lower-case characters, so SDLK_c (99) becomes 'A' + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return keys::kF1 + (key - SDLK_F1);
  // SDL's F13 does not follow its F12, so these need a range of their own; they give 124 to 126.
  if (key >= SDLK_F13 && key <= SDLK_F15) return keys::kF1 + 12 + (key - SDLK_F13);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return keys::kBackspace;
    case SDLK_TAB: return keys::kTab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return keys::kShift;
    // Left and right keys share one number, and the GUI (Command) keys count as Control.
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LGUI: case SDLK_RGUI: return keys::kControl;
    case SDLK_LALT: case SDLK_RALT: return keys::kAlt;
    case SDLK_PAUSE: return keys::kPause;
    case SDLK_CAPSLOCK: return keys::kCapsLock;
    case SDLK_ESCAPE: return keys::kEscape;
    case SDLK_SPACE: return keys::kSpace;
    case SDLK_PAGEUP: return keys::kPageUp;
    case SDLK_PAGEDOWN: return keys::kPageDown;
    case SDLK_END: return keys::kEnd;
    case SDLK_HOME: return keys::kHome;
    case SDLK_LEFT: return keys::kLeft;
    case SDLK_UP: return keys::kUp;
    case SDLK_RIGHT: return keys::kRight;
    case SDLK_DOWN: return keys::kDown;
    case SDLK_INSERT: return keys::kInsert;
    case SDLK_DELETE: return keys::kDelete;
    // SDL puts keypad 0 after keypad 9, but here it comes before keypad 1 (97), so the range above
    // cannot cover it.
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return keys::kBackquote;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: break;
  }
  // Keys known only by position: the one left of 1 reads 223 on layouts where it has no
  // backquote (UK), and the extra key by the left shift is 226.
  if (scancode == SDL_SCANCODE_GRAVE) return 223;
  if (scancode == SDL_SCANCODE_NONUSBACKSLASH) return 226;
  return 0;
}

}  // namespace qf
