/*
 * Binds the user-interface classes to their art in the process-wide shared clip library. The
 * binding runs inside the initialiser of a function-local static, so it happens once, on the first
 * call, and later calls only return the reference.
 */
#include "ui/UiLibrary.hpp"

#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "ui/spinners.hpp"
#include "ui/topbarButtons.hpp"

namespace qf {

clips::ClipLibrary& uiLibrary() {
  static clips::ClipLibrary& lib = [] () -> clips::ClipLibrary& {
    clips::ClipLibrary& l = clips::ClipLibrary::shared();
    l.bind<Button>(Button::kArt);
    l.bind<ButtonBrown>(ButtonBrown::kArt);
    l.bind<SmallButton>(SmallButton::kArt);
    l.bind<Checkbox>(Checkbox::kArt);
    l.bind<frame>("window_frame");
    l.bind<buttonClose>("buttonClose");
    l.bind<loading_52>("loading_52");
    l.bind<button_spinner_235>("button_spinner_235");
    l.bind<button_spinner>("button_spinner");
    bindTopBarButtons(l);
    return l;
  }();
  return lib;
}

}  // namespace qf
