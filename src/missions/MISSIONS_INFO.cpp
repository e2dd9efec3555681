/*
 * Fills the detail window of one quest and wires its collect button. createForMission makes the
 * clip and copies the quest into it, then construct sets the texts, picture, reward and button by
 * whether the quest stands at completion 1. Closing goes through QUESTS::Hide, both from Hide and
 * after a successful collect.
 */
#include "missions/MISSIONS_INFO.hpp"

#include "maproom_advanced/PopupInfoMonster.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/QuestDetail.hpp"
#include "progression/SpecialRewardInfo.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

std::shared_ptr<MISSIONS_INFO> MISSIONS_INFO::create(const std::string& missionID) {
  auto window = createForMission<MISSIONS_INFO>(missionID);
  // This has to follow createForMission, which copies in the quest that construct reads.
  if (window) window->construct();
  return window;
}

void MISSIONS_INFO::construct() {
  const QuestRecord& q = _missionObject;
  child<TextField>("tReward")->setHtmlText("<b>" + KEYS::Get("popup_label_reward") + "</b>");
  Resize();
  // Only state 1 counts as completed here; a quest in state 2, already collected, would get the
  // open frame and a disabled button.
  const bool completed = QUESTS::completion(q.id) == 1;
  const std::string text = "<b>" + questdetail::description(q) + "</b><br>";
  child<TextField>("tDescription")
      ->setHtmlText(completed ? "<b>" + KEYS::Get("q_ui_completed") + "</b><br>" + text : text);
  child<TextField>("tHint")->setHtmlText(questdetail::hint(q, completed));
  const auto self = std::static_pointer_cast<MISSIONS_INFO>(shared_from_this());
  questdetail::loadPicture(self, q, {});
  const questdetail::RewardLines lines = questdetail::showReward(*this, q);
  _monsterRewardMC = lines.monster;
  _specialReward = lines.special;

  auto collect = child<Button>("bCollect");
  collect->SetupKey("btn_collect");
  // During a pending purchase the button gets no listener, so this window stays unable to collect
  // even if the purchase ends while it is open.
  if (!BASE::purchasePending()) {
    collect->addEventListener(events::kClick, Collect(q.id));
    collect->Enabled(completed);
    collect->Highlight(completed);
    child<DisplayObject>("mcArrow")->setVisible(completed);
  } else {
    collect->Enabled(false);
  }
  gotoAndStop(completed ? kCompletedFrame : kOpenFrame);
  // The frame's art goes in beneath the content once the window's frame is chosen: a frame
  // change puts the clip's own children below everything added by code, the art included,
  // which would then cover the text and take the collect button's presses.
  child<frame>("mcFrame")->Setup(true);
}

std::function<void(Event&)> MISSIONS_INFO::Collect(const std::string& questID) {
  // The handler keeps the quest id and not the window; the window stays open when CollectB returns
  // false.
  return [questID](Event&) {
    if (QUESTS::CollectB(questID)) QUESTS::Hide();
  };
}

void MISSIONS_INFO::Hide() { QUESTS::Hide(); }

void MISSIONS_INFO::Resize() {
  const Point centre = GLOBAL::_SCREENCENTER();
  setPosition(centre.x, centre.y);
}

}  // namespace qf
