/*
 * Shows housed and bunkered monsters as two lists and moves one monster per click. Open must run
 * first: it fixes the building and its capacity, builds the art and wires the buttons, then calls
 * Update. Update rebuilds both lists from the housing roster and the bunker's own records, and
 * each row's button carries its kind's id back into Add or Return. Those two change the roster,
 * the dispatch counters and the live creature, then call Update again, so the rows always come
 * from the records and are never edited in place.
 */
#include "windows/PersistentMonsterBunker.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BUILDING22.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "platform/clips/button_clip.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/random.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/markup.hpp"
#include "ui/UiLibrary.hpp"
#include "windows/BunkerWindowParts.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr const char* kWindowArt = "MonsterBunkerPopup_Persistent_CLIP";
constexpr const char* kHousingRowArt = "MonsterBunkerPopup_TransferBtnA_CLIP_Persistant";
constexpr const char* kBunkerRowArt = "MonsterBunkerPopup_TransferBtnB_CLIP_Persistant";
constexpr int kGuidePages = 3;
constexpr double kRowHeight = 64;
constexpr double kScrollerAX = -50, kScrollerBX = 300, kScrollerY = -102, kVisibleHeight = 267;

// An id missing from the creature table is returned as it is, so the caller still has a key to
// look up.
std::string nameKeyOf(const std::string& id) {
  if (id == "IC8") return "#m_k_wormzer#";
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  return row ? row->name : id;
}

// Storage units of a type at the owner's level, as the bunker counts its stored space.
std::int64_t sizeOf(const std::string& id) {
  // A missing, non-finite or negative size counts as 0, and a fraction is dropped before the size
  // is multiplied by a count.
  const double size = CREATURES::GetProperty(id, "cStorage");
  return std::isfinite(size) && size > 0 ? static_cast<std::int64_t>(size) : 0;
}

MonsterData* windowRosterOf(const std::string& id) {
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  return owner ? owner->monsterListByID(id) : nullptr;
}

// The percentage is cut, not rounded: 199 of 200 gives 99.5 and reads 99%, so 100% appears only
// once the space is really used up. A capacity of 0 reads 0% instead of dividing by zero.
std::string usedLine(double used, double capacity) {
  const int percent = capacity > 0 ? static_cast<int>(std::trunc(used * 100 / capacity)) : 0;
  return boldMarkup(KEYS::Get("bunker_capacity2") + " " + GLOBAL::FormatNumber(used) + " / " + GLOBAL::FormatNumber(capacity) +
              " (" + std::to_string(percent) + "%)");
}

// Clamped because use can exceed capacity, and a scale above 1 would draw the bar past its full
// width.
void setBars(const clips::LibraryClip& pair, double first, double second) {
  pair.child<DisplayObject>("mcBar")->setScaleX(std::clamp(first, 0.0, 1.0));
  pair.child<DisplayObject>("mcBarB")->setScaleX(std::clamp(second, 0.0, 1.0));
}

}  // namespace

// Limits the housing list only: a housed kind outside this set gets no row there, while the bunker
// list shows whatever the bunker holds.
const std::set<std::string>& PersistentMonsterBunker::BUNKERABLE_MONSTERS() {
  static const std::set<std::string> kinds{"IC1", "IC2", "IC3", "IC4", "IC5", "IC6", "IC7", "IC8", "C1",  "C2",  "C3",
                                           "C4",  "C5",  "C6",  "C7",  "C8",  "C9",  "C10", "C11", "C12", "C13", "C17"};
  return kinds;
}

BUILDING22* PersistentMonsterBunker::m_bunker() const { return dynamic_cast<BUILDING22*>(bunker_.get()); }

void PersistentMonsterBunker::Open() {
  bunker_ = GLOBAL::_selectedBuilding();
  art_ = uiLibrary().build(kWindowArt);
  addChild(art_);
  placeBorderUnder(*this, *art_);
  art_->gotoAndStop(1);
  // Read once per Open. Update and Add both compare against this stored value, so a change of
  // level shows only after Open runs again.
  if (BUILDING22* b = m_bunker()) _capacity = b->capacityAt(b->_lvl.Get());
  // Each list masked, with a scroll bar that never hides itself.
  const std::pair<const char*, double> lists[] = {{"transferCanvasA", kScrollerAX}, {"transferCanvasB", kScrollerBX}};
  for (const auto& [canvas, x] : lists) {
    auto content = art_->child<DisplayObject>(canvas);
    auto mask = art_->child<DisplayObject>(std::string(canvas) + "mask");
    content->setMask(mask);
    auto bar = std::make_shared<ScrollSet>();
    art_->addChild(bar);
    bar->setX(x);
    bar->setY(kScrollerY);
    bar->AutoHideEnabled(false);
    bar->Init(content, mask, 0, 0, kVisibleHeight);
    (std::string(canvas) == "transferCanvasA" ? _scrollerA : _scrollerB) = bar;
  }
  art_->child<TextField>("title_txt")->setHtmlText(KEYS::Get("bunker_title"));
  art_->child<TextField>("tCapacity")->setHtmlText(boldMarkup(KEYS::Get("bunker_word")));
  art_->child<TextField>("tHousing")->setHtmlText(boldMarkup(KEYS::Get("bunker_all_monsters")));
  const double used = static_cast<double>(HOUSING::_housingUsed().Get());
  const double capacity = static_cast<double>(HOUSING::_housingCapacity().Get());
  art_->child<TextField>("tHoused")->setHtmlText(usedLine(used, capacity));
  setBars(*art_->child<clips::LibraryClip>("mcHousing"), capacity > 0 ? used / capacity : 0, 0);
  // The listeners hold the window weakly: it owns the art, the art owns the buttons, and a shared
  // pointer in a listener would close that circle and keep the window alive. shared_from_this also
  // means a shared_ptr must already own the window when Open runs.
  std::weak_ptr<PersistentMonsterBunker> self =
      std::static_pointer_cast<PersistentMonsterBunker>(shared_from_this());
  art_->child<clips::ButtonClip>("bClose")->addEventListener(events::kClick, [self](Event&) {
    if (auto w = self.lock()) w->Hide();
  });
  for (const char* help : {"bHelp", "bContinue"})
    art_->child<clips::ButtonClip>(help)->addEventListener(events::kClick, [self](Event&) {
      if (auto w = self.lock()) w->Help();
    });
  Update();
}

std::int64_t PersistentMonsterBunker::storedSpace() const {
  const BUILDING22* b = m_bunker();
  if (!b) return 0;
  std::int64_t space = 0;
  // The map supplies only the kinds; the amounts come from numMonsters. A kind without a key here
  // is therefore not counted, however many records the bunker has. Two kinds of size 10 and 30
  // with counts 3 and 2 give 30 + 60 = 90.
  for (const auto& [id, held] : b->_monsters) {
    (void)held;
    space += sizeOf(id) * b->numMonsters(id);
  }
  return space;
}

clips::LibraryClipPtr PersistentMonsterBunker::makeRow(const std::string& art, const std::string& id, std::int64_t count,
                                                       const char* countKey) {
  clips::LibraryClipPtr row = uiLibrary().build(art);
  row->setName(id);
  row->child<TextField>("tName")->setHtmlText(boldMarkup(KEYS::Get(nameKeyOf(id))));
  row->child<TextField>("tHoused")
      ->setHtmlText("<font color=\"#000000\">" + KEYS::Get(countKey, value::Json{{"v1", count}}) + "</font>");
  row->child<TextField>("tSize")->setHtmlText(std::to_string(sizeOf(id)));
  // The picture arrives later; a row gone by then is left alone.
  std::weak_ptr<clips::LibraryClip> held = row;
  ImageCache::GetImageWithCallBack("monsters/" + id + "-medium.jpg",
                                   ImageCache::Plain([held](const std::string& key, const Picture& picture) {
                                     if (auto r = held.lock()) IconLoaded(*r, key, picture);
                                   }));
  return row;
}

void PersistentMonsterBunker::Update() {
  BUILDING22* bunker = m_bunker();
  if (!art_ || !bunker) return;
  // The moves work on the roster records; a bunker keeping counts only shows them.
  const bool moves = bunker->_recordForm;
  std::weak_ptr<PersistentMonsterBunker> self =
      std::static_pointer_cast<PersistentMonsterBunker>(shared_from_this());
  auto canvasA = art_->child<DisplayObjectContainer>("transferCanvasA");
  auto canvasB = art_->child<DisplayObjectContainer>("transferCanvasB");
  canvasA->removeChildren();
  canvasB->removeChildren();
  rowsA_.clear();
  rowsB_.clear();

  for (const CreatureRow* row : HOUSING::GetHousingCreatures()) {
    if (!row || !BUNKERABLE_MONSTERS().count(row->id)) continue;
    const MonsterData* roster = windowRosterOf(row->id);
    const int healthy = roster ? roster->numHealthyHousedCreeps() : 0;
    if (healthy <= 0) continue;
    clips::LibraryClipPtr r = makeRow(kHousingRowArt, row->id, healthy, "bunker_housed");
    // The row's place is taken before it is pushed, so the first row sits at 0, the second at 64
    // and the third at 128. Skipped kinds leave no gap.
    r->setY(static_cast<double>(rowsA_.size()) * kRowHeight);
    auto add = r->child<clips::ButtonClip>("bAdd");
    add->setLabel(">>");
    add->setEnabled(moves);
    add->addEventListener(events::kClick, [self, id = row->id](Event&) {
      if (auto w = self.lock()) w->Add(id);
    });
    canvasA->addChild(r);
    rowsA_.push_back(r);
  }
  auto none = art_->child<TextField>("tNoMonsters");
  none->setHtmlText(rowsA_.empty() ? KEYS::Get("mr3_bunker_empty") : "");

  const std::int64_t stored = storedSpace();
  // Only a bunker in record form has its used space overwritten; one that keeps counts is left
  // untouched by this window.
  if (moves) bunker->_used = stored;
  setBars(*art_->child<clips::LibraryClip>("mcStorage"), 0,
          _capacity > 0 ? static_cast<double>(stored) / static_cast<double>(_capacity) : 0);
  std::string storedText;
  // Reaching the capacity exactly already counts as full. With 200 units, 199 stored still shows
  // the usage line, and 200 shows a full text, whose wording differs below level 3.
  if (stored >= _capacity)
    storedText = bunker->_lvl.Get() < 3 ? KEYS::Get("bunker_full_2") : boldMarkup(KEYS::Get("bunker_full"));
  else
    storedText = usedLine(static_cast<double>(stored), static_cast<double>(_capacity));
  art_->child<TextField>("tStored")->setHtmlText(storedText);

  for (const auto& [id, held] : bunker->_monsters) {
    (void)held;
    const std::int64_t n = bunker->numMonsters(id);
    // A key can stay in the map with nothing behind it, since Add creates keys and Return does not
    // erase them.
    if (n <= 0) continue;
    clips::LibraryClipPtr r = makeRow(kBunkerRowArt, id, n, "bunker_bunkered");
    r->setY(static_cast<double>(rowsB_.size()) * kRowHeight);
    auto back = r->child<clips::ButtonClip>("bRemove");
    back->setLabel("<<");  // a plain-text label: no markup to escape
    back->setEnabled(moves);
    // The id is copied into the listener because the loop's name refers to a key inside the
    // bunker's map.
    back->addEventListener(events::kClick, [self, id = id](Event&) {
      if (auto w = self.lock()) w->Return(id);
    });
    canvasB->addChild(r);
    rowsB_.push_back(r);
  }
  // The bars are refreshed last, once both canvases hold their new rows and so have their new
  // heights.
  for (const auto& bar : {_scrollerA, _scrollerB})
    if (bar) bar->Update();
}

void PersistentMonsterBunker::IconLoaded(clips::LibraryClip& row, const std::string& key, const Picture& picture) {
  (void)key;
  // Without a picture the row keeps its loading sign.
  if (!picture) return;
  if (auto image = row.findChild<clips::ImageSlot>("mcIcon.mcImage")) image->setPicture(picture, true);
  if (auto loading = row.findChild<DisplayObject>("mcIcon.mcLoading")) loading->setVisible(false);
}

void PersistentMonsterBunker::Add(const std::string& id) {
  SOUNDS::Play("click1");
  BUILDING22* bunker = m_bunker();
  MonsterData* roster = windowRosterOf(id);
  // Checked here as well as through the disabled button, so a direct call cannot move anything on
  // a bunker that keeps counts.
  if (!bunker || !bunker->_recordForm || !roster) return;
  // The fit is taken at the owner's level, as the stored space is.
  if (storedSpace() + sizeOf(id) > _capacity || roster->numHealthyHousedCreeps() <= 0) return;
  // A move needs a live creature to walk over, so the first one of this kind that is housed or
  // penned is taken. If none is found, the method returns before the roster or counters change.
  CreepBase* walker = nullptr;
  for (const auto& [key, m] : CREATURES::_creatures()) {
    (void)key;
    if (m && m->_creatureID == id && (m->_behaviour == Behaviour::Housing || m->_behaviour == Behaviour::Pen)) {
      walker = dynamic_cast<CreepBase*>(m);
      if (walker) break;
    }
  }
  if (!walker) return;
  walker->_homeBunker = bunker;
  walker->changeModeBunker();
  if (roster->reserve(bunker->_id)) {
    // Creates the key that storedSpace and the bunker list go by; a value already there is kept.
    // It must exist before the Update below, or the new monster would have no row.
    bunker->_monsters.try_emplace(id, 0);
    ++bunker->_monstersDispatched[id];
    ++bunker->_monstersDispatchedTotal;
  }
  // The id may belong to the clicked row's listener, and Update drops that row, so do not read id
  // after this call.
  Update();
  HOUSING::HousingSpace();
}

void PersistentMonsterBunker::Return(const std::string& id) {
  SOUNDS::Play("click1");
  BUILDING22* bunker = m_bunker();
  MonsterData* roster = windowRosterOf(id);
  if (!bunker || !bunker->_recordForm || !roster) return;
  CreepInfo* record = roster->release(bunker->_id);
  // No record of this kind was reserved for this bunker, so the counters stay as they are.
  if (!record) return;
  Bunker::lower(bunker->_monstersDispatched, id);
  if (bunker->_monstersDispatchedTotal > 0) --bunker->_monstersDispatchedTotal;
  // A creature still in the yard walks back, to its own house if it has one, otherwise to the
  // closest. With no house at all its target stays unchanged, but its mode still switches.
  if (MonsterBase* live = record->self.get()) {
    BFOUNDATION* house = live->_house.get();
    if (!house) house = HOUSING::getClosestHouseToPoint(*live->_tmpPoint);
    if (house) live->_targetCenter = GRID::FromISO(house->x(), house->y());
    live->changeModeHousing();
  } else {
    // With no live creature, a new one is made within 10 units of the bunker on each axis and tied
    // to the released record. The braces evaluate left to right, so the draw for x always precedes
    // the draw for y.
    Random& random = simulationRandom();
    const Point at{bunker->x() + random.rangeReal(-10, 10), bunker->y() + random.rangeReal(-10, 10)};
    record->self = HOUSING::createAndHouseCreep(id, at);
  }
  Update();
}

void PersistentMonsterBunker::Help() { _guidePage = stepBunkerGuide(*art_, _guidePage, kGuidePages); }

void PersistentMonsterBunker::Hide() {
  MONSTERBUNKER::Hide();
  // Called with its defaults, this only marks a save as due; it is not forced at once.
  BASE::Save();
}

void PersistentMonsterBunker::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void PersistentMonsterBunker::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
