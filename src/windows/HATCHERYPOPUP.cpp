/*
 * Builds and drives the window of a single hatchery: a grid of monster kinds, the production slot,
 * the queue slots, an info panel and the finish and speed-up buttons. HATCHERY::Show creates the
 * window, puts it on the layer and calls Setup with the building, after which HATCHERY::Tick
 * redraws it through Update. The queue lives in the building, as _monsterQueue and _inProduction,
 * and the window keeps no copy: a press changes the building, moves the price and then calls
 * RenderQueue. The hatcherywindow helpers hold the steps that need no window state, such as
 * pictures, prices, the finish question and opening and closing.
 */
#include "ui/WindowShown.hpp"
#include "windows/HATCHERYPOPUP.hpp"

#include "windows/HatcheryWindowParts.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "buildings/BRESOURCE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "effects/ResourceParcels.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"
#include "shell/TimeInText.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Charges, refunds and resource parcels must all name this purse, so that a removed monster pays
// back into the one it was bought from. The resource's name is looked up with index 3, not 4.
constexpr int kQueuePurse = 4;


}  // namespace

namespace hatcherywindow {

// Only a locker record whose "t" is 2 counts as unlocked. A kind with no record, a record that is
// not an object and a missing "t" (read as 0) all count as locked.
bool unlockedKind(const std::string& id) {
  const Json& locker = CREATURELOCKER::_lockerData();
  if (!locker.is_object() || !locker.contains(id) || !locker[id].is_object()) return false;
  return value::toInt64(locker[id].value("t", Json(0))) == 2;
}

std::string red(const std::string& markup) { return "<font color=\"#FF0000\">" + markup + "</font>"; }

std::string smallPicture(const std::string& id) { return "monsters/" + id + "-medium.jpg"; }

// A kind missing from the catalogue is shown by its raw id instead of failing.
std::string kindName(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  return row ? KEYS::Get(row->name) : id;
}

// Redraws call this again and again for the same slot, so the image key kept on the slot decides
// whether a new request is needed. Pictures may arrive late, which is why the callback holds weak
// pointers and checks the key again.
void showPicture(const clips::LibraryClipPtr& holder, const std::string& key) {
  auto image = holder->child<clips::ImageSlot>("mcImage");
  auto loading = holder->findChild<DisplayObject>("mcLoading");
  image->setVisible(true);
  if (image->imageKey() != key) {
    image->setImageKey(key);
    // Drops the previous kind's picture at once, so it is not shown under the new key while the
    // new one loads.
    image->setPicture(nullptr);
    std::weak_ptr<clips::ImageSlot> slot = image;
    std::weak_ptr<DisplayObject> mark = loading;
    ImageCache::GetImageWithCallBack(key, ImageCache::Plain([slot, mark, key](const std::string&, const Picture& p) {
      auto s = slot.lock();
      // The slot may be gone, the load may have failed, or the slot may have been given another
      // kind since the request. In each case the arriving picture is ignored.
      if (!s || !p || s->imageKey() != key) return;
      s->setPicture(p, true);
      if (auto m = mark.lock()) m->setVisible(false);
    }));
  }
  // Read after the request, so a picture that is already in place, from an earlier call or from a
  // callback that ran at once, leaves the loading mark hidden.
  if (loading) loading->setVisible(!image->hasPicture());
}

// Only visibility changes. The key and picture stay on the slot, so showing the same kind again
// needs no new request.
void hidePicture(const clips::LibraryClip& holder) {
  holder.child<DisplayObject>("mcImage")->setVisible(false);
  if (auto loading = holder.findChild<DisplayObject>("mcLoading")) loading->setVisible(false);
}

// Pairs each count with its display name in the order of the finish queue, then lets Array2String
// turn the pairs into one text.
std::string finishList(const FinishQueue& queue) {
  std::vector<std::pair<double, std::string>> items;
  for (const auto& [id, count] : queue.entries()) {
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    items.emplace_back(static_cast<double>(count), row ? KEYS::Get(row->name) : id);
  }
  return GLOBAL::Array2String(items);
}

// Charges in two steps: a trial call, with true as its third argument, where 0 means the purse
// cannot pay, and then the real call. On false nothing has been taken and the player has been
// told.
bool payFor(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  const bool ashdeep = BASE::isAshdeepCreep(id);
  // A free kind skips the trial, because a result of 0 is read as a refusal.
  if (cost > 0 && BASE::Charge(kQueuePurse, cost, true, ashdeep) == 0) {
    GLOBAL::Message(BASE::isAshdeepMainYardOrOutpost() ? "Not enough Magma." : KEYS::Get("hat_notenoughgoo"));
    return false;
  }
  BASE::Charge(kQueuePurse, cost, false, ashdeep);
  return true;
}

// Gives back the price of one monster as the figures state it now, since a stack records only its
// kind and count. The realm flag must match the one used when charging.
void refund(const std::string& id) {
  BASE::Fund(kQueuePurse, static_cast<double>(HatcheryBase::figure(id, "cResource")), false, nullptr,
             BASE::isAshdeepCreep(id));
}

// A stack is a two-element array, the kind id and then the count, so ["C3", 5] gives 5.
std::int64_t stackCount(const Json& stack) { return value::toInt64(stack[1]); }

// Prefers the properties of the built hatchery and falls back to the catalogue record for the
// type. The result is empty when neither exists.
std::string hatcheryName() {
  const BFOUNDATION* b = GLOBAL::_bHatchery().get();
  const catalogue::BuildingProps* rec = b && b->_buildingProps ? b->_buildingProps : GLOBAL::buildingRecord(HATCHERY::TYPE);
  return rec ? KEYS::Get(rec->name) : std::string();
}

void setInfoLabels(const clips::LibraryClip& info) {
  const std::string fourth = KEYS::Get(BRESOURCE::GetResourceNameKey(3).value_or(""));
  const std::pair<const char*, std::string> labels[] = {{"speed_txt", KEYS::Get("mon_att_speed")},
                                                        {"health_txt", KEYS::Get("mon_att_health")},
                                                        {"damage_txt", KEYS::Get("mon_att_damage")},
                                                        {"goo_txt", KEYS::Get("mon_att_cost", Json{{"v1", fourth}})},
                                                        {"housing_txt", KEYS::Get("mon_att_housing")},
                                                        {"time_txt", KEYS::Get("mon_att_time")}};
  for (const auto& [name, text] : labels) info.child<TextField>(name)->setHtmlText(boldMarkup(text));
}

// The text is written only while time is left; at zero the clip is just hidden and keeps its old
// text.
void renderOverdrive(Sprite& overdrive) {
  const std::int64_t left = GLOBAL::_hatcheryOverdrive();
  overdrive.setVisible(left > 0);
  if (left > 0)
    std::static_pointer_cast<TextField>(overdrive.getChildByName("t"))
        ->setHtmlText(boldMarkup(KEYS::Get("hat_xoverdrive", Json{{"v1", GLOBAL::_hatcheryOverdrivePower().Get()},
                                                                  {"v2", ToTimeInText(static_cast<double>(left))}})));
}

// There are three outcomes. A price the player can meet asks for confirmation, a price above their
// credits opens the offer to get more, and a price of zero or less shows the fullKey message. The
// finish callback runs only from the confirmation, so it must check for itself whatever may change
// in between.
void askFinish(const HatcheryBase& building, const char* fullKey, std::function<void()> finish) {
  const std::int64_t price = building._finishCost.Get();
  if (price > 0 && BASE::_credits().Get() >= price) {
    // _finishAll decides the wording: the whole queue gets finished, or only as much as fills the
    // housing.
    const std::string key = building._finishAll ? "msg_finishqueue" : "msg_fillhousing";
    const std::string text = KEYS::Get(
        key, Json{{"v1", finishList(building._finishQueue)}, {"v2", GLOBAL::FormatNumber(static_cast<double>(price))}});
    GLOBAL::Message(text, KEYS::Get("str_finishnow"), [finish = std::move(finish)](const Json&) { finish(); });
  } else if (price > 0) {
    POPUPS::DisplayGetRadud();
  } else {
    GLOBAL::Message(KEYS::Get(fullKey));
  }
}

// Takes the bar's x from the placeholder in the art and its y and height from the mask, then hides
// the placeholder. The canvas may still be empty here; call Update on the returned set after
// filling it.
std::shared_ptr<ScrollSet> gridScroll(clips::LibraryClip& art) {
  // The grid scrolls under its mask; the bar stays hidden while the grid fits.
  auto canvas = art.child<DisplayObject>("monsterCanvas");
  auto mask = art.child<DisplayObject>("monsterMask");
  auto placeholder = art.child<DisplayObject>("scroller");
  canvas->setMask(mask);
  auto scroll = std::make_shared<ScrollSet>();
  art.addChild(scroll);
  scroll->setX(placeholder->x());
  scroll->setY(mask->y());
  scroll->AutoHideEnabled(false);
  scroll->Init(canvas, mask, 0, 0, mask->height());
  scroll->isHiddenWhileUnnecessary = true;
  scroll->Update();
  placeholder->setVisible(false);
  return scroll;
}

// The listeners hold the marker weakly, so they neither keep it alive nor touch it once it is
// gone.
void showOnHover(DisplayObject& target, const std::shared_ptr<DisplayObject>& marker) {
  std::weak_ptr<DisplayObject> m = marker;
  target.addEventListener(events::kRollOver, [m](Event&) {
    if (auto mk = m.lock()) mk->setVisible(true);
  });
  target.addEventListener(events::kRollOut, [m](Event&) {
    if (auto mk = m.lock()) mk->setVisible(false);
  });
}

// Adds one blocker, which closeWindow removes, so each call needs exactly one matching close.
void openWindow(const std::shared_ptr<Sprite>& window) {
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
}

// The blocker is removed even when the window pointer is null, so callers must make sure that a
// window was opened first.
void closeWindow(const std::shared_ptr<Sprite>& window) {
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  BASE::BuildingDeselect();
  if (window) window->removeFromParent();
}

}  // namespace hatcherywindow


// --- the hatchery window ---

namespace {

// Seconds. Bar i starts i * 0.05 after the first, so the sixth starts at 0.25 and the whole panel
// settles after 0.65.
constexpr double kBarSeconds = 0.4, kBarStagger = 0.05;
// The info panel's bars in the order they start, with the stat each shows.
constexpr std::array<std::pair<const char*, const char*>, 6> kInfoBars{{{"bSpeed", "speed"},
                                                                         {"bHealth", "health"},
                                                                         {"bDamage", "damage"},
                                                                         {"bTime", "cTime"},
                                                                         {"bResource", "cResource"},
                                                                         {"bStorage", "cStorage"}}};

// The academy level the description names: 1 when the player has none or is below 2.
int shownLevel(const std::string& id) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  if (!player) return 1;
  auto found = player->m_upgrades.find(id);
  return found == player->m_upgrades.end() ? 1 : std::max(1, found->second.level);
}

}  // namespace

// Scales each stat against the largest absolute value among the compared kinds. With a speed of 3
// and a largest speed of 4, the target is 100 / 4 * 3 = 75 and the bar eases to a scaleX of 0.75.
// Targets are percentages, written at once and not when the easing ends. The returned values keep
// their sign and follow the order of the bars.
std::array<double, 6> hatcherywindow::easeBars(const clips::LibraryClip& info, const std::string& id,
                                               const InfoBars& order, const std::vector<std::string>& compared,
                                               fx::TweenScope& tweens, std::array<double, 6>& targets) {
  std::array<double, 6> value{}, largest{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    value[i] = CREATURES::GetProperty(id, order[i].second);
    for (const std::string& other : compared) {
      const double v = CREATURES::GetProperty(other, order[i].second);
      // A single infinite or NaN figure would spoil the scale for every kind, so such figures are
      // left out.
      if (std::isfinite(v)) largest[i] = std::max(largest[i], std::abs(v));
    }
  }
  // Stops the easing begun for the previously shown kind; otherwise two tweens would pull the same
  // bar towards different widths.
  tweens.clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const double v = std::isfinite(value[i]) ? std::abs(value[i]) : 0;
    // When every compared kind has zero for a stat, the bar is empty rather than the result of a
    // division by zero.
    targets[i] = largest[i] > 0 ? 100 / largest[i] * v : 0;
    auto bar = info.path<DisplayObject>(std::string(order[i].first) + ".mcBar");
    fx::TweenOptions options;
    options.delay = kBarStagger * static_cast<double>(i);
    options.ease = fx::ease::circInOut;
    options.scope = &tweens;
    GLOBAL::tweener().to(bar, kBarSeconds,
                         {fx::prop(bar, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, targets[i] / 100)},
                         options);
  }
  // Runs after the bars are set, so that the texts built from the result never print NaN or
  // infinity.
  for (double& v : value)
    if (!std::isfinite(v)) v = 0;
  return value;
}

void hatcherywindow::fillInfo(const clips::LibraryClip& info, const std::string& id, const InfoBars& order,
                              fx::TweenScope& tweens, std::array<double, 6>& targets) {
  // Each bar's scale is the largest value over every kind of both realms at the player's level.
  std::vector<std::string> every;
  for (const auto& entry : CREATURELOCKER::_creatures().rows()) every.push_back(entry.first);
  const std::array<double, 6> value = easeBars(info, id, order, every, tweens, targets);
  // The texts take each stat by name, whatever order the bars start in.
  const auto stat = [&](std::string_view name) {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (name == order[i].second) return value[i];
    // A stat that none of the bars carries reads as zero.
    return 0.0;
  };
  const std::string fourth = KEYS::Get(BRESOURCE::GetResourceNameKey(3).value_or(""));
  info.child<TextField>("tSpeed")->setHtmlText(KEYS::Get("mon_statsspeed", Json{{"v1", stat("speed")}}));
  info.child<TextField>("tHealth")->setHtmlText(GLOBAL::FormatNumber(stat("health")));
  const double damage = stat("damage");
  // Negative damage stands for healing: -40 is written as 40 followed by the heal word in
  // brackets.
  info.child<TextField>("tDamage")->setHtmlText(
      damage > 0 ? GLOBAL::FormatNumber(damage)
                 : GLOBAL::FormatNumber(std::abs(damage)) + " (" + KEYS::Get("str_heal") + ")");
  info.child<TextField>("tResource")
      ->setHtmlText(KEYS::Get("mon_att_costvalue", Json{{"v1", GLOBAL::FormatNumber(stat("cResource"))}, {"v2", fourth}}));
  info.child<TextField>("tStorage")->setHtmlText(KEYS::Get("mon_att_housingvalue", Json{{"v1", stat("cStorage")}}));
  info.child<TextField>("tTime")->setHtmlText(GLOBAL::ToTime(stat("cTime"), true));
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  const std::string name = kindName(id);
  info.child<TextField>("tDescription")
      ->setHtmlText(boldMarkup(KEYS::Get("hatcherypopup_level", Json{{"v1", shownLevel(id)}}) + " " + name) + "<br>" +
                    (row ? KEYS::Get(row->description) : std::string()));
}

// Building is a separate step because build calls self(), and shared_from_this works only once a
// shared_ptr owns the object. Constructing the window directly leaves it without art.
std::shared_ptr<HATCHERYPOPUP> HATCHERYPOPUP::create() {
  auto w = std::make_shared<HATCHERYPOPUP>();
  w->build();
  return w;
}

HATCHERYPOPUP::HATCHERYPOPUP() { setName("HATCHERYPOPUP"); }
HATCHERYPOPUP::~HATCHERYPOPUP() = default;

std::shared_ptr<HATCHERYPOPUP> HATCHERYPOPUP::self() {
  return std::static_pointer_cast<HATCHERYPOPUP>(shared_from_this());
}

// The realm of the current yard picks the prefix, so 3 becomes "IC3" in an Ashdeep yard or outpost
// and "C3" elsewhere. buildGrid strips the same prefixes, and the two must stay in step.
std::string HATCHERYPOPUP::kindCode(int number) const {
  return (BASE::isAshdeepMainYardOrOutpost() ? "IC" : "C") + std::to_string(number);
}

// Runs once, before Setup, and needs no building. Listeners capture the window weakly because the
// window owns the art and the art owns the listeners; a strong pointer would form a cycle that
// never frees.
void HATCHERYPOPUP::build() {
  art_ = uiLibrary().build(kArt);
  addChild(art_);
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  art_->child<TextField>("title_txt")->setHtmlText(hatcherywindow::hatcheryName());
  auto speedup = art_->child<clips::ButtonClip>("bSpeedup");
  speedup->setLabelKey("btn_speedup", KEYS::Get("btn_speedup"));  // the art draws labels bold
  speedup->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Speedup();
  });
  auto finish = art_->child<clips::ButtonClip>("bFinish");
  finish->setLabelKey("str_finishnow", KEYS::Get("str_finishnow"));
  finish->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->FinishNow();
  });

  // The scroll set is made while the canvas is still empty. Update() later calls
  // scroll_->Update(), which lets it take account of the tiles added below.
  scroll_ = hatcherywindow::gridScroll(*art_);
  buildGrid();

  hatcherywindow::setInfoLabels(*art_->child<clips::LibraryClip>("mcMonsterInfo"));
  // Gives the panel and portrait a first kind to show. This also makes them visible, and Setup
  // hides them again until the mouse reaches a tile.
  MonsterInfoB(1);
}

void HATCHERYPOPUP::buildGrid() {
  auto canvas = art_->child<Sprite>("monsterCanvas");
  const std::vector<CreatureRow*> rows = CREATURELOCKER::GetSortedCreatures(true);
  // The limit applies to positions in the sorted list, so rows skipped below still use up part of
  // it. The max with 0 keeps a negative limit from turning into a huge unsigned number.
  const std::size_t n = std::min<std::size_t>(
      rows.size(), static_cast<std::size_t>(std::max(0, CREATURELOCKER::maxCreatures(
                                                             BASE::isAshdeepMainYardOrOutpost() ? "ashdeep" : "above"))));
  const std::string prefix = BASE::isAshdeepMainYardOrOutpost() ? "IC" : "C";
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  for (std::size_t i = 0; i < n; ++i) {
    const CreatureRow& row = *rows[i];
    // rfind from position 0 tests only the start of the id, which leaves out the other realm's
    // kinds.
    if (row.blocked || row.id.rfind(prefix, 0) != 0) continue;
    const int number = std::atoi(row.id.c_str() + prefix.size());
    // Placement counts the tiles already made, not the rows read, so skipped kinds leave no gaps.
    const std::size_t k = _monsterSlots.size();
    clips::LibraryClipPtr tile = uiLibrary().build(kTileArt);
    tile->setName(row.id);
    // Nine tiles to a row: tile 10 falls in column 1 of row 1, at x 70 and y 55.
    tile->setX(static_cast<double>(k % 9) * 70);
    tile->setY(static_cast<double>(k / 9) * 55);
    hatcherywindow::showPicture(tile, hatcherywindow::smallPicture(row.id));
    tile->addEventListener(events::kRollOver, [weak, number](Event&) {
      if (auto w = weak.lock()) w->MonsterInfo(number)(nullptr);
    });
    // Locked kinds get no press listener and are drawn at half strength, but hovering still opens
    // their info. The lock state is read once, when the grid is built.
    if (hatcherywindow::unlockedKind(row.id)) {
      tile->addEventListener(events::kMouseDown, [weak, number](Event&) {
        if (auto w = weak.lock()) w->QueueAdd(number)(nullptr);
      });
    } else {
      tile->setAlpha(0.5);
    }
    canvas->addChild(tile);
    _monsterSlots.push_back(tile);
  }
}

// Call once per window, because every call adds the slot listeners again. Slot 0 is the production
// slot and the queue has 1 + level stacks, so 2 + level slots are usable: at level 1 those are
// slots 0, 1 and 2.
void HATCHERYPOPUP::Setup(BFOUNDATION& hatchery) {
  _hatchery = BuildingHandle(&hatchery);
  const int usable = 2 + static_cast<int>(hatchery._lvl.Get());
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  for (int i = 0; i < kSlots; ++i) {
    auto slot = art_->child<clips::LibraryClip>("slot" + std::to_string(i));
    auto marker = art_->child<DisplayObject>("mcRemove" + std::to_string(i));
    marker->setVisible(false);
    // Keeps the marker from taking the pointer or the press away from its slot when it appears.
    marker->setMouseEnabled(false);
    if (i < usable) {
      slot->addEventListener(events::kMouseDown, [weak, i](Event&) {
        if (auto w = weak.lock()) w->QueueRemove(i)(nullptr);
      });
      hatcherywindow::showOnHover(*slot, marker);
    } else {
      slot->gotoAndStop(1);
      slot->setMouseEnabled(false);
      slot->setMouseChildren(false);
    }
  }
  MonsterInfoHide();
  Update();
}

// Null when the handle yields nothing or a building of another type, so callers test the result
// before using it.
BUILDING13* HATCHERYPOPUP::hatchery() const { return dynamic_cast<BUILDING13*>(_hatchery.get()); }

// The returned handler ignores its event, which is why the grid can call it with nullptr, and does
// nothing once the window is gone.
HATCHERYPOPUP::MouseHandler HATCHERYPOPUP::QueueAdd(int number) {
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  return [weak, number](Event*) {
    if (auto w = weak.lock()) w->add(number);
  };
}

HATCHERYPOPUP::MouseHandler HATCHERYPOPUP::QueueRemove(int slot) {
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  return [weak, slot](Event*) {
    if (auto w = weak.lock()) w->remove(slot);
  };
}

HATCHERYPOPUP::MouseHandler HATCHERYPOPUP::MonsterInfo(int number) {
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  return [weak, number](Event*) {
    if (auto w = weak.lock()) {
      w->MonsterInfoB(number);
      w->MonsterInfoShow();
    }
  };
}

// Takes the price for real, without a trial, so add must have tested the purse first. The save
// comes last so that it includes both the queue change and the payment.
void HATCHERYPOPUP::pay(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  BASE::Charge(kQueuePurse, cost, false, BASE::isAshdeepCreep(id));
  ResourcePackages::Create(kQueuePurse, hatchery(), cost, true);
  BASE::Save();
}

// Tests the purse first and the lock second, then tops up an existing stack or opens a new one.
// The price is taken only after the queue has accepted the monster, so a refused press costs
// nothing.
void HATCHERYPOPUP::add(int number) {
  BUILDING13* h = hatchery();
  if (!h) return;
  const std::string id = kindCode(number);
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  if (cost > 0 && BASE::Charge(kQueuePurse, cost, true, BASE::isAshdeepCreep(id)) == 0) {
    GLOBAL::Message(BASE::isAshdeepMainYardOrOutpost() ? "Not enough Magma." : KEYS::Get("hat_notenoughgoo"));
    return;
  }
  if (!hatcherywindow::unlockedKind(id)) return;
  Json& queue = h->_monsterQueue;
  // The loop and push_back below need an array, so a queue that holds anything else is replaced by
  // an empty one.
  if (!queue.is_array()) queue = Json::array();
  // The first stack of this kind with room takes the monster, wherever it stands in the queue. A
  // kind whose stacks are all at kStackLimit falls through and needs a new stack.
  for (Json& stack : queue)
    if (stack[0] == id && hatcherywindow::stackCount(stack) < kStackLimit) {
      stack[1] = hatcherywindow::stackCount(stack) + 1;
      pay(id);
      RenderQueue();
      return;
    }
  const std::size_t stacks = static_cast<std::size_t>(1 + h->_lvl.Get());
  // Must be read before push_back, after which the last stack would always be of this kind.
  const bool endsWithKind = !queue.empty() && queue.back()[0] == id;
  if (queue.size() < stacks) {
    queue.push_back(Json::array({id, 1}));
    pay(id);
  } else {
    SOUNDS::Play("error1");
  }
  if (!endsWithKind) {
    // Production is started only when nothing is being made, so adding to the queue leaves the
    // current monster alone.
    if (h->_inProduction.empty()) h->StartProduction();
    BASE::Save();
  }
  RenderQueue();
}

// Slot 0 cancels the monster in production and slot n takes one monster from stack n - 1. An empty
// queue slot plays the error sound, while an idle slot 0 only causes a redraw.
void HATCHERYPOPUP::remove(int slot) {
  BUILDING13* h = hatchery();
  if (!h) return;
  if (slot >= 1) {
    Json& queue = h->_monsterQueue;
    const auto index = static_cast<std::size_t>(slot - 1);
    if (queue.is_array() && index < queue.size()) {
      // Copied, not referenced, because the refund needs the id after the stack may have been
      // erased.
      const std::string id = queue[index][0].get<std::string>();
      const std::int64_t left = hatcherywindow::stackCount(queue[index]) - 1;
      // An emptied stack is erased, so later stacks move up: once stack 1 is gone, the former
      // stack 2 is drawn in slot 2.
      if (left <= 0)
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
      else
        queue[index][1] = left;
      hatcherywindow::refund(id);
      BASE::Save();
    } else {
      SOUNDS::Play("error1");
    }
  } else if (!h->_inProduction.empty()) {
    // However far it has gone, the monster in production comes back at its full price.
    hatcherywindow::refund(h->_inProduction);
    // Comes after the refund, which still needs the id of the cancelled monster in _inProduction.
    h->StartProduction();
  }
  RenderQueue();
}

// Fills the portrait, stats and lock notice for one kind and then shows them. Hovering calls this
// for each tile entered, so the portrait is requested only when its key changes.
void HATCHERYPOPUP::MonsterInfoB(int number) {
  const std::string id = kindCode(number);
  auto info = art_->child<clips::LibraryClip>("mcMonsterInfo");
  auto portrait = art_->child<clips::ImageSlot>("portrait1");
  const std::string portraitKey = "monsters/" + id + "-portrait.jpg";
  if (portrait->imageKey() != portraitKey) {
    portrait->setImageKey(portraitKey);
    portrait->setPicture(nullptr);
    std::weak_ptr<clips::ImageSlot> slot = portrait;
    ImageCache::GetImageWithCallBack(portraitKey, ImageCache::Plain([slot, portraitKey](const std::string&, const Picture& p) {
      auto s = slot.lock();
      // Moving quickly over several tiles leaves several requests open; only the one for the kind
      // now shown may set the portrait.
      if (s && p && s->imageKey() == portraitKey) s->setPicture(p, true);
    }));
  }
  hatcherywindow::fillInfo(*info, id, kInfoBars, tweens_, barTargets_);
  const std::string name = hatcherywindow::kindName(id);
  auto locked = info->child<clips::LibraryClip>("mcLocked");
  if (hatcherywindow::unlockedKind(id)) {
    locked->setVisible(false);
  } else {
    const char* key = BASE::isAshdeepMainYardOrOutpost() ? "incubator_unlockinlocker" : "hat_unlockinlocker";
    locked->child<TextField>("tText")->setHtmlText(KEYS::Get(key, Json{{"v1", name}, {"v2", hatcherywindow::hatcheryName()}}));
    locked->setVisible(true);
  }
  MonsterInfoShow();
}

// The portrait is not part of the info panel, so the two must be switched together here and in
// MonsterInfoHide.
void HATCHERYPOPUP::MonsterInfoShow() {
  art_->child<DisplayObject>("mcMonsterInfo")->setVisible(true);
  art_->child<DisplayObject>("portrait1")->setVisible(true);
}

void HATCHERYPOPUP::MonsterInfoHide() {
  art_->child<DisplayObject>("mcMonsterInfo")->setVisible(false);
  art_->child<DisplayObject>("portrait1")->setVisible(false);
}

// Redraws every slot from the building's state and can be called at any time. Slot i shows stack i
// - 1; slots beyond the hatchery's level show the upgrade hint, and usable slots without a stack
// are left blank.
void HATCHERYPOPUP::RenderQueue() {
  BUILDING13* h = hatchery();
  if (!h) return;
  const int usable = 2 + static_cast<int>(h->_lvl.Get());
  const Json& queue = h->_monsterQueue;
  const int stacks = queue.is_array() ? static_cast<int>(queue.size()) : 0;
  for (int i = 1; i < kSlots; ++i) {
    auto slot = art_->child<clips::LibraryClip>("slot" + std::to_string(i));
    auto count = art_->child<DisplayObject>("mcCount" + std::to_string(i));
    auto label = slot->child<TextField>("tLabel");
    label->setVisible(false);
    // Both limits matter: a stack beyond the usable slots is not drawn, and its slot keeps the
    // upgrade hint.
    if (i <= stacks && i < usable) {
      const Json& stack = queue[static_cast<std::size_t>(i - 1)];
      hatcherywindow::showPicture(slot, hatcherywindow::smallPicture(stack[0].get<std::string>()));
      count->setVisible(true);
      art_->path<TextField>("mcCount" + std::to_string(i) + ".tCounter")->setHtmlText(std::to_string(hatcherywindow::stackCount(stack)));
      continue;
    }
    hatcherywindow::hidePicture(*slot);
    count->setVisible(false);
    if (i >= usable) {
      label->setHtmlText(hatcherywindow::red(KEYS::Get("hat_slot_upgrade", Json{{"v1", hatcherywindow::hatcheryName()}})));
      label->setVisible(true);
    }
  }
  auto slot0 = art_->child<clips::LibraryClip>("slot0");
  slot0->child<DisplayObject>("tLabel")->setVisible(false);
  auto finish = art_->child<clips::ButtonClip>("bFinish");
  auto progress = art_->child<DisplayObject>("bProgress");
  auto progressText = art_->child<TextField>("tProgress");
  if (!h->_inProduction.empty()) {
    finishFrame_ = 2;
    // FinishNow reads this flag, so the button's state also decides whether finishing is possible
    // at all.
    finish->setEnabled(true);
    hatcherywindow::showPicture(slot0, hatcherywindow::smallPicture(h->_inProduction));
    const double hatch = static_cast<double>(HatcheryBase::figure(h->_inProduction, "cTime"));
    const double countdown = static_cast<double>(h->_countdownProduce.Get());
    // A kind without a production time shows a full bar.
    const int p = hatch > 0 ? std::max(0, static_cast<int>(100 / hatch * countdown)) : 0;
    // p is the percentage still to go. With a production time of 200 and 50 left it is 25, and the
    // bar stands at 0.75. The clamp covers a countdown longer than the production time, which
    // gives an empty bar.
    art_->path<DisplayObject>("bProgress.mcBar")->setScaleX(std::clamp(100 - p, 0, 100) / 100.0);
    // A countdown at zero with a monster still in production means that it is waiting, so the
    // status word replaces the time.
    progressText->setHtmlText(boldMarkup(countdown > 0 ? GLOBAL::ToTime(countdown, true) : KEYS::Get("hat_status_waiting")));
    progress->setVisible(true);
    progressText->setVisible(true);
    // The speed-up button is not highlighted during the tutorial or when the overdrive power is
    // already 10.
    const bool offered = !TUTORIAL::isRunning() && GLOBAL::_hatcheryOverdrivePower().Get() != 10;
    speedupFrame_ = offered ? 2 : 1;
  } else {
    finishFrame_ = 1;
    finish->setEnabled(false);
    hatcherywindow::hidePicture(*slot0);
    progress->setVisible(false);
    progressText->setVisible(false);
    speedupFrame_ = 1;
  }
  // The inviting look of the speed-up button, as the control centre shows it.
  art_->child<Button>("bSpeedup")->Highlight(speedupFrame_ == 2);
}

// The first matching case wins: nothing to make, then a damaged building, then no housing, then
// normal production. warning is set for the damage and housing cases only. The hatchery is
// dereferenced untested, so the caller must have checked it, as Update does.
std::string HATCHERYPOPUP::statusLine(bool& warning) const {
  const BUILDING13& h = *hatchery();
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  warning = false;
  if (h.queueEmpty() && h._inProduction.empty())
    return boldMarkup(hatcherywindow::red(KEYS::Get("hat_nothinginproduction"))) + " " + KEYS::Get("hat_producing_message");
  if (!h._canFunction) {
    warning = true;
    return KEYS::Get("hat_damaged");
  }
  if (h.stageIs(2) && !HOUSING::HousingStore(h._inProduction, h.screenPoint(), true)) {
    warning = true;
    return KEYS::Get(ashdeep ? "incubator_needhousing" : "hat_needhousing");
  }
  const CreatureRow* row = CREATURELOCKER::_creatures().find(h._inProduction);
  const std::string name = row ? KEYS::Get(row->name) : h._inProduction;
  const std::size_t stacks = static_cast<std::size_t>(1 + h._lvl.Get());
  // Full means that every allowed stack exists and each is at kStackLimit. At level 1 that takes
  // two full stacks; one with room left keeps the ordinary line.
  bool full = h._monsterQueue.is_array() && h._monsterQueue.size() >= stacks;
  if (full)
    for (const Json& stack : h._monsterQueue) full = full && hatcherywindow::stackCount(stack) >= kStackLimit;
  return boldMarkup(KEYS::Get("hat_producing_monsters", Json{{"v1", name}})) + " " +
         KEYS::Get(full ? "hat_queuefull" : "hat_producing_message");
}

// Redraws all that can change while the window is open. The early return covers a missing building
// and also protects statusLine.
void HATCHERYPOPUP::Update() {
  if (!hatchery()) return;
  RenderQueue();
  bool warning = false;
  const std::string line = statusLine(warning);
  auto message = art_->child<clips::LibraryClip>("mcMessage");
  message->gotoAndStop(warning ? 2 : 1);
  message->child<TextField>("tA")->setHtmlText(line);
  hatcherywindow::renderOverdrive(*art_->child<Sprite>("mcOverdrive"));
  scroll_->Update();
}

// The enabled test is repeated here because the method can be called without a click. The answer
// may come after the window has closed, hence the weak pointer in the callback.
void HATCHERYPOPUP::FinishNow() {
  BUILDING13* h = hatchery();
  if (!h || !art_->child<clips::ButtonClip>("bFinish")->enabled()) return;
  // A purchase still on its way to the server blocks every Radud road.
  if (BASE::purchasePending()) return;
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  hatcherywindow::askFinish(*h, BASE::isAshdeepMainYardOrOutpost() ? "msg_compoundfull" : "msg_housingfull", [weak] {
    if (auto w = weak.lock()) w->DoFinish();
  });
}

// Checks the building and any pending purchase again, since either may have changed while the
// question was on screen.
void HATCHERYPOPUP::DoFinish() {
  BUILDING13* h = hatchery();
  if (!h || BASE::purchasePending()) return;
  h->FinishNow();
  Update();
}

// Each realm has its own three store items, so the yard decides which set is offered.
void HATCHERYPOPUP::Speedup() {
  const std::vector<std::string> items = BASE::isAshdeepMainYardOrOutpost()
                                             ? std::vector<std::string>{"HODI", "HOD2I", "HOD3I"}
                                             : std::vector<std::string>{"HOD", "HOD2", "HOD3"};
  STORE::ShowB(3, 2, items);
}

// Goes through the static Hide, so that the blocker, the open flag and the held pointer are
// cleared along with the window.
void HATCHERYPOPUP::Hide() { HATCHERY::Hide(); }

void HATCHERYPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HATCHERYPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }


// --- the building menu ---

std::string hatcheryMenuButton(const BFOUNDATION& building) {
  // Once a control centre exists, every hatchery's button leads there instead of to its own
  // window.
  if (building._type == HATCHERYCC::TYPE || GLOBAL::_bHatcheryCC()) return "btn_openhcc";
  return BASE::isAshdeepMainYardOrOutpost() ? "btn_viewincubator" : "btn_viewhatchery";
}

void pressHatcheryMenuButton(BFOUNDATION& building) {
  // The action is derived from the button's label key, so the label and what the press does cannot
  // drift apart.
  if (hatcheryMenuButton(building) == "btn_openhcc")
    HATCHERYCC::Show();
  else
    HATCHERY::Show(building);
}

// --- the statics that open and close them ---

void HATCHERY::Show(BFOUNDATION& hatchery) {
  State& s = state();
  // While a window is still open the call does nothing, even for a different hatchery.
  if (stillOpen(s.open, {s.mc.get()})) return;
  s.open = true;
  s.mc = HATCHERYPOPUP::create();
  hatcherywindow::openWindow(s.mc);
  // Setup supplies the building and draws, and must precede any Update that is to have an effect;
  // until then the window has no hatchery.
  s.mc->Setup(hatchery);
  s.mc->Center();
  s.mc->ScaleUp();
}

bool HATCHERY::shown() { return openOnTheLayers(state().open, state().mc.get()); }

void HATCHERY::Hide(Event*) {
  State& s = state();
  // Makes repeated calls harmless: without it a second Hide would remove a blocker that this
  // window never added.
  if (!s.open) return;
  hatcherywindow::closeWindow(s.mc);
  s.open = false;
  // Releases the window, after which Tick finds nothing to redraw. It must follow closeWindow,
  // which still needs the pointer.
  s.mc = nullptr;
}

void HATCHERY::Tick() {
  CallTrace::note("HATCHERY.Tick");
  // The pointer is null while no window is held, so the tick then does no drawing.
  if (const auto& mc = state().mc) mc->Update();
}

}  // namespace qf
