/*
 * Builds the mission panel and keeps its rows in step with the quest table, the completion states
 * and the open or folded size. CheckMissionsStatus finds out when the rows are stale, and
 * RebuildContainer clears them and adds completed, pinned and open quests through AddItem, whose
 * row positions come from the shared counters. slide tweens the frame, masks, scroll bar and
 * footer together, and slideEnded then settles what has to follow them. Toggle stores the player's
 * choice in a stat, while foldForView folds the panel without storing anything.
 */
#include "missions/UI_MISSIONMENU.hpp"

#include <algorithm>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/FinishTweens.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// A value of 1 means folded; anything else counts as open.
constexpr const char* kStat = "missionmin";

// The prerequisite must have been collected (state 2); completing it (state 1) does not unlock the
// next quest.
bool unlocked(const QuestRecord& q) { return q.prereq.empty() || QUESTS::completion(q.prereq) == 2; }

// The sort is stable, so quests of equal order keep their table order: orders 5, 3, 5 at positions
// 0, 1, 2 give 1, 0, 2.
void sortByOrder(std::vector<std::size_t>& positions) {
  const QuestTable& table = QUESTS::_quests();
  std::stable_sort(positions.begin(), positions.end(),
                   [&table](std::size_t a, std::size_t b) { return table[a].order < table[b].order; });
}

// A target fading in is made visible first, or its alpha would rise unseen. One fading out is
// hidden only at the end, so the fade can be seen.
void fade(fx::TweenScope& scope, const DisplayObjectPtr& target, bool in, const fx::Ease& ease) {
  if (in) target->setVisible(true);
  std::weak_ptr<DisplayObject> weak = target;
  GLOBAL::tweener().to(target, UI_MISSIONMENU::kSlideSeconds,
                       {fx::prop(target, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, in ? 1.0 : 0.0)},
                       {.ease = ease,
                        .onComplete =
                            [weak, in] {
                              if (auto t = weak.lock(); t && !in) t->setVisible(false);
                            },
                        .scope = &scope});
}

}  // namespace

std::shared_ptr<UI_MISSIONMENU> UI_MISSIONMENU::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<UI_MISSIONMENU>(kArt);
  auto panel = lib.create<UI_MISSIONMENU>(kArt);
  panel->construct();
  return panel;
}

UI_MISSIONMENU::~UI_MISSIONMENU() = default;

void UI_MISSIONMENU::construct() {
  frameArt_ = child<clips::LibraryClip>("frame");
  frame = frameArt_;
  footer = child<clips::LibraryClip>("footer");
  mcToggle = frameArt_->child<clips::LibraryClip>("mcToggle");
  frameArt_->child<TextField>("tTitle")->setHtmlText(KEYS::Get("quests_title"));

  const bool minimised = GLOBAL::StatGet(kStat) == 1;
  // _enabled is the opposite of _open: it picks the toggle's "on" label while the list is folded
  // and "close" while it is open.
  _open = !minimised;
  _enabled = minimised;

  auto screen = frameArt_->child<DisplayObject>("mcScreen");
  auto mask = frameArt_->child<DisplayObject>("mcMask");
  // Four slots of 34 give 136, the same as the open mask height in _openProps.
  mask->setHeight(_numDisplaySlots * kRowStep);
  _Container = std::make_shared<Sprite>();
  _Missions = std::make_shared<Sprite>();
  _Container->addChild(_Missions);
  _Container->setPosition(screen->x(), screen->y());
  // Taking the mask's place in the child order puts the rows just beneath it instead of on top of
  // the whole frame.
  frame->addChildAt(_Container, frame->getChildIndex(mask.get()));
  _Container->setMask(mask);
  _ScrollBar = std::make_shared<ScrollSet>();
  _ScrollBar->setPosition(kScrollX, kScrollTop);
  frame->addChild(_ScrollBar);
  _ScrollBar->Init(_Container, mask, ScrollSet::BROWN, kScrollTop, mask->height());
  _ScrollBar->AutoHideEnabled(false);

  _PriorityMask = std::make_shared<Shape>();
  _PriorityMask->graphics().beginFill(0x000000);
  _PriorityMask->graphics().drawRect(0, 0, kPinnedWidth, kPinnedHeight);
  _PriorityMask->graphics().endFill();
  _PriorityContainer = std::make_shared<Sprite>();
  _Priority = std::make_shared<Sprite>();
  _PriorityContainer->addChild(_Priority);
  addChild(_PriorityMask);
  addChild(_PriorityContainer);
  _PriorityContainer->setMask(_PriorityMask);
  placePinned();

  CheckMissionsStatus();

  mcToggle->setButtonMode(true);
  mcToggle->setUseHandCursor(true);
  const std::weak_ptr<UI_MISSIONMENU> weak = std::static_pointer_cast<UI_MISSIONMENU>(shared_from_this());
  mcToggle->addEventListener(events::kMouseDown, [weak](Event& e) {
    if (auto panel = weak.lock()) panel->Toggle(&e);
  });
  mcToggle->gotoAndStop(minimised ? "on1" : "close1");
  mcToggle->setVisible(TUTORIAL::hasFinished());

  playSlideSound(_open);
  // Comes last because it moves the parts made above; a new panel slides to its saved size like
  // any other change of size.
  slide(_open);
}

// The mask and the container have to move together, or the pinned row would be cut off by a mask
// left elsewhere.
void UI_MISSIONMENU::placePinned() {
  for (const auto& d : {std::static_pointer_cast<DisplayObject>(_PriorityMask),
                        std::static_pointer_cast<DisplayObject>(_PriorityContainer)})
    d->setPosition(footer->x() + kPinnedOffsetX, footer->y() + kPinnedOffsetY);
}

void UI_MISSIONMENU::Update() {
  if (!built()) return;
  Skin();
  if (!mcToggle->visible() && GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD)
    mcToggle->setVisible(TUTORIAL::hasFinished());
  // A folded panel skips the check here; Toggle runs it on the next press.
  if (!GLOBAL::_catchup() && _open) CheckMissionsStatus();
}

void UI_MISSIONMENU::Resize() {
  const Rect& screen = GLOBAL::_SCREEN();
  // The origin sits 380 left of the screen's right edge and 30 above its bottom: a screen of 1000
  // by 700 at 0, 0 gives 620, 670.
  setPosition(screen.x + screen.width - _Width, screen.y + screen.height - 30);
  if (built() && _open) {
    CheckMissionsStatus();
    RefreshMissions(_disableMissions);
  }
}

void UI_MISSIONMENU::Skin() {
  _skinTag = GLOBAL::AshdeepMode() ? 2 : 1;
  for (const char* part : {"border", "header"}) frameArt_->child<clips::LibraryClip>(part)->gotoAndStop(_skinTag);
  frameArt_->path<clips::LibraryClip>("mcScreen.canvas")->gotoAndStop(_skinTag);
  footer->gotoAndStop(_skinTag);
  // The label joins the toggle's state and the skin, so a folded panel in Ashdeep mode shows
  // "on2".
  mcToggle->gotoAndStop((_enabled ? "on" : "close") + std::to_string(_skinTag));
}

void UI_MISSIONMENU::CheckMissionsStatus() {
  const MapRoomManager& maps = MapRoomManager::instance();
  _disableMissions = !GLOBAL::isAtHome() || (maps.isInMapRoom2or3() && maps.isOpen);
  // The panel outlives the yard: rows made from the other realm's quest table would list quests
  // this yard does not have, whether or not its rows take presses.
  if (rowsTable_ && rowsTable_ != &QUESTS::_quests()) {
    if (_open)
      RebuildContainer();
    else
      Clear();  // the next opening makes the rows
  }
  // Returning here leaves the sets below untouched, so quests completed meanwhile are still new to
  // the first check after the panel is enabled again.
  if (_disableMissions) {
    RefreshMissions(true);
    return;
  }
  // The rows follow a raid's banner coming and going (they take no press under it).
  if (const bool banner = UI2::_showWarning(); banner != bannerUp_) {
    bannerUp_ = banner;
    RefreshMissions(false);
  }
  if (!_open) return;
  bool changed = false;
  for (const QuestRecord& q : QUESTS::_quests()) {
    const int state = QUESTS::completion(q.id);
    // The insert has to stand before "|| changed". The other way round, the first change would
    // skip the later inserts, and those quests would set off another rebuild at the next check.
    if (state == 1) changed = _CompletedMissions.insert(q.id).second || changed;
    if (state == 2) changed = _CollectedMissions.insert(q.id).second || changed;
  }
  if (changed) RebuildContainer();
}

// An open quest of priority 1 goes into both open and priority, and a collected one into neither;
// RebuildContainer sees to it that the pinned quest is not listed twice.
UI_MISSIONMENU::Sets UI_MISSIONMENU::sortedSets() {
  Sets sets;
  const QuestTable& table = QUESTS::_quests();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const QuestRecord& q = table[i];
    if (!unlocked(q)) continue;
    const int state = QUESTS::completion(q.id);
    if (state == 1) sets.completed.push_back(i);
    if (state == 0) {
      sets.open.push_back(i);
      if (q.priority == 1) sets.priority.push_back(i);
    }
  }
  sortByOrder(sets.completed);
  sortByOrder(sets.open);
  sortByOrder(sets.priority);
  return sets;
}

double UI_MISSIONMENU::maskHeightAfterRebuild(bool hasPriority) const {
  const bool surface = GLOBAL::mode() == GLOBAL::_loadmode();
  // With no priority quest and the mode equal to the load mode, the list gets a fifth slot: 5 * 34
  // = 170 instead of 136.
  return (!hasPriority && surface ? _numDisplaySlots + 1 : _numDisplaySlots) * kRowStep;
}

// Fresh sprites replace the old ones, so the old rows leave with their parent. The table is noted
// even if no rows follow, and a _counter of 0 tells slide to make them at the next opening.
void UI_MISSIONMENU::Clear() {
  rowsTable_ = &QUESTS::_quests();
  if (auto p = _Missions->parent()) p->removeChild(_Missions);
  if (auto p = _Priority->parent()) p->removeChild(_Priority);
  _Missions = std::make_shared<Sprite>();
  _Priority = std::make_shared<Sprite>();
  _Container->addChild(_Missions);
  _PriorityContainer->addChild(_Priority);
  _ActiveMissions.clear();
  _counter = 0;
  _prioritycounter = 0;
}

// Meant for a panel that is open or opening: it puts the frame and the footer at their open y at
// once, whatever _open says.
void UI_MISSIONMENU::RebuildContainer() {
  Clear();
  const Sets sets = sortedSets();
  frameArt_->child<DisplayObject>("mcMask")->setHeight(maskHeightAfterRebuild(!sets.priority.empty()));
  _ScrollBar->Update();
  frame->setY(_openProps.y);
  footer->setY(_openProps.footerY);

  // Completed quests have no upper limit. AddItem returns 0 for a blocked quest, so _counter holds
  // the rows really added and leaves no gaps.
  for (std::size_t i : sets.completed) _counter += AddItem(std::to_string(i));
  std::vector<std::size_t> pinned;
  for (std::size_t i : sets.priority) {
    if (_prioritycounter >= _numPinnedItems) break;
    // A blocked priority quest does not use up the pinned place; the next one in order is tried.
    if (AddItem(std::to_string(i), true) == 1) {
      ++_prioritycounter;
      pinned.push_back(i);
    }
  }
  int openRows = 0;
  for (std::size_t i : sets.open) {
    // The limit covers open rows alone: 3 completed and 12 open quests, none pinned or blocked,
    // give 13 rows.
    if (openRows >= _numDisplayItems) break;
    // Only the quest really pinned is left out. With priority quests at 4 and 9, 4 is pinned and 9
    // still shows as a normal row.
    if (_seperatePriorities && std::find(pinned.begin(), pinned.end(), i) != pinned.end()) continue;
    const int added = AddItem(std::to_string(i));
    openRows += added;
    _counter += added;
  }
  addChild(_ScrollBar);  // topmost, in the panel's coordinates from now on
  _ScrollBar->Update();
}

// Reads the counters but does not raise them; the caller must add the returned 0 or 1 before the
// next call, or two rows would share one place.
int UI_MISSIONMENU::AddItem(const std::string& missionID, bool pinned) {
  const QuestRecord* q = MISSIONS_ITEM::questOf(missionID);
  if (!q || q->block) return 0;
  auto row = MISSIONS_ITEM::create(missionID);
  if (!row) return 0;
  auto bg = row->child<clips::LibraryClip>("bg");
  const std::string tag = std::to_string(_skinTag);
  if (pinned) {
    row->setY(kRowStep * _prioritycounter);
    bg->gotoAndStop("radud" + tag);
    bg->setHeight(kPinnedHeight);
    _Priority->addChild(row);
  } else {
    // With _counter at 3 the row stands at y 102 and takes the "on" background, so the shades
    // alternate.
    row->setY(kRowStep * _counter);
    bg->gotoAndStop((_counter % 2 == 0 ? "off" : "on") + tag);
    _Missions->addChild(row);
  }
  // The row was made with Init(false), so the panel's own disabled state has to be applied
  // afterwards.
  row->Init(_disableMissions);
  _ActiveMissions.push_back(row);
  return 1;
}

void UI_MISSIONMENU::RefreshMissions(bool disabled) {
  for (const auto& row : _ActiveMissions) row->Init(disabled);
}

void UI_MISSIONMENU::Toggle(Event*) {
  // Presses during a slide are dropped, so a second slide cannot start from the toggle before
  // slideEnded.
  if (_animating || !TUTORIAL::hasFinished()) return;
  // The player's press overrides the view's fold; a later foldForView(false) then finds nothing to
  // undo and leaves this choice alone.
  viewFolded_ = false;
  _enabled = !_enabled;
  mcToggle->gotoAndStop((_enabled ? "on" : "close") + std::to_string(_skinTag));
  const bool toOpen = !_open;
  playSlideSound(!toOpen);
  GLOBAL::StatSet(kStat, toOpen ? 0 : 1);
  // _open still has its old value here. On opening, rows from another table are therefore only
  // cleared, and slide makes the new ones because _counter is 0.
  CheckMissionsStatus();
  slide(toOpen);
}

void UI_MISSIONMENU::foldForView(bool folded) {
  if (viewFolded_ == folded) return;
  viewFolded_ = folded;
  // Unfolding follows the stored stat, so a list the player had folded stays folded when the view
  // ends.
  const bool open = !folded && GLOBAL::StatGet(kStat) != 1;
  if (open == _open) return;
  _enabled = !open;
  mcToggle->gotoAndStop((_enabled ? "on" : "close") + std::to_string(_skinTag));
  slide(open);
  // A change of view folds or opens the list at once: what lies under it is in reach from
  // the view's first frame.
  finishTweensNow(frame);
  finishTweensNow(frameArt_->child<DisplayObject>("mcScreen"));
  finishTweensNow(frameArt_->child<DisplayObject>("mcMask"));
  finishTweensNow(_ScrollBar);
  finishTweensNow(footer);
  finishTweensNow(_PriorityMask);
  finishTweensNow(_PriorityContainer);
  // The frame's end placed the pinned quest beside the footer while the footer still stood
  // where it started: beside the folded footer, below the list's mask, it would show nothing.
  placePinned();
}

void UI_MISSIONMENU::playSlideSound(bool fromOpen) {
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  SOUNDS::Play(fromOpen ? (realm ? "iquesthide" : "close") : (realm ? "iquestshow" : "click1"));
}

void UI_MISSIONMENU::slide(bool toOpen) {
  const Props& p = toOpen ? _openProps : _closeProps;
  _ScrollBar->setVisible(false);
  auto screen = frameArt_->child<DisplayObject>("mcScreen");
  auto mask = frameArt_->child<DisplayObject>("mcMask");
  const std::weak_ptr<UI_MISSIONMENU> weak = std::static_pointer_cast<UI_MISSIONMENU>(shared_from_this());
  _animating = true;
  // _open takes the target state at the start of the slide, so checks made during it already treat
  // the panel as open or folded.
  _open = toOpen;
  // All these tweens last half a second, so the frame's alone reports progress and the end for the
  // whole slide.
  GLOBAL::tweener().to(frame, kSlideSeconds, {fx::prop(frame, "y", &DisplayObject::y, &DisplayObject::setY, p.y)},
                       {.onUpdate = [] { listMoved(); },
                        .onComplete =
                            [weak] {
                              if (auto panel = weak.lock()) panel->slideEnded();
                            },
                        .scope = &tweens_});
  GLOBAL::tweener().to(screen, kSlideSeconds,
                       {fx::prop(screen, "height", &DisplayObject::height, &DisplayObject::setHeight, p.screenHeight)},
                       {.scope = &tweens_});
  GLOBAL::tweener().to(mask, kSlideSeconds,
                       {fx::prop(mask, "height", &DisplayObject::height, &DisplayObject::setHeight, p.maskHeight)},
                       {.scope = &tweens_});
  // The bar's y is in the panel's coordinates: the open frame's -178 plus kScrollTop 30 gives
  // -148, and the folded frame's 0 plus 30 gives 30.
  GLOBAL::tweener().to(_ScrollBar, kSlideSeconds,
                       {fx::prop(_ScrollBar, "y", &DisplayObject::y, &DisplayObject::setY, p.scrollerY)},
                       {.scope = &tweens_});
  GLOBAL::tweener().to(footer, kSlideSeconds,
                       {fx::prop(footer, "y", &DisplayObject::y, &DisplayObject::setY, p.footerY)},
                       {.ease = toOpen ? fx::Ease(fx::ease::expoOut) : fx::Ease(fx::ease::quadIn), .scope = &tweens_});
  if (toOpen) {
    // There are no rows when the panel started folded or was cleared while folded. The check after
    // the rebuild records the quest states and may rebuild once more.
    if (_counter == 0) {
      RebuildContainer();
      CheckMissionsStatus();
    }
    // Rows kept through a fold run Init again, as the mode or the raid banner may have changed
    // since.
    RefreshMissions(_disableMissions);
  }
  fade(tweens_, footer, toOpen, toOpen ? fx::Ease(fx::ease::expoOut) : fx::Ease(fx::ease::quadIn));
  fade(tweens_, _PriorityMask, toOpen, fx::ease::expoOut);
  fade(tweens_, _PriorityContainer, toOpen, fx::ease::expoOut);
}

void UI_MISSIONMENU::slideEnded() {
  _animating = false;
  _ScrollBar->Update();
  // The pinned row's parts only fade during the slide and have no y tween, so they are put beside
  // the footer here.
  placePinned();
  if (_open) {
    _ScrollBar->setVisible(true);
    // Each opening starts at the top, where the completed quests stand.
    _ScrollBar->ScrollTo(0, true);
  } else {
    _ScrollBar->setVisible(false);
  }
  listMoved();
}

// What stands on the list's frame follows it: the bottom menu, and on the hex map its right
// button bar (as the chat box moves the left one).
void UI_MISSIONMENU::listMoved() {
  UI_BOTTOM::Resize();
  // The hex map's window and its HUD can each be absent, and then only the bottom menu follows the
  // list.
  if (!MapRoom3::mapRoom3Window()) return;
  if (MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD()) hud->PositionRightMenuButtonsBar();
}

}  // namespace qf
