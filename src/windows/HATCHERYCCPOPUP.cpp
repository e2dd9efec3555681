/*
 * Runs the hatchery control centre window: a grid of kinds to order, the centre's queue of stacks,
 * one tile per hatchery, and bars for housing and goo or magma. Presses change the centre's queue
 * or a hatchery's production directly, settle the cost, and then call Update, which redraws
 * everything from the game's state. Adding and removing share one repeat mechanism that runs while
 * the button is held and ends through ClearEvents. HATCHERYCC owns the open window: Show creates
 * it, opens it and then calls Setup, Tick refreshes it, and Hide ends a held press before closing.
 */
#include "ui/WindowShown.hpp"
#include "windows/HATCHERYCCPOPUP.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "effects/ResourceParcels.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/stage.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "windows/HatcheryWindowParts.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kCentrePurse = 4;  // goo, or magma for realm kinds
constexpr double kCentreTileGap = 5;
constexpr int kCentreGridColumns = 5;
// The info panel's bars in the order they start.
constexpr hatcherywindow::InfoBars kCentreInfoBars{{{"bSpeed", "speed"},
                                                    {"bHealth", "health"},
                                                    {"bDamage", "damage"},
                                                    {"bResource", "cResource"},
                                                    {"bStorage", "cStorage"},
                                                    {"bTime", "cTime"}}};

// The true flag makes this a trial, while pay passes false to take the amount. A kind that costs
// nothing passes without asking the purse. Realm kinds are checked against the realm's resources.
bool centreAffords(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  return cost <= 0 || BASE::Charge(kCentrePurse, cost, true, BASE::isAshdeepCreep(id)) != 0;
}

// No player or no academy record both give 0, which keeps the level badge hidden.
int centreAcademyLevel(const std::string& id) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  if (!player) return 0;
  auto found = player->m_upgrades.find(id);
  return found == player->m_upgrades.end() ? 0 : found->second.level;
}

std::string centreGrouped(double n) { return GLOBAL::FormatNumber(n); }

// The width is held between 0 and full, so callers may pass an overfull value: 150 of 100 gives a
// scale of 1. A full width of 0 or less empties the bar and avoids a division by zero.
void setCentreBar(const clips::LibraryClip& owner, const std::string& path, double width, double full) {
  owner.path<DisplayObject>(path)->setScaleX(full > 0 ? std::clamp(width, 0.0, full) / full : 0);
}

}  // namespace

// build needs self(), which works only after a shared_ptr owns the window, so it cannot be part of
// the constructor.
std::shared_ptr<HATCHERYCCPOPUP> HATCHERYCCPOPUP::create() {
  auto w = std::make_shared<HATCHERYCCPOPUP>();
  w->build();
  return w;
}

HATCHERYCCPOPUP::HATCHERYCCPOPUP() { setName("HATCHERYCCPOPUP"); }

// The stage can outlive the window, so a listener left on it by a held press has to be taken off
// here.
HATCHERYCCPOPUP::~HATCHERYCCPOPUP() { ClearEvents(); }

std::shared_ptr<HATCHERYCCPOPUP> HATCHERYCCPOPUP::self() {
  return std::static_pointer_cast<HATCHERYCCPOPUP>(shared_from_this());
}

// Null when there is no control centre or the building is of another type, so each caller tests it
// before use.
BUILDING16* HATCHERYCCPOPUP::centre() { return dynamic_cast<BUILDING16*>(GLOBAL::_bHatcheryCC().get()); }

// The position in this list is the tile number less one, both for drawing and for cancelling. It
// is gathered anew at each call, so no pointer is kept between frames.
std::vector<BUILDING13*> HATCHERYCCPOPUP::hatcheries() {
  std::vector<BUILDING13*> out;
  for (BUILDING13* h : InstanceManager::getInstancesByClass<BUILDING13>())
    if (h) out.push_back(h);
  return out;
}

bool HATCHERYCCPOPUP::realmOffered() { return HATCHERYCC::doesShowAshdeepCreeps(); }

void HATCHERYCCPOPUP::build() {
  art_ = uiLibrary().build(kArt);
  addChild(art_);
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  const bool gold = HATCHERYCC::queueLimit() > HATCHERYCC::DEFAULT_QUEUE_LIMIT;
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  // The frame is turned before other parts are looked up, as the magma label, bar and button are
  // used only with "v2".
  art_->gotoAndStop(realmOffered() ? "v2" : "v1");
  // Turning the art's frame puts its placed parts back below what code added, the frame's
  // own border among them: the border goes back to the bottom, where the frame put it.
  if (auto border = art_->getChildByName("frameArt"))
    art_->setChildIndex(border.get(), art_->getChildIndex(art_->child<DisplayObject>("mcFrame").get()));
  auto goldFrame = art_->child<DisplayObject>("mcSlotsGoldFrame");
  goldFrame->setVisible(gold);
  // The gold frame lies among the slots and must not take the mouse from them.
  goldFrame->setMouseEnabled(false);
  const auto wire = [&](const char* name, const char* key, std::function<void()> press) {
    auto b = art_->child<Button>(name);
    b->SetupKey(key);
    // The listener takes over the action given to it. Actions that need the window catch it
    // weakly, so the buttons do not keep it alive.
    b->addEventListener(events::kClick, [press = std::move(press)](Event&) { press(); });
    return b;
  };
  if (realmOffered()) {
    art_->child<TextField>("tMagmaLabel")->setHtmlText(boldMarkup(KEYS::Get("hcc_magmausage")));
    wire("bTopupMagma", "btn_topup2", [] { STORE::ShowB(2, 4, {"BR41I", "BR42I", "BR43I"}); });
  }
  wire("bSpeedup", "btn_speedup", [ashdeep] {
    STORE::ShowB(3, 2, ashdeep ? std::vector<std::string>{"HODI", "HOD2I", "HOD3I"}
                               : std::vector<std::string>{"HOD", "HOD2", "HOD3"});
  });
  wire("bFinish", "str_finishnow", [weak] {
    if (auto w = weak.lock()) w->FinishNow();
  });
  wire("bTopup", "btn_topup2", [ashdeep] {
    STORE::ShowB(2, 4, ashdeep ? std::vector<std::string>{"BR41I", "BR42I", "BR43I"}
                               : std::vector<std::string>{"BR41", "BR42", "BR43"});
  });

  scroll_ = hatcherywindow::gridScroll(*art_);
  buildGrid();
  // Room below the last row.
  scroll_->ContainerHeight(art_->child<DisplayObject>("monsterCanvas")->height() + 10);

  for (int n = 1; n <= kHatcheryTiles; ++n) {
    const std::string num = std::to_string(n);
    auto tile = art_->child<clips::LibraryClip>("hatchery" + num);
    tile->gotoAndStop("idle");
    hatcherywindow::showOnHover(*tile, art_->child<DisplayObject>("hatcheryRemove" + num));
    tile->addEventListener(events::kMouseDown, [weak, n](Event&) {
      // StopProduction only returns a handler, so the second pair of brackets is what runs it.
      if (auto w = weak.lock()) w->StopProduction(n)(nullptr);
    });
    art_->child<TextField>("hatlabel" + num + "_txt")
        ->setHtmlText(boldMarkup(KEYS::Get("hcc_hatcherynum", Json{{"v1", n}})));
  }
  art_->child<TextField>("title_txt")->setHtmlText(KEYS::Get("hcc_title"));
  art_->child<TextField>("tHousingLabel")->setHtmlText(boldMarkup(KEYS::Get("hcc_housingspace")));
  art_->child<TextField>("tGooLabel")->setHtmlText(boldMarkup(KEYS::Get("hcc_goousage")));
  hatcherywindow::setInfoLabels(*art_->child<clips::LibraryClip>("mcMonsterInfo"));
  // A release over the window ends a held add or remove.
  addEventListener(events::kMouseUp, [weak](Event&) {
    if (auto w = weak.lock()) w->ClearEvents();
  });
}

void HATCHERYCCPOPUP::buildGrid() {
  auto canvas = art_->child<Sprite>("monsterCanvas");
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  for (CreatureRow* row : CREATURELOCKER::GetSortedCreatures(true)) {
    if (!row || row->blocked) continue;
    const std::string id = row->id;
    // The index counts tiles already placed, not rows visited, so a blocked kind leaves no gap in
    // the grid.
    const std::size_t k = _monsterSlots.size();
    clips::LibraryClipPtr tile = uiLibrary().build(kTileArt);
    // The name carries the kind's id, which Update reads back to decide whether the tile is
    // affordable.
    tile->setName(id);
    auto monster = tile->child<clips::LibraryClip>("mcMonster");
    // Five tiles make a row: index 7 lands in column 2 of row 1, two tile steps right of 10 and
    // one step below 14.
    tile->setX(10 + static_cast<double>(k % kCentreGridColumns) * (monster->width() + kCentreTileGap));
    tile->setY(14 + static_cast<double>(k / kCentreGridColumns) * (monster->height() + kCentreTileGap));
    hatcherywindow::showPicture(monster, hatcherywindow::smallPicture(id));
    monster->addEventListener(events::kRollOver, [weak, id](Event&) {
      if (auto w = weak.lock()) w->MonsterInfo(id)(nullptr);
    });
    monster->addEventListener(events::kMouseDown, [weak, id](Event&) {
      if (auto w = weak.lock()) w->QueueAdd(id)(nullptr);
    });
    auto badge = tile->child<clips::LibraryClip>("mcLevel");
    const int level = centreAcademyLevel(id);
    // The badge is drawn once, when the grid is built, and only for an unlocked kind above level
    // 1; Update does not touch it.
    const bool shown = level > 1 && hatcherywindow::unlockedKind(id);
    badge->setVisible(shown);
    if (shown) badge->child<TextField>("tLevel")->setHtmlText(boldMarkup(std::to_string(level)));
    canvas->addChild(tile);
    _monsterSlots.push_back(tile);
  }
}

// Runs once for each window, after it has been opened. It adds listeners to the slots without
// removing earlier ones, so a second call would make each press count twice.
void HATCHERYCCPOPUP::Setup() {
  const bool gold = HATCHERYCC::queueLimit() > HATCHERYCC::DEFAULT_QUEUE_LIMIT;
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  for (int i = 1; i <= static_cast<int>(kStacks); ++i) {
    const std::string num = std::to_string(i);
    auto slot = art_->child<clips::LibraryClip>("slot" + num);
    auto marker = art_->child<DisplayObject>("mcRemove" + num);
    slot->gotoAndStop(gold ? 2 : 1);
    marker->setVisible(false);
    // The remove marker ignores the mouse so that a press on it still reaches the slot beneath.
    marker->setMouseEnabled(false);
    slot->addEventListener(events::kMouseDown, [weak, i](Event&) {
      if (auto w = weak.lock()) w->QueueRemove(i)(nullptr);
    });
    hatcherywindow::showOnHover(*slot, marker);
  }
  for (int n = 1; n <= kHatcheryTiles; ++n) {
    auto marker = art_->child<DisplayObject>("hatcheryRemove" + std::to_string(n));
    marker->setVisible(false);
    marker->setMouseEnabled(false);
  }
  MonsterInfoHide();
  Update();
}

// --- held presses ---

HATCHERYCCPOPUP::MouseHandler HATCHERYCCPOPUP::QueueAdd(const std::string& code) {
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  return [weak, code](Event*) {
    auto w = weak.lock();
    if (!w) return;
    // The kind is stored before the repeat starts because the first step runs at once and reads
    // it.
    w->_monsterID = code;
    w->startRepeat(&HATCHERYCCPOPUP::QueueAddTick);
  };
}

HATCHERYCCPOPUP::MouseHandler HATCHERYCCPOPUP::QueueRemove(int slot) {
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  return [weak, slot](Event*) {
    auto w = weak.lock();
    if (!w) return;
    // The slot number counts from 1, and QueueRemoveTick turns it into an index.
    w->_monsterIndex = slot;
    w->startRepeat(&HATCHERYCCPOPUP::QueueRemoveTick);
  };
}

void HATCHERYCCPOPUP::startRepeat(void (HATCHERYCCPOPUP::*step)()) {
  // Any repeat still running is ended first; otherwise two steps would run in each frame and the
  // older listener could no longer be removed.
  ClearEvents();
  _tick = 0;
  (this->*step)();
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  frameHook_ = addEventListener(events::kEnterFrame, [weak, step](Event&) {
    if (auto w = weak.lock()) ((*w).*step)();
  });
  // A release anywhere ends the repeat, not only one over the window: a release over the
  // yard would otherwise go on charging every frame.
  if (Stage* s = stage()) {
    hookedStage_ = s->shared_from_this();
    stageHook_ = s->addEventListener(events::kMouseUp, [weak](Event&) {
      if (auto w = weak.lock()) w->ClearEvents();
    });
  }
}

// Ends a held press and can be called at any time, even with none running. Each hook is reset
// after removal so it is not removed twice, and the stage is held weakly in case it has gone.
void HATCHERYCCPOPUP::ClearEvents() {
  if (frameHook_) removeEventListener(frameHook_);
  frameHook_ = {};
  if (auto s = hookedStage_.lock(); s && stageHook_) s->removeEventListener(stageHook_);
  stageHook_ = {};
  hookedStage_.reset();
}

// The first step acts at once, then the steps pause until their count reaches the queue limit, and
// from there every frame acts. With a limit of 20, step 1 adds one, steps 2 to 19 do nothing, and
// steps 20, 21 and on each add one. A short press therefore changes a single unit.
bool HATCHERYCCPOPUP::firingActs() {
  ++_tick;
  return _tick == 1 || _tick >= static_cast<int>(HATCHERYCC::queueLimit());
}

void HATCHERYCCPOPUP::QueueAddTick() {
  if (firingActs()) addOne(_monsterID);
}

// Called after the queue has been changed, so the save at the end holds both the new unit and its
// cost. The result of the charge is not read, because addOne has already tested that it can be
// paid.
void HATCHERYCCPOPUP::pay(const std::string& id) {
  const double cost = static_cast<double>(HatcheryBase::figure(id, "cResource"));
  BASE::Charge(kCentrePurse, cost, false, BASE::isAshdeepCreep(id));
  ResourcePackages::Create(kCentrePurse, centre(), cost, true);
  BASE::Save();
}

void HATCHERYCCPOPUP::addOne(const std::string& id) {
  BUILDING16* cc = centre();
  // A kind that is locked or too dear is ignored without sound or redraw; the error sound is kept
  // for a full queue.
  if (!cc || !centreAffords(id) || !hatcherywindow::unlockedKind(id)) return;
  Json& queue = cc->_monsterQueue;
  // The queue may not be an array yet, and it must be one before back or push_back is used.
  if (!queue.is_array()) queue = Json::array();
  const std::int64_t limit = HATCHERYCC::queueLimit();
  // Only the last stack can grow, which keeps the order in which units were asked for. With a
  // limit of 20, a last stack of 20 stays as it is and the next unit of the same kind opens a new
  // stack if a slot is free.
  if (!queue.empty() && queue.back()[0] == id && hatcherywindow::stackCount(queue.back()) < limit) {
    queue.back()[1] = hatcherywindow::stackCount(queue.back()) + 1;
    pay(id);
  } else if (queue.size() < kStacks) {
    queue.push_back(Json::array({id, 1}));
    pay(id);
  } else {
    SOUNDS::Play("error1");
  }
  Update();
  cc->Tick(1);
}

void HATCHERYCCPOPUP::QueueRemoveTick() {
  if (!firingActs()) return;
  BUILDING16* cc = centre();
  if (!cc) return;
  Json& queue = cc->_monsterQueue;
  // A slot number of 0 would wrap to a huge index here, so the test below checks the number itself
  // before the index is used.
  const auto index = static_cast<std::size_t>(_monsterIndex - 1);
  if (_monsterIndex >= 1 && queue.is_array() && index < queue.size()) {
    // The refund comes first because the kind is read from the stack, which may be erased a few
    // lines later.
    hatcherywindow::refund(queue[index][0].get<std::string>());
    const std::int64_t left = hatcherywindow::stackCount(queue[index]) - 1;
    // The stacks behind an emptied one move up, so holding on empties the next.
    if (left <= 0)
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    else
      queue[index][1] = left;
    BASE::Save();
  } else {
    SOUNDS::Play("error1");
  }
  Update();
}

HATCHERYCCPOPUP::MouseHandler HATCHERYCCPOPUP::StopProduction(int tile) {
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  return [weak, tile](Event*) {
    if (auto w = weak.lock()) w->stopProduction(tile);
  };
}

void HATCHERYCCPOPUP::stopProduction(int tile) {
  const std::vector<BUILDING13*> list = hatcheries();
  // A press on a tile without a hatchery passes through to the redraw and changes nothing.
  if (tile >= 1 && static_cast<std::size_t>(tile) <= list.size()) {
    BUILDING13& h = *list[static_cast<std::size_t>(tile - 1)];
    if (!h._inProduction.empty()) {
      // The kind has to be refunded before its name is cleared, and the name is cleared before
      // production is reset.
      hatcherywindow::refund(h._inProduction);
      h._inProduction = "";
      h.ResetProduction();
    }
  }
  Update();
}

// --- the info panel ---

HATCHERYCCPOPUP::MouseHandler HATCHERYCCPOPUP::MonsterInfo(const std::string& code) {
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  return [weak, code](Event*) {
    if (auto w = weak.lock()) w->MonsterInfoB(code);
  };
}

void HATCHERYCCPOPUP::MonsterInfoB(const std::string& code) {
  auto info = art_->child<clips::LibraryClip>("mcMonsterInfo");
  // The same tween scope and targets serve each kind shown in the panel, so they belong to the
  // window and not to this call.
  hatcherywindow::fillInfo(*info, code, kCentreInfoBars, tweens_, barTargets_);
  auto locked = info->child<clips::LibraryClip>("mcLocked");
  // A locked kind still shows its figures; the overlay only adds the hint to unlock it.
  if (hatcherywindow::unlockedKind(code)) {
    locked->setVisible(false);
  } else {
    locked->child<TextField>("tText")->setHtmlText(
        boldMarkup(KEYS::Get("hat_unlockinlocker", Json{{"v1", hatcherywindow::kindName(code)}})));
    locked->setVisible(true);
  }
  MonsterInfoShow();
}

void HATCHERYCCPOPUP::MonsterInfoShow() { art_->child<DisplayObject>("mcMonsterInfo")->setVisible(true); }

void HATCHERYCCPOPUP::MonsterInfoHide() { art_->child<DisplayObject>("mcMonsterInfo")->setVisible(false); }

// --- drawing ---

void HATCHERYCCPOPUP::renderPurse(const char* bar, const char* text, const char* key, double stored, double cap) {
  // With 250 stored of a cap of 1000 the bar fills a quarter of its width. A cap of 0 leaves it
  // empty and avoids dividing by zero.
  setCentreBar(*art_, std::string(bar) + ".mcBar", cap > 0 ? kGooWidth / cap * stored : 0, kGooWidth);
  setCentreBar(*art_, std::string(bar) + ".mcBarB", 1, kGooWidth);
  art_->child<TextField>(text)->setHtmlText(boldMarkup(KEYS::Get(key, Json{{"v1", centreGrouped(stored)}})));
}

// Draws the queue slots, the housing bars and the purses, and works out the booked space that the
// finish and speed-up buttons depend on. FinishNow relies on the enabled state set here.
void HATCHERYCCPOPUP::RenderQueue() {
  BUILDING16* cc = centre();
  const Json empty = Json::array();
  // Without a centre, or with a queue that is not an array, an empty queue stands in and all the
  // slots are cleared.
  const Json& queue = cc && cc->_monsterQueue.is_array() ? cc->_monsterQueue : empty;
  for (std::size_t i = 1; i <= kStacks; ++i) {
    const std::string num = std::to_string(i);
    auto slot = art_->child<clips::LibraryClip>("slot" + num);
    auto count = art_->child<DisplayObject>("mcCount" + num);
    if (i <= queue.size()) {
      const Json& stack = queue[i - 1];
      hatcherywindow::showPicture(slot, hatcherywindow::smallPicture(stack[0].get<std::string>()));
      art_->path<TextField>("mcCount" + num + ".tCounter")->setHtmlText(std::to_string(hatcherywindow::stackCount(stack)));
      count->setVisible(true);
    } else {
      hatcherywindow::hidePicture(*slot);
      count->setVisible(false);
    }
  }

  // Housing is brought up to date before its figures are read.
  HOUSING::HousingSpace();
  capacity_ = HOUSING::_housingCapacity().Get();
  used_ = HOUSING::_housingUsed().Get();
  // Booked space is what the units in production and in the queue will need: one unit of size 10
  // in a hatchery and a stack of 3 of them make 40.
  booked_ = 0;
  for (BUILDING13* h : hatcheries())
    if (!h->_inProduction.empty()) booked_ += HatcheryBase::figure(h->_inProduction, "cStorage");
  for (const Json& stack : queue)
    booked_ += HatcheryBase::figure(stack[0].get<std::string>(), "cStorage") * hatcherywindow::stackCount(stack);
  const double cap = static_cast<double>(capacity_);
  // With no housing at all both bars stay empty.
  setCentreBar(*art_, "mcStorage.mcBar", cap > 0 ? kStorageWidth / cap * static_cast<double>(used_) : 0, kStorageWidth);
  // The second bar shows the space after everything booked has hatched. When that exceeds the
  // capacity the bar stops at full width, and the text below tells the difference.
  setCentreBar(*art_, "mcStorage.mcBarB", cap > 0 ? kStorageWidth / cap * static_cast<double>(used_ + booked_) : 0,
              kStorageWidth);

  auto finish = art_->child<Button>("bFinish");
  finish->Enabled(booked_ > 0);
  finishFrame_ = booked_ > 0 ? (realmOffered() ? 3 : 2) : 1;
  // Speeding up is highlighted only when something is booked and the overdrive power is below 10.
  speedupFrame_ = booked_ > 0 && GLOBAL::_hatcheryOverdrivePower().Get() < 10 ? 2 : 1;
  art_->child<Button>("bSpeedup")->Highlight(speedupFrame_ == 2);

  // With a capacity of 200 and 150 used, 50 booked reads as full and 60 as over; below that only
  // the amount is given.
  const std::int64_t total = used_ + booked_;
  std::string tail = KEYS::Get("hcc_queuedup", Json{{"v1", centreGrouped(static_cast<double>(total))}});
  if (total == capacity_)
    tail += " " + KEYS::Get("hcc_queuedfull");
  else if (total > capacity_)
    tail += " " + KEYS::Get("hcc_queuedover");
  art_->child<TextField>("txtStorage")
      ->setHtmlText(boldMarkup(centreGrouped(static_cast<double>(used_)) + " / " + centreGrouped(cap)) +
                    (realmOffered() ? "   " : "<br>") + "<font size=\"9\">" + tail + "</font>");

  const double goo = static_cast<double>(BASE::_resources().get(kCentrePurse));
  const double gooCap = static_cast<double>(BASE::_resources().cap(kCentrePurse));
  renderPurse("mcGoo", "txtGoo", "hat_gooremaining", goo, gooCap);
  // The top-up is highlighted below a tenth of the cap: at a cap of 1000, 99 highlights it and 100
  // does not.
  topupFrame_ = goo < gooCap / 10 ? 2 : 1;
  art_->child<Button>("bTopup")->Highlight(topupFrame_ == 2);
  if (realmOffered()) {
    const double magma = static_cast<double>(BASE::_iresources().get(kCentrePurse));
    const double magmaCap = static_cast<double>(BASE::_iresources().cap(kCentrePurse));
    renderPurse("mcMagma", "txtMagma", "hat_magmaremaining", magma, magmaCap);
    magmaTopupFrame_ = magma < magmaCap / 10 ? 2 : 1;
    art_->child<Button>("bTopupMagma")->Highlight(magmaTopupFrame_ == 2);
  }
}

// Each tile is first reset to empty and then given the one state that applies, so nothing is left
// over from the last draw. Construction is tested before upgrading and upgrading before
// production.
void HATCHERYCCPOPUP::renderHatcheries() {
  const std::vector<BUILDING13*> list = hatcheries();
  const int offered = BASE::isOutpost() ? kOutpostTiles : kHatcheryTiles;
  for (int n = 1; n <= kHatcheryTiles; ++n) {
    const std::string num = std::to_string(n);
    auto tile = art_->child<clips::LibraryClip>("hatchery" + num);
    auto label = tile->child<TextField>("tLabel");
    auto progress = art_->child<DisplayObject>("bProgress" + num);
    auto progressText = art_->child<TextField>("tProgress" + num);
    label->setHtmlText("");
    hatcherywindow::hidePicture(*tile);
    progress->setVisible(false);
    progressText->setVisible(false);
    art_->child<DisplayObject>("hatcheryRemove" + num)->setVisible(false);
    const bool exists = static_cast<std::size_t>(n) <= list.size();
    // A hatchery that exists is shown even beyond the number an outpost offers; an offered place
    // without one asks for it to be built.
    const bool shown = exists || n <= offered;
    for (const std::string& part : {"hatchery" + num, "hatcheryBG" + num, "hatlabel" + num + "_txt"})
      art_->child<DisplayObject>(part)->setVisible(shown);
    if (!exists) {
      if (shown) label->setHtmlText(hatcherywindow::red(KEYS::Get("hat_slot_buildanother")));
      continue;
    }
    const BUILDING13& h = *list[static_cast<std::size_t>(n - 1)];
    if (h.isBuilding()) {
      label->setHtmlText(hatcherywindow::red(KEYS::Get("hat_slot_construction")));
    } else if (h.isUpgrading()) {
      label->setHtmlText(hatcherywindow::red(KEYS::Get("hat_slot_upgrading")));
    } else if (!h._inProduction.empty()) {
      hatcherywindow::showPicture(tile, hatcherywindow::smallPicture(h._inProduction));
      const double hatch = static_cast<double>(HatcheryBase::figure(h._inProduction, "cTime"));
      const double countdown = static_cast<double>(h._countdownProduce.Get());
      // A kind without a production time shows a full bar.
      const int p = hatch > 0 ? std::max(0, static_cast<int>(100 / hatch * countdown)) : 0;
      setCentreBar(*art_, "bProgress" + num + ".mcBar", 100 - p, 100);
      std::string state;
      // The countdown is shown only while it runs with its resources paid. After that, stage 2
      // means no housing space, stage 3 with nothing taken means the purse is short, and the rest
      // are waiting.
      if (countdown > 0 && h._hasResources)
        state = GLOBAL::ToTime(countdown, true);
      else if (h.stageIs(2))
        state = KEYS::Get("hat_status_nospace");
      else if (h.stageIs(3) && h._taken.Get() == 0)
        state = BASE::isAshdeepMainYardOrOutpost() ? "No Magma" : KEYS::Get("hat_status_nogoo");
      else
        state = KEYS::Get("hat_status_waiting");
      progressText->setHtmlText(boldMarkup(state));
      progress->setVisible(true);
      progressText->setVisible(true);
    }
  }
}

// Everything is read afresh, so this suits both a press and the regular tick. Kinds the purse
// cannot pay for are dimmed, though their tiles still take presses.
void HATCHERYCCPOPUP::Update() {
  RenderQueue();
  for (const auto& tile : _monsterSlots) tile->setAlpha(centreAffords(tile->name()) ? 1.0 : 0.5);
  renderHatcheries();
  hatcherywindow::renderOverdrive(*art_->child<Sprite>("mcOverdrive"));
  scroll_->Update();
}

// --- finish now ---

void HATCHERYCCPOPUP::FinishNow() {
  BUILDING16* cc = centre();
  if (!cc || !art_->child<Button>("bFinish")->Enabled()) return;
  // A purchase still on its way to the server blocks every Radud road.
  if (BASE::purchasePending()) return;
  std::weak_ptr<HATCHERYCCPOPUP> weak = self();
  // Nothing is finished here; DoFinish runs only when askFinish calls back, and not at all if the
  // window has gone by then.
  hatcherywindow::askFinish(*cc, "msg_housingfull", [weak] {
    if (auto w = weak.lock()) w->DoFinish();
  });
}

void HATCHERYCCPOPUP::DoFinish() {
  BUILDING16* cc = centre();
  // Time can pass between the question and the answer, so the centre and any pending purchase are
  // checked again.
  if (!cc || BASE::purchasePending()) return;
  cc->FinishNow();
  Update();
}

void HATCHERYCCPOPUP::Hide() { HATCHERYCC::Hide(); }

void HATCHERYCCPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HATCHERYCCPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

// --- the statics that open and close it ---

void HATCHERYCC::Show() {
  State& s = state();
  // The window is also passed in, so the open flag alone does not decide whether a new one is
  // created.
  if (stillOpen(s.open, {s.mc.get()})) return;
  s.open = true;
  s.mc = HATCHERYCCPOPUP::create();
  hatcherywindow::openWindow(s.mc);
  // Setup ends in Update, so the window has its first full drawing before it is centred and
  // scaled.
  s.mc->Setup();
  s.mc->Center();
  s.mc->ScaleUp();
}

bool HATCHERYCC::shown() { return openOnTheLayers(state().open, state().mc.get()); }

void HATCHERYCC::Hide(Event*) {
  State& s = state();
  if (!s.open) return;
  // A press still held would otherwise go on adding or removing units after the window is closed.
  s.mc->ClearEvents();
  hatcherywindow::closeWindow(s.mc);
  s.open = false;
  s.mc = nullptr;
}

void HATCHERYCC::Tick() {
  CallTrace::note("HATCHERYCC.Tick");
  // Without an open window the tick has nothing to redraw.
  if (const auto& mc = state().mc) mc->Update();
}

}  // namespace qf
