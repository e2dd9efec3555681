/*
 * Shows the result of an attack and offers the way back to the map, but only once the save has
 * settled. Show refills a single reused window, locks its button and starts the wait; the wait's
 * callback unlocks the button, and pressing it opens the map and moves the popup queue on. The
 * m_ready flag ties these steps together.
 */
#include "maproom3/MapRoom3AttackFinishedPopup.hpp"

#include <algorithm>

#include "maproom/PopupAttackEnd.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Looks at the window on show and at the waiting windows of each popup group, since a pushed
// window may be in either place.
bool queued(const DisplayObjectPtr& window) {
  if (POPUPS::currentWindow() == window) return true;
  for (const char* group : POPUPS::kGroups) {
    const auto waiting = POPUPS::queuedWindows(group);
    if (std::find(waiting.begin(), waiting.end(), window) != waiting.end()) return true;
  }
  return false;
}

}  // namespace

const clips::LibraryClipPtr& MapRoom3AttackFinishedPopup::graphic() {
  // Built on first use and kept, so the click listener is attached just once however often the
  // popup is shown.
  if (!m_graphic) {
    m_graphic = uiLibrary().build(popup_attackend::kArt);
    m_graphic->child<Button>("bAction")->addEventListener(events::kClick, [this](Event&) { pressed(); });
  }
  return m_graphic;
}

std::shared_ptr<Button> MapRoom3AttackFinishedPopup::bAction() { return graphic()->child<Button>("bAction"); }

void MapRoom3AttackFinishedPopup::Show(bool won) {
  const clips::LibraryClipPtr& w = graphic();
  const bool outpost = BASE::isOutpost();
  const char* title = won ? "newmap_destroyed" : "popup_attackended_title";
  // A win at an outpost picks newmap_des_pl1 and elsewhere newmap_des_wm2; a loss picks between
  // the two failed texts in the same way.
  const char* message = won ? (outpost ? "newmap_des_pl1" : "newmap_des_wm2")
                            : (outpost ? "mr3_popup_attackended_failedOutpost" : "mr3_popup_attackended_failedWMYard");
  w->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get(title)));
  w->child<TextField>("tMessage")->setHtmlText(KEYS::Get(message));
  w->child<TextField>("tProcessing")->setHtmlText(KEYS::Get("please_wait"));
  w->child<frame>("mcFrame")->Setup(false);
  bAction()->SetupKey("btn_openmap");
  bAction()->Enabled(false);
  // Comes after the button is disabled and the wait text set, because the callback reverses both.
  waitForSave();
  // Shown again while it is still up or waiting: the same window, refilled, once in the queue.
  if (!queued(w)) POPUPS::Push(w);
}

void MapRoom3AttackFinishedPopup::waitForSave() {
  m_ready = false;
  // Drops a wait left from an earlier Show, so that an old callback cannot unlock the button for
  // the new one.
  if (m_waiting) m_graphic->removeEventListener(m_waiting);
  m_waiting = whenSaveSettled(*m_graphic, [this] {
    m_waiting = {};
    m_ready = true;
    bAction()->Enabled(true);
    m_graphic->child<TextField>("tProcessing")->setHtmlText("");
  });
}

void MapRoom3AttackFinishedPopup::pressed() {
  if (!m_ready) return;
  // Cleared before the map opens, so a second click does nothing until another Show has waited for
  // its save.
  m_ready = false;
  MapRoomManager::instance().SetupAndShow();
  Hide();
}

void MapRoom3AttackFinishedPopup::Hide() { POPUPS::Next(); }

}  // namespace qf
