/*
 * Makes the one-button panel in its scare-away or surrender form, passes a click on the button on
 * as the panel's own event, and places the panel at the right of the screen.
 */
#include "ui/UI_BAITERSCAREAWAY.hpp"

#include "platform/display/event.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<UI_BAITERSCAREAWAY> UI_BAITERSCAREAWAY::create(bool scareAway) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<UI_BAITERSCAREAWAY>(kArt);
  auto panel = lib.create<UI_BAITERSCAREAWAY>(kArt);
  panel->bReturn()->SetupKey(scareAway ? "bait_scareaway" : "wmi_surrenderbtn");
  // Held weakly because the listener lives on the panel's own button: a strong pointer would make
  // the panel keep itself alive.
  std::weak_ptr<UI_BAITERSCAREAWAY> weak = panel;
  // The same notification in both forms; the baiter or the invasion listens for it.
  panel->bReturn()->addEventListener(events::kClick, [weak](Event&) {
    if (const auto p = weak.lock()) {
      Event e(k_SCARE_AWAY);
      p->dispatchEvent(e);
    }
  });
  return panel;
}

std::shared_ptr<Button> UI_BAITERSCAREAWAY::bReturn() const { return child<Button>("bReturn"); }

void UI_BAITERSCAREAWAY::Resize() {
  // Both coordinates are worked out from these rectangles, so they are refreshed first.
  GLOBAL::RefreshScreen();
  const Rect& screen = GLOBAL::_SCREEN();
  const clips::LibraryClipPtr bg = mcBG();
  setX(screen.x + screen.width - bg->width() - 10);
  setY(GLOBAL::_SCREENHUD().y - (bg->height() + 10));
}

}  // namespace qf
