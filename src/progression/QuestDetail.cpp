/*
 * Turns a quest record into what a detail panel shows: its texts, its reward and its picture. The
 * text functions return strings for the caller to place, while showReward writes into the panel
 * and returns the extra line it added, if any. The picture is loaded asynchronously: loadPicture
 * sends the request and pictureArrived decides, when the answer comes, whether the panel still
 * wants it. No state is kept here between calls.
 */
#include "progression/QuestDetail.hpp"

#include <array>
#include <utility>

#include "maproom_advanced/PopupInfoMonster.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/SpecialRewardInfo.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "yard/BASE.hpp"

namespace qf::questdetail {

namespace {

// Equals the length of QuestRecord::reward, which showReward indexes by box number minus one.
constexpr int kRewardBoxes = 5;
constexpr int kRealmFrameShift = 6;

std::string replaceFirst(std::string text, const std::string& tag, const std::string& with) {
  if (const std::size_t at = text.find(tag); at != std::string::npos) text.replace(at, tag.size(), with);
  return text;
}

std::shared_ptr<clips::LibraryClip> box(const clips::LibraryClip& panel, int n) {
  return panel.child<clips::LibraryClip>("R" + std::to_string(n));
}

void hideBoxes(const clips::LibraryClip& panel) {
  for (int n = 1; n <= kRewardBoxes; ++n) box(panel, n)->setVisible(false);
}

// Where a single reward line stands: the first box's place.
Point firstBox(const clips::LibraryClip& panel) {
  const auto r1 = box(panel, 1);
  return {r1->x(), r1->y()};
}

}  // namespace

// The # at both ends keeps the markers apart: "#mushroomspicked#" is not found inside
// "#goldmushroomspicked#". Numbers go in as plain digits, 1500 as "1500", and a counter never
// raised gives 0. The last two markers read counters of other names.
std::string fillMarkers(std::string text) {
  const std::array<std::pair<const char*, std::int64_t>, 6> markers{{
      {"#installsgenerated#", BASE::_installsGenerated()},
      {"#mushroomspicked#", QUESTS::counter("mushroomspicked")},
      {"#goldmushroomspicked#", QUESTS::counter("goldmushroomspicked")},
      {"#monstersblended#", QUESTS::counter("monstersblended")},
      {"#giftssent#", QUESTS::counter("bonus_gifts")},
      {"#sentgiftsaccepted#", QUESTS::counter("gift_accept")},
  }};
  for (const auto& [marker, number] : markers) text = replaceFirst(std::move(text), marker, std::to_string(number));
  return text;
}

// Markers are filled last because they stand in the language text, which exists only after the
// lookup.
std::string description(const QuestRecord& q) { return fillMarkers(KEYS::Get(q.description, q.keyvars)); }

std::string hint(const QuestRecord& q, bool completed) {
  if (completed || q.hint.empty()) return "";
  return "<b>" + KEYS::Get("q_ui_hint") + "</b> <i>" + KEYS::Get(q.hint, q.keyvars) + "</i>";
}

// When the two modes are equal box 3 shows frame 3, otherwise frame 9.
int rewardFrame(int n) { return GLOBAL::mode() == GLOBAL::_loadmode() ? n : n + kRealmFrameShift; }

RewardLines showReward(clips::LibraryClip& panel, const QuestRecord& q) {
  RewardLines lines;
  // The first kind that matches wins and returns early, so a quest with a creature shows neither
  // its weapon nor its resources here.
  if (!q.reward_creatureid.empty()) {
    hideBoxes(panel);
    lines.monster = PopupInfoMonster::create();
    panel.addChild(lines.monster);
    const Point at = firstBox(panel);
    lines.monster->Setup(at.x, at.y, q.reward_creatureid, q.monster_reward);
    return lines;
  }
  if (q.givesWeapon()) {
    hideBoxes(panel);
    lines.special = SpecialRewardInfo::create();
    panel.addChild(lines.special);
    const Point at = firstBox(panel);
    lines.special->setPosition(at.x, at.y);
    // An unknown weapon is still shown, with its id as the name and no picture.
    const SiegeWeapon* weapon = SiegeWeapons::getWeapon(q.siegeweapon_reward);
    lines.special->Setup(weapon ? weapon->name : q.siegeweapon_reward, q.siegeweapon_rewardcount,
                         weapon ? weapon->rewardImage : "");
    return lines;
  }
  const auto& names = GLOBAL::_resourceNames();
  for (int n = 1; n <= kRewardBoxes; ++n) {
    const auto r = box(panel, n);
    // Undoes hideBoxes in case the same panel showed a monster or weapon line before.
    r->setVisible(true);
    r->gotoAndStop(rewardFrame(n));
    const std::size_t i = static_cast<std::size_t>(n - 1);
    r->child<TextField>("tTitle")->setHtmlText(KEYS::Get(i < names.size() ? names[i] : ""));
    r->child<TextField>("tValue")->setHtmlText("<b>" + GLOBAL::FormatNumber(static_cast<double>(q.reward[i])) + "</b>");
  }
  return lines;
}

void pictureArrived(const std::weak_ptr<clips::LibraryClip>& panel, const Picture& picture,
                    const std::function<bool(const clips::LibraryClip&)>& current) {
  const auto p = panel.lock();
  // The panel may be gone, the load may have brought no picture, or the owner may show another
  // panel. An empty current function accepts the panel as it is.
  if (!p || !picture || (current && !current(*p))) return;
  auto holder = p->findChild<DisplayObjectContainer>("mcImage");
  if (!holder) return;
  while (holder->numChildren() > 0) holder->removeChildAt(0);
  holder->addChild(std::make_shared<Bitmap>(picture));
}

void loadPicture(const std::shared_ptr<clips::LibraryClip>& panel, const QuestRecord& q,
                 std::function<bool(const clips::LibraryClip&)> current) {
  if (q.questimage.empty()) return;
  // A weak pointer, so that a pending load does not keep a closed panel alive.
  std::weak_ptr<clips::LibraryClip> weak = panel;
  ImageCache::GetImageWithCallBack(
      "popups/" + q.questimage,
      ImageCache::Plain([weak, current = std::move(current)](const std::string&, const Picture& picture) {
        pictureArrived(weak, picture, current);
      }));
}

}  // namespace qf::questdetail
