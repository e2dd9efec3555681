#include "windows/HATCHERYPOPUP.hpp"

#include <algorithm>
#include <cmath>
#include <string>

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
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kQueuePurse = 4;
constexpr std::size_t kCentreStacks = 7;

// Only kinds unlocked in the locker may be queued.
bool unlockedKind(const std::string& id) {
  const Json& locker = CREATURELOCKER::_lockerData();
  if (!locker.is_object() || !locker.contains(id) || !locker[id].is_object()) return false;
  return value::toInt64(locker[id].value("t", Json(0))) == 2;
}

std::int64_t stackCountOf(const Json& stack) { return value::toInt64(stack[1]); }

}  // namespace

namespace hatcherywindow {

std::string finishList(const FinishQueue& queue) {
  std::vector<std::pair<double, std::string>> items;
  for (const auto& [id, count] : queue.entries()) {
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    items.emplace_back(static_cast<double>(count), row ? KEYS::Get(row->name) : id);
  }
  return GLOBAL::Array2String(items);
}

bool payFor(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  const bool ashdeep = BASE::isAshdeepCreep(id);
  if (cost > 0 && BASE::Charge(kQueuePurse, cost, true, ashdeep) == 0) {
    GLOBAL::Message(BASE::isAshdeepMainYardOrOutpost() ? "Not enough Magma." : KEYS::Get("hat_notenoughgoo"));
    return false;
  }
  BASE::Charge(kQueuePurse, cost, false, ashdeep);
  return true;
}

void refund(const std::string& id) {
  BASE::Fund(kQueuePurse, static_cast<double>(HatcheryBase::figure(id, "cResource")), false, nullptr,
             BASE::isAshdeepCreep(id));
}

}  // namespace hatcherywindow

namespace {

void removeWindow(const std::shared_ptr<Sprite>& window) {
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  BASE::BuildingDeselect();
  if (window) window->removeFromParent();
}

}  // namespace

// --- shared ---

HatcheryWindowBase::HatcheryWindowBase() : tQueue(std::make_shared<TextField>()) {}

void HatcheryWindowBase::RemoveFromStack(std::size_t index) {
  HatcheryBase* b = building();
  if (!b || !b->_monsterQueue.is_array() || index >= b->_monsterQueue.size()) return;
  Json& stack = b->_monsterQueue[index];
  hatcherywindow::refund(stack[0].get<std::string>());
  const std::int64_t left = stackCountOf(stack) - 1;
  if (left <= 0)
    b->_monsterQueue.erase(b->_monsterQueue.begin() + static_cast<std::ptrdiff_t>(index));
  else
    stack[1] = left;
  Update();
}

void HatcheryWindowBase::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HatcheryWindowBase::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

void HatcheryWindowBase::Update() {
  if (!tQueue->parent()) addChild(tQueue);
  HatcheryBase* b = building();
  if (!b) return;
  std::string text;
  if (!b->_inProduction.empty())
    text += b->_inProduction + " " + GLOBAL::ToTime(static_cast<double>(b->_countdownProduce.Get())) + "\n";
  if (b->_monsterQueue.is_array())
    for (const Json& stack : b->_monsterQueue)
      text += stack[0].get<std::string>() + " x " + std::to_string(stackCountOf(stack)) + "\n";
  text += std::to_string(b->_finishCost.Get());
  tQueue->setText(text);
}

void HatcheryWindowBase::confirmFinish(std::function<void()> finish, const char* fullKey) {
  HatcheryBase* b = building();
  if (!b) return;
  if (b->_finishCost.Get() <= 0) {
    GLOBAL::Message(KEYS::Get(fullKey));
    return;
  }
  if (BASE::_credits().Get() < b->_finishCost.Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  const std::string text =
      b->_finishAll ? KEYS::Get("msg_finishqueue")
                    : KEYS::Get("msg_fillhousing", Json{{"v1", hatcherywindow::finishList(b->_finishQueue)}, {"v2", b->_finishCost.Get()}});
  GLOBAL::Confirm(text, KEYS::Get("btn_finish"), [finish = std::move(finish)](const Json&) { finish(); });
}

// --- the hatchery window ---

namespace {

constexpr int kOverdriveStage = 200;  // the tutorial stage from which overdrive is offered
constexpr double kBarSeconds = 0.4, kBarStagger = 0.05;
// The info panel's bars in the order they start, with the stat each shows.
constexpr std::array<std::pair<const char*, const char*>, 6> kInfoBars{{{"bSpeed", "speed"},
                                                                         {"bHealth", "health"},
                                                                         {"bDamage", "damage"},
                                                                         {"bTime", "cTime"},
                                                                         {"bResource", "cResource"},
                                                                         {"bStorage", "cStorage"}}};

std::string hatcheryName() {
  const BFOUNDATION* b = GLOBAL::_bHatchery().get();
  const catalogue::BuildingProps* rec = b && b->_buildingProps ? b->_buildingProps : GLOBAL::buildingRecord(HATCHERY::TYPE);
  return rec ? KEYS::Get(rec->name) : std::string();
}

std::string red(const std::string& markup) { return "<font color=\"#FF0000\">" + markup + "</font>"; }

// Puts a kind's picture into a holder once; the loading mark shows until it arrives.
void showPicture(const clips::LibraryClipPtr& holder, const std::string& key) {
  auto image = holder->child<clips::ImageSlot>("mcImage");
  auto loading = holder->findChild<DisplayObject>("mcLoading");
  image->setVisible(true);
  if (image->imageKey() != key) {
    image->setImageKey(key);
    image->setPicture(nullptr);
    std::weak_ptr<clips::ImageSlot> slot = image;
    std::weak_ptr<DisplayObject> mark = loading;
    ImageCache::GetImageWithCallBack(key, ImageCache::Plain([slot, mark, key](const std::string&, const Picture& p) {
      auto s = slot.lock();
      if (!s || !p || s->imageKey() != key) return;
      s->setPicture(p, true);
      if (auto m = mark.lock()) m->setVisible(false);
    }));
  }
  if (loading) loading->setVisible(!image->hasPicture());
}

void hidePicture(const clips::LibraryClip& holder) {
  holder.child<DisplayObject>("mcImage")->setVisible(false);
  if (auto loading = holder.findChild<DisplayObject>("mcLoading")) loading->setVisible(false);
}

std::string smallPicture(const std::string& id) { return "monsters/" + id + "-medium.jpg"; }

// The academy level the description names: 1 when the player has none or is below 2.
int shownLevel(const std::string& id) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  if (!player) return 1;
  auto found = player->m_upgrades.find(id);
  return found == player->m_upgrades.end() ? 1 : std::max(1, found->second.level);
}

}  // namespace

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

std::string HATCHERYPOPUP::kindCode(int number) const {
  return (BASE::isAshdeepMainYardOrOutpost() ? "IC" : "C") + std::to_string(number);
}

void HATCHERYPOPUP::build() {
  art_ = uiLibrary().build(kArt);
  addChild(art_);
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  art_->child<TextField>("title_txt")->setHtmlText(hatcheryName());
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

  // The grid scrolls under its mask; the bar stays hidden while the grid fits.
  auto canvas = art_->child<DisplayObject>("monsterCanvas");
  auto mask = art_->child<DisplayObject>("monsterMask");
  auto placeholder = art_->child<DisplayObject>("scroller");
  canvas->setMask(mask);
  scroll_ = std::make_shared<ScrollSet>();
  art_->addChild(scroll_);
  scroll_->setX(placeholder->x());
  scroll_->setY(mask->y());
  scroll_->AutoHideEnabled(false);
  scroll_->Init(canvas, mask, 0, 0, mask->height());
  scroll_->isHiddenWhileUnnecessary = true;
  scroll_->Update();
  placeholder->setVisible(false);
  buildGrid();

  auto info = art_->child<clips::LibraryClip>("mcMonsterInfo");
  const std::string fourth = KEYS::Get(BRESOURCE::GetResourceNameKey(3).value_or(""));
  const std::pair<const char*, std::string> labels[] = {{"speed_txt", KEYS::Get("mon_att_speed")},
                                                        {"health_txt", KEYS::Get("mon_att_health")},
                                                        {"damage_txt", KEYS::Get("mon_att_damage")},
                                                        {"goo_txt", KEYS::Get("mon_att_cost", Json{{"v1", fourth}})},
                                                        {"housing_txt", KEYS::Get("mon_att_housing")},
                                                        {"time_txt", KEYS::Get("mon_att_time")}};
  for (const auto& [name, text] : labels) info->child<TextField>(name)->setHtmlText(boldMarkup(text));
  MonsterInfoB(1);
}

void HATCHERYPOPUP::buildGrid() {
  auto canvas = art_->child<Sprite>("monsterCanvas");
  const std::vector<CreatureRow*> rows = CREATURELOCKER::GetSortedCreatures(true);
  const std::size_t n = std::min<std::size_t>(
      rows.size(), static_cast<std::size_t>(std::max(0, CREATURELOCKER::maxCreatures(
                                                             BASE::isAshdeepMainYardOrOutpost() ? "ashdeep" : "above"))));
  const std::string prefix = BASE::isAshdeepMainYardOrOutpost() ? "IC" : "C";
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  for (std::size_t i = 0; i < n; ++i) {
    const CreatureRow& row = *rows[i];
    if (row.blocked || row.id.rfind(prefix, 0) != 0) continue;
    const int number = std::atoi(row.id.c_str() + prefix.size());
    const std::size_t k = _monsterSlots.size();
    clips::LibraryClipPtr tile = uiLibrary().build(kTileArt);
    tile->setName(row.id);
    tile->setX(static_cast<double>(k % 9) * 70);
    tile->setY(static_cast<double>(k / 9) * 55);
    showPicture(tile, smallPicture(row.id));
    tile->addEventListener(events::kRollOver, [weak, number](Event&) {
      if (auto w = weak.lock()) w->MonsterInfo(number)(nullptr);
    });
    if (unlockedKind(row.id)) {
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

void HATCHERYPOPUP::Setup(BFOUNDATION& hatchery) {
  _hatchery = BuildingHandle(&hatchery);
  const int usable = 2 + static_cast<int>(hatchery._lvl.Get());
  std::weak_ptr<HATCHERYPOPUP> weak = self();
  for (int i = 0; i < kSlots; ++i) {
    auto slot = art_->child<clips::LibraryClip>("slot" + std::to_string(i));
    auto marker = art_->child<DisplayObject>("mcRemove" + std::to_string(i));
    marker->setVisible(false);
    marker->setMouseEnabled(false);
    if (i < usable) {
      slot->addEventListener(events::kMouseDown, [weak, i](Event&) {
        if (auto w = weak.lock()) w->QueueRemove(i)(nullptr);
      });
      std::weak_ptr<DisplayObject> m = marker;
      slot->addEventListener(events::kRollOver, [m](Event&) {
        if (auto mk = m.lock()) mk->setVisible(true);
      });
      slot->addEventListener(events::kRollOut, [m](Event&) {
        if (auto mk = m.lock()) mk->setVisible(false);
      });
    } else {
      slot->gotoAndStop(1);
      slot->setMouseEnabled(false);
      slot->setMouseChildren(false);
    }
  }
  MonsterInfoHide();
  Update();
}

BUILDING13* HATCHERYPOPUP::hatchery() const { return dynamic_cast<BUILDING13*>(_hatchery.get()); }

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

void HATCHERYPOPUP::pay(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  BASE::Charge(kQueuePurse, cost, false, BASE::isAshdeepCreep(id));
  ResourcePackages::Create(kQueuePurse, hatchery(), cost, true);
  BASE::Save();
}

void HATCHERYPOPUP::add(int number) {
  BUILDING13* h = hatchery();
  if (!h) return;
  const std::string id = kindCode(number);
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  if (cost > 0 && BASE::Charge(kQueuePurse, cost, true, BASE::isAshdeepCreep(id)) == 0) {
    GLOBAL::Message(BASE::isAshdeepMainYardOrOutpost() ? "Not enough Magma." : KEYS::Get("hat_notenoughgoo"));
    return;
  }
  if (!unlockedKind(id)) return;
  Json& queue = h->_monsterQueue;
  if (!queue.is_array()) queue = Json::array();
  for (Json& stack : queue)
    if (stack[0] == id && stackCountOf(stack) < kStackLimit) {
      stack[1] = stackCountOf(stack) + 1;
      pay(id);
      RenderQueue();
      return;
    }
  const std::size_t stacks = static_cast<std::size_t>(1 + h->_lvl.Get());
  const bool endsWithKind = !queue.empty() && queue.back()[0] == id;
  if (queue.size() < stacks) {
    queue.push_back(Json::array({id, 1}));
    pay(id);
  } else {
    SOUNDS::Play("error1");
  }
  if (!endsWithKind) {
    if (h->_inProduction.empty()) h->StartProduction();
    BASE::Save();
  }
  RenderQueue();
}

void HATCHERYPOPUP::remove(int slot) {
  BUILDING13* h = hatchery();
  if (!h) return;
  if (slot >= 1) {
    Json& queue = h->_monsterQueue;
    const auto index = static_cast<std::size_t>(slot - 1);
    if (queue.is_array() && index < queue.size()) {
      const std::string id = queue[index][0].get<std::string>();
      const std::int64_t left = stackCountOf(queue[index]) - 1;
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
    h->StartProduction();
  }
  RenderQueue();
}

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
      if (s && p && s->imageKey() == portraitKey) s->setPicture(p, true);
    }));
  }
  // Each bar's scale is the largest value over every kind of both realms at the player's level.
  std::array<double, 6> value{}, largest{};
  for (std::size_t i = 0; i < kInfoBars.size(); ++i) {
    value[i] = CREATURES::GetProperty(id, kInfoBars[i].second);
    for (const auto& entry : CREATURELOCKER::_creatures().rows()) {
      const double v = CREATURES::GetProperty(entry.first, kInfoBars[i].second);
      if (std::isfinite(v)) largest[i] = std::max(largest[i], std::abs(v));
    }
  }
  tweens_.clear();
  for (std::size_t i = 0; i < kInfoBars.size(); ++i) {
    const double v = std::isfinite(value[i]) ? std::abs(value[i]) : 0;
    barTargets_[i] = largest[i] > 0 ? 100 / largest[i] * v : 0;
    auto bar = info->path<DisplayObject>(std::string(kInfoBars[i].first) + ".mcBar");
    fx::TweenOptions options;
    options.delay = kBarStagger * static_cast<double>(i);
    options.ease = fx::ease::circInOut;
    options.scope = &tweens_;
    GLOBAL::tweener().to(bar, kBarSeconds,
                         {fx::prop(bar, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, barTargets_[i] / 100)},
                         options);
  }
  const auto number_of = [&](std::size_t i) { return std::isfinite(value[i]) ? value[i] : 0.0; };
  const std::string fourth = KEYS::Get(BRESOURCE::GetResourceNameKey(3).value_or(""));
  info->child<TextField>("tSpeed")->setHtmlText(KEYS::Get("mon_statsspeed", Json{{"v1", number_of(0)}}));
  info->child<TextField>("tHealth")->setHtmlText(GLOBAL::FormatNumber(number_of(1)));
  const double damage = number_of(2);
  info->child<TextField>("tDamage")->setHtmlText(
      damage > 0 ? GLOBAL::FormatNumber(damage)
                 : GLOBAL::FormatNumber(std::abs(damage)) + " (" + KEYS::Get("str_heal") + ")");
  info->child<TextField>("tResource")
      ->setHtmlText(KEYS::Get("mon_att_costvalue", Json{{"v1", GLOBAL::FormatNumber(number_of(4))}, {"v2", fourth}}));
  info->child<TextField>("tStorage")->setHtmlText(KEYS::Get("mon_att_housingvalue", Json{{"v1", number_of(5)}}));
  info->child<TextField>("tTime")->setHtmlText(GLOBAL::ToTime(number_of(3), true));
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  const std::string name = row ? KEYS::Get(row->name) : id;
  info->child<TextField>("tDescription")
      ->setHtmlText(boldMarkup(KEYS::Get("hatcherypopup_level", Json{{"v1", shownLevel(id)}}) + " " + name) + "<br>" +
                    (row ? KEYS::Get(row->description) : std::string()));
  auto locked = info->child<clips::LibraryClip>("mcLocked");
  if (unlockedKind(id)) {
    locked->setVisible(false);
  } else {
    const char* key = BASE::isAshdeepMainYardOrOutpost() ? "incubator_unlockinlocker" : "hat_unlockinlocker";
    locked->child<TextField>("tText")->setHtmlText(KEYS::Get(key, Json{{"v1", name}, {"v2", hatcheryName()}}));
    locked->setVisible(true);
  }
  MonsterInfoShow();
}

void HATCHERYPOPUP::MonsterInfoShow() {
  art_->child<DisplayObject>("mcMonsterInfo")->setVisible(true);
  art_->child<DisplayObject>("portrait1")->setVisible(true);
}

void HATCHERYPOPUP::MonsterInfoHide() {
  art_->child<DisplayObject>("mcMonsterInfo")->setVisible(false);
  art_->child<DisplayObject>("portrait1")->setVisible(false);
}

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
    if (i <= stacks && i < usable) {
      const Json& stack = queue[static_cast<std::size_t>(i - 1)];
      showPicture(slot, smallPicture(stack[0].get<std::string>()));
      count->setVisible(true);
      art_->path<TextField>("mcCount" + std::to_string(i) + ".tCounter")->setHtmlText(std::to_string(stackCountOf(stack)));
      continue;
    }
    hidePicture(*slot);
    count->setVisible(false);
    if (i >= usable) {
      label->setHtmlText(red(KEYS::Get("hat_slot_upgrade", Json{{"v1", hatcheryName()}})));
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
    finish->setEnabled(true);
    showPicture(slot0, smallPicture(h->_inProduction));
    const double hatch = static_cast<double>(HatcheryBase::figure(h->_inProduction, "cTime"));
    const double countdown = static_cast<double>(h->_countdownProduce.Get());
    // A kind without a production time shows a full bar.
    const int p = hatch > 0 ? std::max(0, static_cast<int>(100 / hatch * countdown)) : 0;
    art_->path<DisplayObject>("bProgress.mcBar")->setScaleX(std::clamp(100 - p, 0, 100) / 100.0);
    progressText->setHtmlText(boldMarkup(countdown > 0 ? GLOBAL::ToTime(countdown, true) : KEYS::Get("hat_status_waiting")));
    progress->setVisible(true);
    progressText->setVisible(true);
    const bool offered = TUTORIAL::_stage() >= kOverdriveStage && GLOBAL::_hatcheryOverdrivePower().Get() != 10;
    speedupFrame_ = offered ? 2 : 1;
  } else {
    finishFrame_ = 1;
    finish->setEnabled(false);
    hidePicture(*slot0);
    progress->setVisible(false);
    progressText->setVisible(false);
    speedupFrame_ = 1;
  }
}

std::string HATCHERYPOPUP::statusLine(bool& warning) const {
  const BUILDING13& h = *hatchery();
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  warning = false;
  if (h.queueEmpty() && h._inProduction.empty())
    return boldMarkup(red(KEYS::Get("hat_nothinginproduction"))) + " " + KEYS::Get("hat_producing_message");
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
  bool full = h._monsterQueue.is_array() && h._monsterQueue.size() >= stacks;
  if (full)
    for (const Json& stack : h._monsterQueue) full = full && stackCountOf(stack) >= kStackLimit;
  return boldMarkup(KEYS::Get("hat_producing_monsters", Json{{"v1", name}})) + " " +
         KEYS::Get(full ? "hat_queuefull" : "hat_producing_message");
}

void HATCHERYPOPUP::Update() {
  if (!hatchery()) return;
  RenderQueue();
  bool warning = false;
  const std::string line = statusLine(warning);
  auto message = art_->child<clips::LibraryClip>("mcMessage");
  message->gotoAndStop(warning ? 2 : 1);
  message->child<TextField>("tA")->setHtmlText(line);
  auto overdrive = art_->child<Sprite>("mcOverdrive");
  const std::int64_t left = GLOBAL::_hatcheryOverdrive();
  overdrive->setVisible(left > 0);
  if (left > 0)
    std::static_pointer_cast<TextField>(overdrive->getChildByName("t"))
        ->setHtmlText(boldMarkup(KEYS::Get("hat_xoverdrive", Json{{"v1", GLOBAL::_hatcheryOverdrivePower().Get()},
                                                                  {"v2", GLOBAL::ToTime(static_cast<double>(left))}})));
  scroll_->Update();
}

void HATCHERYPOPUP::FinishNow() {
  BUILDING13* h = hatchery();
  if (!h || !art_->child<clips::ButtonClip>("bFinish")->enabled()) return;
  // A purchase still on its way to the server blocks every Radud road.
  if (BASE::purchasePending()) return;
  const std::int64_t price = h->_finishCost.Get();
  if (price > 0 && BASE::_credits().Get() >= price) {
    const std::string key = h->_finishAll ? "msg_finishqueue" : "msg_fillhousing";
    const std::string text =
        KEYS::Get(key, Json{{"v1", hatcherywindow::finishList(h->_finishQueue)}, {"v2", GLOBAL::FormatNumber(static_cast<double>(price))}});
    std::weak_ptr<HATCHERYPOPUP> weak = self();
    GLOBAL::Message(text, KEYS::Get("str_finishnow"), [weak](const Json&) {
      if (auto w = weak.lock()) w->DoFinish();
    });
  } else if (price > 0) {
    POPUPS::DisplayGetRadud();
  } else {
    GLOBAL::Message(KEYS::Get(BASE::isAshdeepMainYardOrOutpost() ? "msg_compoundfull" : "msg_housingfull"));
  }
}

void HATCHERYPOPUP::DoFinish() {
  BUILDING13* h = hatchery();
  if (!h || BASE::purchasePending()) return;
  h->FinishNow();
  Update();
}

void HATCHERYPOPUP::Speedup() {
  const std::vector<std::string> items = BASE::isAshdeepMainYardOrOutpost()
                                             ? std::vector<std::string>{"HODI", "HOD2I", "HOD3I"}
                                             : std::vector<std::string>{"HOD", "HOD2", "HOD3"};
  STORE::ShowB(3, 2, items);
}

void HATCHERYPOPUP::Hide() { HATCHERY::Hide(); }

void HATCHERYPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HATCHERYPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }


// --- the control centre window ---

void HATCHERYCCPOPUP::Setup() { Update(); }

HatcheryBase* HATCHERYCCPOPUP::building() const { return dynamic_cast<BUILDING16*>(GLOBAL::_bHatcheryCC().get()); }

bool HATCHERYCCPOPUP::AddMonster(const std::string& id) {
  HatcheryBase* cc = building();
  if (!cc || !unlockedKind(id)) return false;
  Json& queue = cc->_monsterQueue;
  if (!queue.is_array()) queue = Json::array();
  const bool joins = !queue.empty() && queue.back()[0] == id &&
                     stackCountOf(queue.back()) < static_cast<std::int64_t>(HATCHERYCC::queueLimit());
  if (!joins && queue.size() >= kCentreStacks) {
    SOUNDS::Play("error1");
    return false;
  }
  if (!hatcherywindow::payFor(id)) return false;
  if (joins)
    queue.back()[1] = stackCountOf(queue.back()) + 1;
  else
    queue.push_back(Json::array({id, 1}));
  cc->Tick(1);
  Update();
  return true;
}

void HATCHERYCCPOPUP::StopHatchery(BUILDING13& hatchery) {
  if (hatchery._inProduction.empty()) return;
  hatcherywindow::refund(hatchery._inProduction);
  hatchery._inProduction = "";
  hatchery.ResetProduction();
  Update();
}

void HATCHERYCCPOPUP::Finish() {
  confirmFinish(
      [] {
        if (auto* cc = dynamic_cast<BUILDING16*>(GLOBAL::_bHatcheryCC().get())) cc->FinishNow();
      },
      "msg_housingfull");
}

// --- the building menu ---

std::string hatcheryMenuButton(const BFOUNDATION& building) {
  if (building._type == HATCHERYCC::TYPE || GLOBAL::_bHatcheryCC()) return "btn_openhcc";
  return BASE::isAshdeepMainYardOrOutpost() ? "btn_viewincubator" : "btn_viewhatchery";
}

void pressHatcheryMenuButton(BFOUNDATION& building) {
  if (hatcheryMenuButton(building) == "btn_openhcc")
    HATCHERYCC::Show();
  else
    HATCHERY::Show(building);
}

// --- the statics that open and close them ---

void HATCHERY::Show(BFOUNDATION& hatchery) {
  State& s = state();
  if (s.open) return;
  s.open = true;
  GLOBAL::BlockerAdd();
  s.mc = HATCHERYPOPUP::create();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Setup(hatchery);
  s.mc->Center();
  s.mc->ScaleUp();
}

void HATCHERY::Hide(Event*) {
  State& s = state();
  if (!s.open) return;
  removeWindow(s.mc);
  s.open = false;
  s.mc = nullptr;
}

void HATCHERY::Tick() {
  CallTrace::note("HATCHERY.Tick");
  if (const auto& mc = state().mc) mc->Update();
}

void HATCHERYCC::Show() {
  State& s = state();
  if (s.open) return;
  s.open = true;
  GLOBAL::BlockerAdd();
  s.mc = std::make_shared<HATCHERYCCPOPUP>();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Setup();
  s.mc->Center();
  s.mc->ScaleUp();
}

void HATCHERYCC::Hide(Event*) {
  State& s = state();
  if (!s.open) return;
  removeWindow(s.mc);
  s.open = false;
  s.mc = nullptr;
}

void HATCHERYCC::Tick() {
  CallTrace::note("HATCHERYCC.Tick");
  if (const auto& mc = state().mc) mc->Update();
}

}  // namespace qf
