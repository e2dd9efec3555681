/*
 * Builds and runs the window that lists housable monster kinds, shows how full housing is and,
 * when a juicer stands, lets the player pick monsters to juice. create makes the window and Build
 * lays out one row per kind and wires the handlers. The picks live in _juiceList, counts by kind
 * id: the row and button handlers change it and then call Update, which derives the storage
 * figures, row texts and button states from it. Juice turns the picks into monsters sent off in
 * juice mode, then empties the list, saves and closes.
 */
#include "windows/HOUSINGPOPUP.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace housing_window {

// Rounds up per monster, not per batch, so totals must be built from this value times the count.
// With a cost of 25 and a share of 0.5 each monster gives 13, and three give 39 rather than 38.
// Without a juicer the share of level 0 is used.
double juiceValue(const std::string& id) {
  const BFOUNDATION* juicer = GLOBAL::_bJuicer();
  const double share = BUILDING9::shareAt(juicer ? juicer->_lvl.Get() : 0);
  return std::ceil(CREATURES::GetProperty(id, "cResource") * share);
}

// Returns a message key, or an empty string when nothing stands in the way. Having no juicer also
// gives the empty string, so that result does not prove one exists. Exactly half health still
// refuses: 500 of 1000 is refused, 501 passes.
std::string juicerRefusal() {
  const BFOUNDATION* juicer = GLOBAL::_bJuicer();
  if (!juicer) return "";
  if (juicer->_countdownUpgrade.Get() != 0) return "msg_juicerupgrading";
  if (juicer->health() <= juicer->maxHealth() * 0.5) return "msg_juicerdamaged";
  return "";
}

// The percentage is not capped, so 250 used of 200 reads 125%, while the bar drawn from
// storageShare stops at full. Zero capacity gives 0% instead of a division by zero.
std::string storageLine(double used, double capacity) {
  const long percent = capacity > 0 ? std::lround(100 * used / capacity) : 0;
  return boldMarkup(GLOBAL::FormatNumber(used) + " / " + GLOBAL::FormatNumber(capacity) + " (" +
                    std::to_string(percent) + "%)");
}

double storageShare(double used, double capacity) {
  return capacity > 0 ? std::clamp(used / capacity, 0.0, 1.0) : 0;
}

// The row is held weakly because the picture may arrive after the window is gone; the callback
// then does nothing. If no picture comes, the loading sign stays in place.
void loadIcon(const std::shared_ptr<clips::LibraryClip>& row, const std::string& picture) {
  std::weak_ptr<clips::LibraryClip> held = row;
  ImageCache::GetImageWithCallBack(picture, ImageCache::Plain([held](const std::string&, const Picture& got) {
                                     auto r = held.lock();
                                     if (!r || !got) return;
                                     if (auto image = r->findChild<clips::ImageSlot>("mcIcon.mcImage")) {
                                       image->setPicture(got, true);
                                       image->setVisible(true);
                                     }
                                     if (auto loading = r->findChild<DisplayObject>("mcIcon.mcLoading"))
                                       loading->setVisible(false);
                                   }));
}

// Gives 0 both without a player and for a kind the player has no record of, so callers need no
// null checks.
int housedOf(const std::string& id) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  MonsterData* kind = player ? player->monsterListByID(id) : nullptr;
  return kind ? kind->numHousedCreeps() : 0;
}

// A room that is not finite counts as 0; otherwise one such kind would spoil the whole sum of
// selected room in Update.
double roomOf(const std::string& id) {
  const double room = CREATURES::GetProperty(id, "cStorage");
  return std::isfinite(room) ? room : 0;
}

}  // namespace housing_window

namespace {

using housing_window::housedOf;
using housing_window::roomOf;

// Ties both classes to their art before anything is created from it. The bound checks make
// repeated calls harmless, as Build asks for the library once per row.
clips::ClipLibrary& housingLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(HOUSINGPOPUP::kArt)) lib.bind<HOUSINGPOPUP>(HOUSINGPOPUP::kArt);
  if (!lib.bound(HousingPopupMonster::kArt)) lib.bind<HousingPopupMonster>(HousingPopupMonster::kArt);
  return lib;
}

// The spawn rectangle of a juiced monster that has no live one, about its house.
constexpr double kSpawnLeft = -60, kSpawnTop = 65, kSpawnRight = 75, kSpawnBottom = 115;

}  // namespace

// Build is a separate step because it calls shared_from_this, which works only once a shared_ptr
// owns the window.
std::shared_ptr<HOUSINGPOPUP> HOUSINGPOPUP::create() {
  auto window = housingLibrary().create<HOUSINGPOPUP>(kArt);
  window->Build();
  return window;
}

void HOUSINGPOPUP::Build() {
  // Decided once for the life of the window: it selects the frame, whether the juice buttons and
  // row clicks are wired, and which footer text is filled.
  const bool juicer = GLOBAL::_bJuicer() != nullptr;
  gotoAndStop(juicer ? kJuicerFrame : kPlainFrame);
  child<frame>("mcFrame")->Setup(true);
  // Handlers are stored on children of this window, so a strong pointer in them would form a cycle
  // and keep the window alive.
  std::weak_ptr<HOUSINGPOPUP> weak = std::static_pointer_cast<HOUSINGPOPUP>(shared_from_this());
  auto on = [weak](void (HOUSINGPOPUP::*handler)(Event*)) {
    return [weak, handler](Event& e) {
      if (auto w = weak.lock()) ((*w).*handler)(&e);
    };
  };
  if (juicer) {
    bJuice()->SetupKey("mh_nomonsters_btn");
    bJuice()->Enabled(false);
    bAll()->SetupKey("mh_selectall_btn");
    bCancel()->SetupKey("mh_cancel_btn");
    bCancel()->Enabled(false);
    bJuice()->addEventListener(events::kClick, on(&HOUSINGPOPUP::Juice));
    bAll()->addEventListener(events::kClick, on(&HOUSINGPOPUP::SelectAll));
    bCancel()->addEventListener(events::kClick, on(&HOUSINGPOPUP::SelectNone));
  }
  _juiceList.clear();
  const bool ascend = BASE::isMainYard() && MAPROOM_DESCENT::DescentPassed();
  bAscend()->setVisible(ascend);
  ascend_desc_txt()->setVisible(ascend);
  if (ascend) {
    bAscend()->SetupKey("btn_ascendmonsters");
    bAscend()->Enabled(true);
    bAscend()->addEventListener(events::kClick, on(&HOUSINGPOPUP::Ascend));
    ascend_desc_txt()->setHtmlText(KEYS::Get("mh_ascension_desc"));
  }

  const clips::LibraryClipPtr list = monsterContainer();
  int n = 0;
  for (CreatureRow* row : GetHousableCreatures()) {
    auto item = housingLibrary().create<HousingPopupMonster>(HousingPopupMonster::kArt);
    item->setName("m" + row->id);
    item->setX((n % kRowsPerLine) * kRowWidth);
    item->setY((n / kRowsPerLine) * kRowHeight);
    ++n;
    list->addChild(item);
    // The "m" prefix must match the one rowOf adds, or Update would find no rows.
    _creatureList["m" + row->id] = item;
    housing_window::loadIcon(item, "monsters/" + row->id + "-medium.jpg");
    item->tName()->setHtmlText(boldMarkup(KEYS::Get(row->name)));
    if (juicer) {
      item->setButtonMode(true);
      item->setUseHandCursor(true);
      // Clicks on the icon or the texts inside count as clicks on the row itself.
      item->setMouseChildren(false);
      const std::string id = row->id;
      item->addEventListener(events::kClick, [weak, id](Event&) {
        if (auto w = weak.lock()) w->JuicerAdd(id);
      });
    }
  }
  const DisplayObjectPtr mask = child<DisplayObject>("monsterContainerMask");
  list->setMask(mask);
  _scroller = std::make_shared<ScrollSet>();
  addChild(_scroller);
  _scroller->setX(mask->x() + mask->width());
  _scroller->setY(mask->y());
  _scroller->Init(list, mask);
  _scroller->isHiddenWhileUnnecessary = true;
  _scroller->Update();

  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  title_txt()->setHtmlText(KEYS::Get(realm ? "mhi_title" : "mh_title"));
  capacity_desc_txt()->setHtmlText(boldMarkup(KEYS::Get(realm ? "compound_capacity_desc" : "mh_capacity_desc")));
  if (juicer)
    child<TextField>("juicefooter_desc_txt")->setHtmlText(KEYS::Get("mh_juicefooter_desc"));
  else
    child<TextField>("footer_desc_txt")->setHtmlText(KEYS::Get(realm ? "hb_footer_desc" : "mh_footer_desc"));
  Update();
}

// Besides returning the kinds in display order, this refills _creatureData, which Update walks.
// Blocked kinds are left out. Each table is sorted by index on its own, so the "above" kinds all
// come before the "ashdeep" ones, and equal indexes keep their table order.
std::vector<CreatureRow*> HOUSINGPOPUP::GetHousableCreatures() {
  std::vector<CreatureRow*> out;
  _creatureData.clear();
  auto take = [this, &out](const CREATURELOCKER::Rows& rows) {
    std::vector<CreatureRow*> part;
    for (CreatureTable::Entry* e : rows) {
      if (!e || e->second.blocked) continue;
      // The id is copied from the table key because the rest of the window identifies a kind by
      // row->id.
      e->second.id = e->first;
      part.push_back(&e->second);
    }
    std::stable_sort(part.begin(), part.end(), [](const CreatureRow* a, const CreatureRow* b) { return a->index < b->index; });
    for (CreatureRow* row : part) {
      _creatureData[row->id] = row;
      out.push_back(row);
    }
  };
  // An Ashdeep main yard or outpost leaves out the "above" kinds; the "ashdeep" kinds need the
  // descent passed wherever the player is. If neither holds, the list is empty.
  if (!BASE::isAshdeepMainYardOrOutpost()) take(CREATURELOCKER::GetCreatures("above"));
  if (MAPROOM_DESCENT::DescentPassed()) take(CREATURELOCKER::GetCreatures("ashdeep"));
  return out;
}

std::shared_ptr<HousingPopupMonster> HOUSINGPOPUP::rowOf(const std::string& id) const {
  auto it = _creatureList.find("m" + id);
  return it == _creatureList.end() ? nullptr : it->second;
}

// Safe to call after any change of the picks, since everything is derived afresh. Picked monsters
// are shown as if already gone: with 300 used and five picked of room 10 each, the window shows
// 250.
void HOUSINGPOPUP::Update() {
  GetHousableCreatures();
  HOUSING::HousingSpace();
  double selectedRoom = 0;
  for (const auto& [id, count] : _juiceList) selectedRoom += roomOf(id) * count;
  const double capacity = static_cast<double>(HOUSING::_housingCapacity().Get());
  shownUsed_ = static_cast<double>(HOUSING::_housingUsed().Get()) - selectedRoom;
  tStorage()->setHtmlText(housing_window::storageLine(shownUsed_, capacity));
  mcBar()->setScaleX(housing_window::storageShare(shownUsed_, capacity));

  for (const auto& [id, data] : _creatureData) {
    const auto row = rowOf(id);
    // Kinds that gained no row when the window was built are skipped.
    if (!row) continue;
    const int held = housedOf(id);
    if (held > 0) {
      const auto selected = _juiceList.find(id);
      const int picked = selected == _juiceList.end() ? 0 : selected->second;
      if (picked > 0) {
        row->tInfo()->setTextColor(kSelectedColour);
        row->tInfo()->setHtmlText(KEYS::Get("mh_selectedforjuicing", Json{{"v1", picked}, {"v2", held}}));
      } else {
        row->tInfo()->setTextColor(0x000000);
        row->tInfo()->setHtmlText(
            KEYS::Get("mh_item_cost", Json{{"v1", held}, {"v2", value::numberToText(roomOf(id) * held)}}));
      }
      row->setAlpha(1);
      continue;
    }
    row->tInfo()->setTextColor(0x000000);
    const Json& locker = CREATURELOCKER::_lockerData();
    const bool main = !BASE::isAshdeepCreep(id);
    const bool known = locker.is_object() && locker.contains(id);
    // Only kinds outside Ashdeep can read as locked or unlocking; an Ashdeep kind with none housed
    // goes straight to the last branch. Testing for absence first also means locker[id] is read
    // only for a kind the table holds.
    if (main && !known) {
      row->tInfo()->setHtmlText(KEYS::Get("mh_item_locked"));
      row->setAlpha(1);
    } else if (main && locker[id].is_object() && value::toInt64(locker[id].value("t", Json(0))) == 1) {
      row->tInfo()->setHtmlText(KEYS::Get("mh_item_unlocking"));
      row->setAlpha(kDimmed);
    } else {
      row->tInfo()->setHtmlText(KEYS::Get("mh_item_0housed"));
      row->setAlpha(kDimmed);
    }
  }

  if (GLOBAL::_bJuicer() && bJuice()) {
    juiceCount_ = 0;
    gooTotal_ = 0;
    // Totals for the button label: three monsters worth 13 and two worth 5 give a count of 5 and
    // 49 goo. Ashdeep kinds add nothing.
    for (const auto& [id, count] : _juiceList) {
      if (BASE::isAshdeepCreep(id)) continue;
      juiceCount_ += count;
      gooTotal_ += housing_window::juiceValue(id) * count;
    }
    if (juiceCount_ > 0) {
      bJuice()->Enabled(true);
      bJuice()->Highlight(true);
      bCancel()->Enabled(true);
      // The key is set first because the next call reads it back through labelKey to fill in the
      // count and the goo.
      bJuice()->SetupKey(juiceCount_ == 1 ? "mh_juicemonsterX_btn" : "mh_juicemonstersX_btn");
      bJuice()->Setup(KEYS::Get(bJuice()->labelKey(),
                                Json{{"v1", juiceCount_}, {"v2", GLOBAL::FormatNumber(gooTotal_)}}));
    } else {
      bJuice()->Enabled(false);
      bCancel()->Enabled(false);
    }
    bAll()->Enabled(shownUsed_ > 0);
  }
  if (_scroller) _scroller->Update();
}

void HOUSINGPOPUP::JuicerAdd(const std::string& id) {
  if (BASE::isAshdeepCreep(id)) {
    GLOBAL::Message(KEYS::Get("msg_juicernoashdeep"));
    return;
  }
  const std::string refusal = housing_window::juicerRefusal();
  if (!refusal.empty()) {
    GLOBAL::Message(KEYS::Get(refusal));
    return;
  }
  // Only housed monsters can be picked: none held in a bunker walks to the juicer.
  int& picked = _juiceList[id];
  // One click adds one monster, up to the number housed: with three housed, a fourth click changes
  // nothing. The lookup above creates an entry at 0 for a new kind, so an entry still at 0 is
  // erased to keep only real picks in the list.
  if (housedOf(id) > picked) ++picked;
  if (picked == 0) _juiceList.erase(id);
  Update();
}

void HOUSINGPOPUP::SelectAll(Event*) {
  const BFOUNDATION* juicer = GLOBAL::_bJuicer();
  if (juicer && juicer->_countdownUpgrade.Get() != 0) {
    GLOBAL::Message(KEYS::Get("msg_juicerupgrading"));
    return;
  }
  // Earlier picks are replaced, not added to, so no kind can exceed its housed count.
  _juiceList.clear();
  if (const std::shared_ptr<Player>& player = GLOBAL::player())
    for (const MonsterData& kind : player->monsterList()) {
      const int held = kind.numHousedCreeps();
      if (held > 0 && !BASE::isAshdeepCreep(kind.m_creatureID)) _juiceList[kind.m_creatureID] = held;
    }
  Update();
}

void HOUSINGPOPUP::SelectNone(Event*) {
  _juiceList.clear();
  if (const auto b = bJuice()) {
    // The label and highlight are reset here because Update, finding nothing picked, only disables
    // the buttons.
    b->SetupKey("mh_nomonsters_btn");
    b->Enabled(false);
    b->Highlight(false);
  }
  Update();
}

// For each picked kind the player's record is reduced first, then live monsters are switched to
// juice mode, and new ones are spawned for those without a live body. With five picked and three
// live, three are switched and two spawned.
void HOUSINGPOPUP::Juice(Event*) {
  const auto button = bJuice();
  if (!button || !button->Enabled()) return;
  const std::vector<BFOUNDATION*> houses = HOUSING::houses();
  const std::shared_ptr<Player>& player = GLOBAL::player();
  Random& random = simulationRandom();
  for (const auto& [id, count] : _juiceList) {
    if (count <= 0) continue;
    MonsterData* kind = player ? player->monsterListByID(id) : nullptr;
    if (!kind) continue;
    // Never more than are housed: the rest of the kind's records are in bunkers.
    const int n = std::min(count, kind->numHousedCreeps());
    kind->add(-n);
    int sent = 0;
    passOver(CREATURES::_creatures(), CREATURES::state().pass, [&](int, MonsterBase* m) {
      // Monsters already on their way to the juicer are passed over, so they are not counted twice
      // towards this batch.
      if (sent >= n || !m || m->_creatureID != id || m->_behaviour == Behaviour::Juice) return;
      m->changeModeJuice();
      ++sent;
    });
    // Without any house there is no place to spawn at, and the loop is skipped.
    for (; sent < n && !houses.empty(); ++sent) {
      BFOUNDATION* house = houses[static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(houses.size())))];
      const double rotation = random.rangeReal(0, 360);
      const Point at{house->x, house->y};  // the house's place on the screen
      // A house at (100, 200) gives a spot with x from 40 to 175 and y from 265 to 315. The draws
      // come from the simulation's generator in the order house, rotation, x, y; reordering them
      // changes the results.
      const Point spot{at.x + random.rangeReal(kSpawnLeft, kSpawnRight), at.y + random.rangeReal(kSpawnTop, kSpawnBottom)};
      CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "juice", spot, rotation);
    }
  }
  _juiceList.clear();
  // Housing is recounted after the records have shrunk and before the save.
  HOUSING::HousingSpace();
  BASE::Save();
  HOUSING::Hide();
}

void HOUSINGPOPUP::Ascend(Event*) {
  SOUNDS::Play("click1");
  // The window closes before the ascent starts, and nothing after this line touches a member.
  Hide();
  ASHDEEPPORTAL::AscendMonsters();
}

// Closing goes through HOUSING, the same path Juice takes when it is done.
void HOUSINGPOPUP::Hide() { HOUSING::Hide(); }

void HOUSINGPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void HOUSINGPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
