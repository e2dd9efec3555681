#pragma once
// What the locker, the academy and the lab share: the monster popup, the feed button, kind
// names and the working animation's cadence.
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

class BFOUNDATION;

namespace production {

// The kind's name text ("#m_..." through the language file); the id when the table lacks it.
std::string kindName(const std::string& id);
// The name text of the yard's building, or of its type's record when there is none.
std::string buildingName(const BFOUNDATION* building, int type);
// The highlighted "btn_warnyourfriends" button posting [id, title, body, picture, 0].
YardWindow::Button feedButton(value::Json story);
// Queues a `popup_monster` window with the text, the picture and the buttons.
void pushMonsterPopup(const std::string& text, const std::string& image, std::vector<YardWindow::Button> buttons);
// The working animation of the locker and the lab, one frame call: every third in calm
// modes (build, help, view with no attackers on the yard), else every tenth.
void workingFrame(BFOUNDATION& b, int& counter, bool working);
// A new window on the window layer behind a click blocker.
void addWindow(const DisplayObjectPtr& window);
// A new window on the window layer behind a click blocker, centred and scaling up.
template <class Window>
void showWindow(const std::shared_ptr<Window>& window) {
  addWindow(window);
  window->Center();
  window->ScaleUp();
}
// The window closed: the blocker goes, the "close" sound plays, the building is deselected.
void hideWindow(const DisplayObjectPtr& window);
// [code, the kind's number, more...] to the statistics.
void stat(int code, const std::string& id, value::Json more = value::Json::array());

}  // namespace production
}  // namespace qf
