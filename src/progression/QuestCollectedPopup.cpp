/*
 * Builds the window that follows a collected quest and posts the quest to the feed from its
 * button. Queue lays out the library art around the body text, then hands the window to the POPUPS
 * queue. The button's handler calls Brag, which fills the feed texts with the quest's name and the
 * list from CollectedList, and then moves the queue on.
 */
#include "progression/QuestCollectedPopup.hpp"

#include <memory>

#include "buildings/CREATURELOCKER.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

using Json = value::Json;

namespace {

// The first `tag` in `text` becomes `with`.
std::string replaceFirst(std::string text, const std::string& tag, const std::string& with) {
  if (const std::size_t at = text.find(tag); at != std::string::npos) text.replace(at, tag.size(), with);
  return text;
}

std::string kindName(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  return KEYS::Get(row ? row->name : id);
}

}  // namespace

std::string QuestCollectedPopup::CollectedList(const QuestRecord& q) {
  const auto& names = GLOBAL::_resourceNames();
  // Everything the quest gives is listed, resources first, then monsters, then the weapon, with
  // zero resources left out. The detail panel differs: there a monster or weapon line takes the
  // place of the resources.
  std::vector<std::pair<double, std::string>> items;
  for (std::size_t i = 0; i < q.reward.size(); ++i)
    if (q.reward[i] > 0)
      items.emplace_back(static_cast<double>(q.reward[i]), KEYS::Get(i < names.size() ? names[i] : ""));
  if (q.givesMonsters()) items.emplace_back(q.monster_reward, kindName(q.reward_creatureid));
  if (q.givesWeapon()) {
    const SiegeWeapon* w = SiegeWeapons::getWeapon(q.siegeweapon_reward);
    items.emplace_back(q.siegeweapon_rewardcount, w ? w->name : q.siegeweapon_reward);
  }
  return GLOBAL::Array2String(items);
}

void QuestCollectedPopup::Brag(const QuestRecord& q) {
  const std::string name = q.nameText();
  const std::string list = CollectedList(q);
  const auto fill = [&](const std::string& key) {
    return replaceFirst(replaceFirst(KEYS::Get(key), "#questname#", name), "#collected#", list);
  };
  GLOBAL::CallJS("sendFeed", Json::array({"quest-collected", fill(q.streamTitle), fill(q.streamDescription),
                                           q.streamImage, 0}));
}

void QuestCollectedPopup::Queue(const QuestRecord& quest) {
  clips::LibraryClipPtr window = uiLibrary().build(kArt);
  auto text = window->child<TextField>("tA");
  text->setHtmlText("<b>" + KEYS::Get("pop_questcollected_body", Json{{"v1", quest.nameText()}}) + "</b>");
  const bool picture = !quest.questimage.empty();
  // A text 40 high gives 310 with a picture and 120 without. At 310 the background starts at -155,
  // the text at -135, the image at -75 and the button at 110.
  const double height = text->height() + 80 + (picture ? 190 : 0);
  auto bg = window->child<frame>("mcBG");
  bg->resizeArt(bg->artWidth(), height);
  bg->setY(-std::trunc(height / 2));
  bg->Setup(true);  // its close moves the queue on, without a post
  text->setY(bg->y() + 20);
  if (auto image = window->child<DisplayObject>("mcImage")) image->setY(text->y() + text->height() + 20);
  std::shared_ptr<Button> action = window->child<Button>("bAction");
  action->SetupKey("btn_brag");
  action->Highlight(true);
  action->setY(bg->y() + height - 45);
  // The quest is captured by value because the click comes after Queue has returned, when the
  // caller's record may be gone.
  action->addEventListener(events::kClick, [quest](Event&) {
    Brag(quest);
    POPUPS::Next();
  });
  POPUPS::Push(window, {}, nullptr, "", quest.questimage);
}

}  // namespace qf
