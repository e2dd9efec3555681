#include "maproom/PopupAttackEnd.hpp"

#include <memory>

#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

DisplayObjectPtr PopupAttackEnd::Build(const std::string& art, bool victory, std::function<void()> next) {
  clips::LibraryClipPtr window = uiLibrary().build(art);
  window->child<TextField>("tTitle")->setHtmlText(
      "<b>" + KEYS::Get(victory ? "popup_attackend_won_title" : "popup_attackend_lost_title") + "</b>");
  window->child<TextField>("tBody")->setHtmlText(
      KEYS::Get(victory ? "popup_attackend_won_body" : "popup_attackend_lost_body"));
  std::shared_ptr<Button> button = window->child<Button>("bAction");
  button->SetupKey("btn_continue");
  button->Highlight(true);
  // Pressed: wait, frame by frame, until no save is due or on the wire, then move on once.
  auto pressed = std::make_shared<bool>(false);
  std::weak_ptr<Button> weakButton = button;
  button->addEventListener(events::kClick, [pressed, weakButton](Event&) {
    if (*pressed) return;
    *pressed = true;
    if (auto b = weakButton.lock()) {
      b->SetupKey("btn_saving");
      b->Enabled(false);
    }
  });
  auto done = std::make_shared<bool>(false);
  window->addEventListener(events::kEnterFrame, [pressed, done, next = std::move(next)](Event&) {
    if (!*pressed || *done || !BASE::saveSettled()) return;
    *done = true;
    POPUPS::Next();
    next();
  });
  return window;
}

void PopupAttackEnd::LoadHome() {
  const bool realmAttack = GLOBAL::_loadmode() != GLOBAL::mode();
  if (realmAttack && MAPROOM_DESCENT::DescentPassed())
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
  else
    BASE::LoadBase("", 0, 0, "build", false,
                   MapRoomManager::instance().isInMapRoom3() ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD);
}

void PopupAttackEnd::Show(bool victory) {
  POPUPS::Push(Build("popup_attackend", victory, [] {
    if (MapRoomManager::instance().isInMapRoom2())
      GLOBAL::ShowMap();
    else
      LoadHome();
  }));
}

}  // namespace qf
