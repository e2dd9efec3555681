/*
 * Lets the player fill a raid queue row by row, pick the side it comes from and send it. A press
 * or hold on a row's button changes its count and calls back to the window, which rebuilds the
 * shared queue from its rows, prices it, and tells each row whether one more of its kind still
 * fits. That answer can reach a row while it is still in its own step, and it ends an increasing
 * hold. Queue and side are written to MONSTERBAITER's state at once, so they outlast the window.
 */
#include "ai/MONSTERBAITERPOPUP.hpp"

#include <algorithm>
#include <cstdlib>

#include "ai/MONSTERBAITER.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/stage.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {
namespace {

using Json = value::Json;

constexpr int kBaiterIconPriority = 1;

// The art names have to be bound to their classes before either create call; the checks keep a
// binding from being made twice.
clips::ClipLibrary& baiterLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(MONSTERBAITERPOPUP::kArt)) lib.bind<MONSTERBAITERPOPUP>(MONSTERBAITERPOPUP::kArt);
  if (!lib.bound(MonsterBaiterItem::kArt)) lib.bind<MonsterBaiterItem>(MonsterBaiterItem::kArt);
  return lib;
}

std::string baiterRowId(int n) { return "C" + std::to_string(n); }

// The arrows' two looks: the chosen side and an offered one.
constexpr int kBaiterChosenFrame = 1, kBaiterOfferedFrame = 2;

}  // namespace

// -- one row --

std::shared_ptr<MonsterBaiterItem> MonsterBaiterItem::create() {
  return baiterLibrary().create<MonsterBaiterItem>(kArt);
}

MonsterBaiterItem::~MonsterBaiterItem() {
  // The stage can outlive a row destroyed in mid-hold, so the row's two listeners are taken off
  // here.
  if (const StagePtr& stage = GLOBAL::stage()) {
    if (upId_) stage->removeEventListener(upId_);
    if (moveId_) stage->removeEventListener(moveId_);
  }
}

void MonsterBaiterItem::Setup(const std::string& id, int count) {
  _key = id;
  _configObj = CREATURELOCKER::_creatures().find(id);
  _cost = MONSTERBAITER::UnitCost(id);
  _count = std::max(0, count);

  std::weak_ptr<clips::LibraryClip> holder = mcIcon();
  ImageCache::GetImageWithCallBack("monsters/" + id + "-medium.jpg",
                                   ImageCache::Plain([holder](const std::string&, const Picture& picture) {
                                     if (!picture) return;
                                     if (auto h = holder.lock())
                                       if (auto image = h->findChild<clips::ImageSlot>("mcImage"))
                                         image->setPicture(picture, true);
                                   }),
                                   true, kBaiterIconPriority);
  tName()->setHtmlText(boldMarkup(_configObj ? KEYS::Get(_configObj->name) : id));
  tInfo()->setTextColor(kInfoColour);
  tInfo()->setText("");

  std::weak_ptr<MonsterBaiterItem> weak = std::static_pointer_cast<MonsterBaiterItem>(shared_from_this());
  incr_btn()->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto row = weak.lock()) row->Increase();
  });
  decr_btn()->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto row = weak.lock()) row->Decrease();
  });
  frameId_ = addEventListener(events::kEnterFrame, [weak](Event&) {
    if (auto row = weak.lock()) row->Repeat();
  });
  DimButtons();
}

void MonsterBaiterItem::Update() {
  tInfo()->setText(_count > 0 ? KEYS::Get("bait_sending", Json{{"v1", _count}}) : "");
  DimButtons();
  // Unset while the row's own Setup runs; afterwards it leads to RowsChanged, which comes back
  // through Enabled on this same row.
  if (onChange) onChange();
}

void MonsterBaiterItem::Enabled(bool on) {
  _enabled = on;
  // Only an increasing hold ends here; a decreasing one goes on, since monsters can still be taken
  // out of a row that has no room for more.
  if (!on && _repeat > 0) StopRepeat();
  DimButtons();
}

void MonsterBaiterItem::DimButtons() {
  incr_btn()->setAlpha(_enabled ? 1 : kDimmed);
  decr_btn()->setAlpha(_count > 0 ? 1 : kDimmed);
}

bool MonsterBaiterItem::Increase() {
  if (!_enabled) return false;
  Press(1);
  return true;
}

bool MonsterBaiterItem::Decrease() {
  if (_count <= 0) return false;
  Press(-1);
  return true;
}

void MonsterBaiterItem::Press(int direction) {
  // Takes off the listeners of an earlier hold first, because their ids are overwritten below and
  // could not be used for removal afterwards.
  StopRepeat();
  _initialCount = _count;
  tick = 0;
  Step(direction);
  SOUNDS::Play("click1");
  // Set after the first step, so a row disabled by that step is left holding, and Repeat ends the
  // hold when the next step is refused.
  _repeat = direction;
  if (const StagePtr& stage = GLOBAL::stage()) {
    std::weak_ptr<MonsterBaiterItem> weak = std::static_pointer_cast<MonsterBaiterItem>(shared_from_this());
    // Heard on the stage, so that letting go away from the button ends the hold too.
    upId_ = stage->addEventListener(events::kMouseUp, [weak](Event&) {
      if (auto row = weak.lock()) row->Release();
    });
    moveId_ = stage->addEventListener(events::kMouseMove, [weak](Event&) {
      if (auto row = weak.lock()) row->Moved();
    });
  }
}

// One step of the count; false when it cannot move that way.
bool MonsterBaiterItem::Step(int direction) {
  if (direction > 0 && !_enabled) return false;
  if (direction < 0 && _count <= 0) return false;
  _count += direction;
  Update();
  return true;
}

void MonsterBaiterItem::Repeat() {
  if (_repeat == 0) return;
  ++tick;
  // The hold waits until tick reaches kRepeatFrom, then steps on every second frame, and on every
  // frame once the count has moved more than kFastPast from where the press began. Counted from
  // kRepeatFrom, the slow steps fall on frames 0, 2 and 4.
  if (tick < kRepeatFrom) return;
  const bool fast = std::abs(_count - _initialCount) > kFastPast;
  if (!fast && (tick - kRepeatFrom) % 2 != 0) return;
  // The refresh the step brings may disable the row, which ends an increasing hold.
  if (!Step(_repeat) || (_repeat < 0 && _count == 0)) StopRepeat();
}

void MonsterBaiterItem::StopRepeat() {
  _repeat = 0;
  tick = 0;
  if (const StagePtr& stage = GLOBAL::stage()) {
    if (upId_) stage->removeEventListener(upId_);
    if (moveId_) stage->removeEventListener(moveId_);
  }
  upId_ = {};
  moveId_ = {};
}

void MonsterBaiterItem::Release() {
  StopRepeat();
  if (onRelease) onRelease();
}

void MonsterBaiterItem::Moved() {
  if (!inButtonColumn()) StopRepeat();
}

// Left or right of the increase button, above it or below the decrease button is outside.
bool MonsterBaiterItem::inButtonColumn() const {
  const StagePtr& stage = GLOBAL::stage();
  if (!stage) return true;
  // Both bounds are taken in stage coordinates to match the mouse position. The gap between the
  // two buttons counts as inside.
  const Rect top = incr_btn()->getBounds(stage.get());
  const Rect bottom = decr_btn()->getBounds(stage.get());
  const double x = stage->stageMouseX(), y = stage->stageMouseY();
  return x >= top.x && x <= top.right() && y >= top.y && y <= bottom.bottom();
}

// -- the window --

std::shared_ptr<MONSTERBAITERPOPUP> MONSTERBAITERPOPUP::create() {
  return baiterLibrary().create<MONSTERBAITERPOPUP>(kArt);
}

void MONSTERBAITERPOPUP::setup() {
  title_txt()->setHtmlText(KEYS::Get("bait_title"));
  child<frame>("mcFrame")->Setup(true);
}

void MONSTERBAITERPOPUP::Setup(const value::Json& queue, int attackDir) {
  clearBtn()->SetupKey("bait_clear_btn");
  tSize()->setHtmlText(boldMarkup(KEYS::Get("size_of_attack")));
  tUpgrade()->setHtmlText(KEYS::Get("upgrade_monster_baiter"));
  sendBtn()->SetupKey("bait_start_btn");
  sendBtn()->Highlight(true);

  std::weak_ptr<MONSTERBAITERPOPUP> weak = std::static_pointer_cast<MONSTERBAITERPOPUP>(shared_from_this());
  items.clear();
  for (int n = 1; n <= kRows; ++n) {
    const std::string id = baiterRowId(n);
    // MONSTERBAITER::Show passes the shared queue itself, which RowsChanged overwrites, so all
    // counts are read in this loop before any row is refreshed.
    const int count =
        queue.is_object() && queue.contains(id) ? value::toInt32(value::toNumber(queue[id])) : 0;
    auto row = MonsterBaiterItem::create();
    if (const auto slot = findChild<clips::LibraryClip>("m" + std::to_string(n))) slot->addChild(row);
    row->Setup(id, count);
    row->onChange = [weak] {
      if (auto w = weak.lock()) w->RowsChanged();
    };
    row->onRelease = [weak] {
      if (auto w = weak.lock()) w->Update();
    };
    items.push_back(row);
  }
  // The first refresh tells of every row: the queue is rebuilt from the fourteen.
  for (const auto& row : items) row->Update();

  // Level 2 offers 4 sides and level 3 all 8; arrows past that are hidden and left out of _arrows,
  // so a position in it is also the side's index.
  const int offered = MONSTERBAITER::SidesAt(MONSTERBAITER::Level());
  _arrows.clear();
  for (int i = 0; i < static_cast<int>(kArrowNames.size()); ++i) {
    const clips::LibraryClipPtr a = arrow(i);
    if (i >= offered) {
      a->setVisible(false);
      continue;
    }
    a->gotoAndStop(kBaiterOfferedFrame);
    a->addEventListener(events::kClick, [weak, i](Event&) {
      if (auto w = weak.lock()) w->ChooseSide(i);
    });
    _arrows.push_back(a);
  }
  attackArrow = nullptr;
  // A side that is not offered, such as 6 at level 2, falls back to side 0.
  ChooseSide(attackDir >= 0 && attackDir < offered ? attackDir : 0);

  clearBtn()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Clear();
  });
  sendBtn()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Send();
  });
  Update();
}

void MONSTERBAITERPOPUP::ChooseSide(int index) {
  if (index < 0 || index >= static_cast<int>(_arrows.size())) return;
  const clips::LibraryClipPtr chosen = _arrows[static_cast<std::size_t>(index)];
  if (chosen == attackArrow) return;
  if (attackArrow) attackArrow->gotoAndStop(kBaiterOfferedFrame);
  chosen->gotoAndStop(kBaiterChosenFrame);
  attackArrow = chosen;
  _attackIndex = index;
  _attackPt = MONSTERBAITER::SidePoint(index);
  // Kept at once, so the side travels in the next save whether or not the raid is sent.
  MONSTERBAITER::_attackDir() = index;
  MONSTERBAITER::_attackPt() = _attackPt;
}

void MONSTERBAITERPOPUP::RowsChanged() {
  Json queue = Json::object();
  // Zero counts are stored too, and an id that has no row drops out of the queue here.
  for (const auto& row : items) queue[row->_key] = row->Count();
  MONSTERBAITER::_queue() = queue;
  Update();
}

void MONSTERBAITERPOPUP::Update() {
  const int cost = MONSTERBAITER::Cost();
  const int musk = MONSTERBAITER::_musk();
  const int limit = MONSTERBAITER::_muskLimit();
  clearBtn()->Enabled(cost > 0);
  // With musk and limit at 300 and a cost of 120, 180 is left, the bar stands at 0.4, and kinds
  // costing up to 180 stay enabled. A limit of 0 shows a full bar.
  const int left = std::max(0, musk - cost);
  const double share = limit > 0 ? 1 - static_cast<double>(left) / limit : 1;
  mcBar()->setScaleX(std::clamp(share, 0.0, 1.0));
  mcBarB()->setScaleX(0);
  // A kind whose housing space cannot be read would come for nothing: it cannot be chosen.
  for (const auto& row : items) row->Enabled(row->_cost > 0 && row->_cost <= musk - cost);
  const bool sendable = cost > 0 && cost <= musk && !MONSTERBAITER::RaidRunning();
  sendBtn()->Enabled(sendable);
  sendBtn()->setMouseEnabled(sendable);
}

void MONSTERBAITERPOPUP::Clear() {
  Json queue = Json::object();
  // The rows are all zeroed before any is refreshed, as each refresh rebuilds the queue from every
  // row. Stopping the hold keeps a pressed button from adding monsters again.
  for (const auto& row : items) {
    row->StopRepeat();
    row->_count = 0;
    queue[row->_key] = 0;
  }
  MONSTERBAITER::_queue() = queue;
  for (const auto& row : items) row->Update();
  Update();
  SOUNDS::Play("click1");
}

void MONSTERBAITERPOPUP::Send() {
  const int cost = MONSTERBAITER::Cost();
  // Refused while a raid is under way, as the disabled button shows.
  if (cost <= 0 || cost > MONSTERBAITER::_musk() || MONSTERBAITER::RaidRunning()) return;
  // Hide drops the shared pointer to this window; the click listener's locked pointer keeps it
  // alive until Send returns.
  MONSTERBAITER::Hide();
  // The queue stays as it is, for Launch reads it when the countdown ends.
  MONSTERBAITER::_musk() -= cost;
  MONSTERBAITER::PrepAttack();
}

// Goes through MONSTERBAITER so that the blocker is removed and the shared pointer dropped as
// well.
void MONSTERBAITERPOPUP::Hide() { MONSTERBAITER::Hide(); }

void MONSTERBAITERPOPUP::Resize() { POPUPSETTINGS::AlignToCenter(*this); }

}  // namespace qf
