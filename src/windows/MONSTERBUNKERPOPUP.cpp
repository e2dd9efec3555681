/*
 * Fills and empties one bunker: monsters wait in _selected until Transfer sends them over, and the
 * right list lets stored ones go. The mode chosen in SwitchB decides where the left list, the
 * prices and the limits come from: "housing" moves monsters the player already has for putty, and
 * the other tab sells them for Radud. Handlers change the selection or the bunker's counts and
 * then call Update, which rebuilds both lists from that state, so rows hold no state of their own.
 * Update also writes the bunker's _used, and BunkerStore depends on that figure being fresh
 * between one monster and the next. Open must run first, since it binds the bunker, the art and
 * the capacity.
 */
#include "windows/MONSTERBUNKERPOPUP.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "buildings/BUILDING22.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/random.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "windows/BunkerWindowParts.hpp"
#include "windows/BunkerStorePrices.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr const char* kBunkerWindowArt = "MONSTERBUNKERPOPUP_CLIP";
constexpr const char* kBunkerLeftRowArt = "MonsterBunkerPopup_TransferBtnA_CLIP";
constexpr const char* kBunkerRightRowArt = "MonsterBunkerPopup_TransferBtnB_CLIP";
// The code Charge takes for putty. The resource name list counts from 0, so showTotals looks the
// label up one lower, at entry 2.
constexpr int kBunkerPutty = 3;
constexpr const char* kBunkerRed = "#FF0000";
constexpr const char* kBunkerBlack = "#000000";
constexpr const char* kBunkerGrey = "#888888";
constexpr const char* kBunkerBlue = "#0055CC";
constexpr const char* kBunkerDarkRed = "#990000";

// The store's putty packs, offered when the putty runs short.
const std::vector<std::string> kBunkerPuttyItems{"BR31", "BR32", "BR33"};

std::string bunkerColoured(const std::string& colour, const std::string& text) {
  return "<font color=\"" + colour + "\">" + text + "</font>";
}

std::string bunkerTableName(const std::string& kind) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(kind);
  return row ? row->name : kind;
}

// The name a left-list row shows: the realm's king of wormzers goes by its short name there.
std::string bunkerLeftName(const std::string& kind) { return kind == "IC8" ? "#m_k_wormzer#" : bunkerTableName(kind); }

// With a start position of 0, rfind can match only at the very beginning, so this is a prefix
// test: IC8 passes, C12 does not.
bool bunkerRealmKind(const std::string& kind) { return kind.rfind("IC", 0) == 0; }

// Entry n of the yard's resource names, the surface names while none are set.
std::string bunkerResourceName(std::size_t n) {
  // Stands in when the yard's list is too short. With no names set, n = 2 gives the putty key; an
  // n past the end, such as 9, is held to 4 and gives the Radud key.
  static const char* const kPlain[] = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#"};
  const std::vector<std::string>& names = GLOBAL::_resourceNames();
  return KEYS::Get(n < names.size() ? names[n] : kPlain[std::min<std::size_t>(n, 4)]);
}

// Null when there is no player or the player has no record of the kind, so callers test the result
// before using it.
MonsterData* bunkerRosterOf(const std::string& kind) {
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  return owner ? owner->monsterListByID(kind) : nullptr;
}

// Off the third-generation map no roster record belongs to a bunker; only housed ones count.
int bunkerHousedOf(const std::string& kind) {
  const MonsterData* roster = bunkerRosterOf(kind);
  return roster ? roster->numHousedCreeps() : 0;
}

// Looks the kind up without inserting it, so asking about an unpicked kind leaves no zero entry in
// the selection.
std::int64_t bunkerSelectedOf(const std::map<std::string, std::int64_t>& selection, const std::string& kind) {
  auto it = selection.find(kind);
  return it == selection.end() ? 0 : it->second;
}

// The share becomes the bar's horizontal scale. It is clamped because contents plus selection can
// pass the capacity: 1.2 is drawn as a full bar rather than one running out of its frame.
void bunkerSetFill(const clips::LibraryClip& bars, const char* name, double share) {
  bars.child<DisplayObject>(name)->setScaleX(std::clamp(share, 0.0, 1.0));
}

// A live monster of the kind on the yard in one of the behaviours, or none.
CreepBase* bunkerLiveMonster(const std::string& kind, std::initializer_list<Behaviour> behaviours) {
  // The first match in the map's order wins. Dead monsters are passed over even while they are
  // still listed, and so is an entry that is not a CreepBase, since callers need that type to
  // change its mode.
  for (const auto& [key, m] : CREATURES::_creatures()) {
    (void)key;
    if (!m || m->_creatureID != kind || m->_dead) continue;
    if (std::find(behaviours.begin(), behaviours.end(), m->_behaviour) == behaviours.end()) continue;
    if (auto* creep = dynamic_cast<CreepBase*>(m)) return creep;
  }
  return nullptr;
}

// A point of the rectangle from (x0, y0) to (x1, y1) about an origin, drawn from the
// simulation stream.
Point bunkerPointNear(Point origin, double x0, double y0, double x1, double y1) {
  // x is drawn before y in separate statements. Both come from the shared simulation stream, so
  // swapping or adding a draw would shift every later result taken from it.
  Random& random = simulationRandom();
  const double x = random.rangeReal(x0, x1);
  return {origin.x + x, origin.y + random.rangeReal(y0, y1)};
}

// The one roster record of the kind taken away for the monster now walking into the bunker:
// the record standing for that monster, else the last housed one.
void bunkerDropRosterRecord(MonsterData& roster, MonsterBase* moved) {
  for (auto it = roster.m_creeps.begin(); it != roster.m_creeps.end(); ++it)
    if (it->ownerID == 0 && it->self.get() == moved) {
      // Erasing invalidates the loop's iterator, so the function returns at once; this also keeps
      // it to one record per monster moved.
      roster.m_creeps.erase(it);
      return;
    }
  roster.add(-1);
}

// A list that cannot be built stops the game: the window would show the player a wrong bunker.
void bunkerStopOn(const char* where, const std::exception& e) {
  const std::string line = std::string("MONSTERBUNKERPOPUP.Update ") + where + " " + e.what() + " | ";
  LOGGER::Log("err", line);
  GLOBAL::ErrorMessage(line);
}

}  // namespace

const std::map<std::string, std::int64_t>& MONSTERBUNKERPOPUP::BUYABLE_MONSTERS() {
  // Built on the first call and kept for the life of the program, so the reference handed out
  // stays valid. If a kind were listed twice, emplace would keep the first price.
  static const std::map<std::string, std::int64_t> prices = [] {
    std::map<std::string, std::int64_t> out;
    for (const auto& [kind, price] : kBunkerStorePrices) out.emplace(std::string(kind), price);
    return out;
  }();
  return prices;
}

const std::set<std::string>& MONSTERBUNKERPOPUP::BUNKERABLE_MONSTERS() {
  static const std::set<std::string> kinds{"C1",  "C2",  "C3",  "C4",  "C5",  "C6",  "C7",  "C8",
                                           "C9",  "C10", "C11", "C12", "C13", "C17", "IC1", "IC2",
                                           "IC3", "IC4", "IC5", "IC6", "IC7", "IC8"};
  return kinds;
}

bool MONSTERBUNKERPOPUP::CanBunkerFromHousing(const std::string& kind) { return BUNKERABLE_MONSTERS().count(kind) > 0; }

// A kind needs a price above zero to be sold, so one listed at 0 is treated like one that is not
// listed at all.
bool MONSTERBUNKERPOPUP::CanBunkerFromStoreNormal(const std::string& kind) {
  auto it = BUYABLE_MONSTERS().find(kind);
  return it != BUYABLE_MONSTERS().end() && it->second > 0;
}

// Null when the building held is gone or is not a BUILDING22. The cast is made afresh on each
// call, so methods test the result instead of keeping the pointer between calls.
BUILDING22* MONSTERBUNKERPOPUP::_bunker() const { return dynamic_cast<BUILDING22*>(bunker_.get()); }

void MONSTERBUNKERPOPUP::Open() {
  bunker_ = GLOBAL::_selectedBuilding();
  art_ = uiLibrary().build(kBunkerWindowArt);
  addChild(art_);
  // The art has its own close and help buttons; the border goes without them.
  placeBorderUnder(*this, *art_);
  art_->gotoAndStop(1);
  // The window's own copy of the capacity, taken from the bunker's level at opening. The selection
  // limit, the bars and the full message all measure against it.
  if (const BUILDING22* b = _bunker()) _capacity = b->capacityAt(b->_lvl.Get());
  _selected.clear();
  // Each list masked, its scroll bar where the art's placeholder stands.
  for (const char* side : {"A", "B"}) {
    const std::string name = side;
    auto content = art_->child<DisplayObject>("transferCanvas" + name);
    auto mask = art_->child<DisplayObject>("transferCanvas" + name + "mask");
    auto place = art_->child<DisplayObject>("scroller" + name);
    content->setMask(mask);
    auto bar = std::make_shared<ScrollSet>();
    art_->addChild(bar);
    bar->setX(place->x());
    bar->setY(place->y());
    bar->Init(content, mask);
    (name == "A" ? _scrollerA : _scrollerB) = bar;
  }
  art_->child<TextField>("title_txt")->setHtmlText(KEYS::Get("bunker_title"));
  art_->child<TextField>("tCapacity")->setHtmlText(boldMarkup(KEYS::Get("bunker_capacity")));
  art_->child<Button>("bHousing")->SetupKey("bunker_btn_housing", true);
  art_->child<Button>("bSpecial")->SetupKey("bunker_btn_store", true);
  art_->child<Button>("bTransfer")->Setup(">>");

  // The click actions hold the window weakly. They are stored on buttons inside the window's own
  // art, so a strong pointer there would form a cycle and the window would never be freed.
  std::weak_ptr<MONSTERBUNKERPOPUP> self = std::static_pointer_cast<MONSTERBUNKERPOPUP>(shared_from_this());
  auto on = [this, self](const char* name, std::function<void(MONSTERBUNKERPOPUP&)> action) {
    art_->child<clips::ButtonClip>(name)->addEventListener(events::kClick, [self, action](Event&) {
      if (auto w = self.lock()) action(*w);
    });
  };
  on("bHousing", [](MONSTERBUNKERPOPUP& w) { w.Switch("housing"); });
  on("bSpecial", [](MONSTERBUNKERPOPUP& w) { w.Switch("special"); });
  on("bTransfer", [](MONSTERBUNKERPOPUP& w) { w.Transfer(); });
  on("bClose", [](MONSTERBUNKERPOPUP& w) { w.Hide(); });
  on("bHelp", [](MONSTERBUNKERPOPUP& w) { w.Help(); });
  on("bContinue", [](MONSTERBUNKERPOPUP& w) { w.Help(); });
  // Comes last because SwitchB runs Update, which needs the art, the capacity and both scroll bars
  // in place.
  SwitchB("housing");
}

void MONSTERBUNKERPOPUP::Switch(const std::string& mode) {
  UpdateScrollers(true);
  SwitchB(mode);
}

void MONSTERBUNKERPOPUP::SwitchB(const std::string& mode) {
  SOUNDS::Play("click1");
  _mode = mode;
  // A selection is dropped with its tab: the same counts would otherwise be priced in the other
  // currency and checked against the other source.
  _selected.clear();
  // The button of the tab being shown is disabled. Any mode other than "housing" counts as the
  // store, here and in the other tests of _mode.
  art_->child<Button>("bHousing")->Enabled(_mode != "housing");
  art_->child<Button>("bSpecial")->Enabled(_mode == "housing");
  Update();
}

std::int64_t MONSTERBUNKERPOPUP::GetCost(const std::string& kind, std::int64_t n) const {
  if (_mode == "housing") {
    // Moving a housed monster costs half its cResource, truncated once for the whole count of the
    // kind: at 25 each, 3 monsters cost 37.5 and so 37, not 3 times 12. A property that is not
    // finite counts as 0, and a negative result becomes 0.
    const double each = CREATURES::GetProperty(kind, "cResource");
    const double cost = std::trunc((std::isfinite(each) ? each : 0) * 0.5 * static_cast<double>(n));
    return cost > 0 ? static_cast<std::int64_t>(cost) : 0;
  }
  // Only priced kinds are offered; any other costs nothing and is never bought.
  auto it = BUYABLE_MONSTERS().find(kind);
  return it == BUYABLE_MONSTERS().end() ? 0 : it->second * n;
}

std::int64_t MONSTERBUNKERPOPUP::contentSpace() const {
  const BUILDING22* b = _bunker();
  if (!b) return 0;
  std::int64_t space = 0;
  // Counts what is stored, whether or not the monster has a body on the yard. Four of size 10 and
  // three of size 20 give 100.
  for (const auto& [kind, held] : b->_monsters)
    if (held > 0) space += HOUSING::creatureSize(kind) * held;
  return space;
}

std::int64_t MONSTERBUNKERPOPUP::selectionSpace() const {
  std::int64_t space = 0;
  for (const auto& [kind, n] : _selected) space += HOUSING::creatureSize(kind) * n;
  return space;
}

std::int64_t MONSTERBUNKERPOPUP::selectionCost() const {
  std::int64_t cost = 0;
  for (const auto& [kind, n] : _selected) cost += GetCost(kind, n);
  return cost;
}

clips::LibraryClipPtr MONSTERBUNKERPOPUP::makeRow(const char* art, const std::string& kind, const std::string& nameKey) {
  clips::LibraryClipPtr row = uiLibrary().build(art);
  row->setName(kind);
  row->child<TextField>("tName")->setHtmlText(boldMarkup(KEYS::Get(nameKey)));
  // The picture arrives later; a row gone by then is left alone.
  std::weak_ptr<clips::LibraryClip> held = row;
  // The picture may come after Update has already thrown the row away, as it does on each click of
  // + or -, so the callback holds the row weakly.
  ImageCache::GetImageWithCallBack("monsters/" + kind + "-medium.jpg",
                                   ImageCache::Plain([held](const std::string& key, const Picture& picture) {
                                     if (auto r = held.lock()) IconLoaded(*r, key, picture);
                                   }));
  return row;
}

void MONSTERBUNKERPOPUP::Update() {
  if (!art_ || !_bunker()) return;
  // A failure here returns before the totals and the right list, so _used and the transfer button
  // keep their earlier values.
  try {
    fillLeftList();
  } catch (const std::exception& e) {
    bunkerStopOn("TransferA", e);
    return;
  }
  auto transfer = art_->child<Button>("bTransfer");
  // Transfer reads this enabled state as its own guard, so an empty selection never reaches the
  // charging code.
  const bool any = std::any_of(_selected.begin(), _selected.end(), [](const auto& s) { return s.second > 0; });
  transfer->Enabled(any);
  transfer->Highlight(any);
  showTotals();
  try {
    fillRightList();
  } catch (const std::exception& e) {
    bunkerStopOn("TransferB", e);
    return;
  }
  UpdateScrollers();
}

void MONSTERBUNKERPOPUP::fillLeftList() {
  auto canvas = art_->child<DisplayObjectContainer>("transferCanvasA");
  // The list is rebuilt whole on each Update. The canvas and rowsA_ are emptied together, because
  // rowsA_ also sets where the next row goes and whether the empty text shows.
  canvas->removeChildren();
  rowsA_.clear();
  std::weak_ptr<MONSTERBUNKERPOPUP> self = std::static_pointer_cast<MONSTERBUNKERPOPUP>(shared_from_this());
  const bool housing = _mode == "housing";
  const std::vector<CreatureRow*> candidates = housing ? HOUSING::GetHousingCreatures() : GetBunkerCreatures();
  for (const CreatureRow* row : candidates) {
    if (!row) continue;
    const std::string kind = row->id;
    if (housing ? !CanBunkerFromHousing(kind) : !CanBunkerFromStoreNormal(kind)) continue;
    clips::LibraryClipPtr r = makeRow(kBunkerLeftRowArt, kind, bunkerLeftName(kind));
    const std::int64_t selected = bunkerSelectedOf(_selected, kind);
    const std::string selectedText = selected > 0
        ? bunkerColoured(kBunkerRed, KEYS::Get("bunker_selected", Json{{"v1", selected}}))
        : bunkerColoured(kBunkerGrey, KEYS::Get("bunker_selected", Json{{"v1", 0}}));
    if (housing) {
      // Picked monsters are shown as already gone: with 6 housed and 2 picked the row reads 4. At
      // 0 it turns red, the same point at which CheckID refuses another.
      const std::int64_t left = bunkerHousedOf(kind) - selected;
      r->child<TextField>("tHoused")
          ->setHtmlText(bunkerColoured(left <= 0 ? kBunkerRed : kBunkerBlack, KEYS::Get("bunker_housed", Json{{"v1", left}})));
      r->child<TextField>("tSelected")->setHtmlText(selectedText);
    } else {
      r->child<TextField>("tHoused")
          ->setHtmlText(bunkerColoured(kBunkerBlue, GLOBAL::FormatNumber(static_cast<double>(BUYABLE_MONSTERS().at(kind))) + " " +
                                            bunkerResourceName(4)));
      r->child<TextField>("tSelected")
          ->setHtmlText(CREATURELOCKER::isUnlocked(kind) ? selectedText
                                                         : bunkerColoured(kBunkerDarkRed, KEYS::Get("bunker_store_locked")));
    }
    r->child<Button>("bAdd")->Setup("+");
    r->child<Button>("bRemove")->Setup("-");
    r->child<clips::ButtonClip>("bAdd")->addEventListener(events::kClick, [self, kind](Event&) {
      if (auto w = self.lock()) w->SelectAdd(kind);
    });
    r->child<clips::ButtonClip>("bRemove")->addEventListener(events::kClick, [self, kind](Event&) {
      if (auto w = self.lock()) w->SelectRemove(kind);
    });
    // The size is read before the row is pushed, so the first row sits at 0 and a skipped kind
    // leaves no gap.
    r->setY(static_cast<double>(rowsA_.size()) * kRowHeight);
    canvas->addChild(r);
    rowsA_.push_back(r);
  }
  art_->child<TextField>("tNoMonsters")->setHtmlText(rowsA_.empty() ? KEYS::Get("bunker_empty") : "");
}

void MONSTERBUNKERPOPUP::showTotals() {
  BUILDING22& bunker = *_bunker();
  const std::int64_t content = contentSpace();
  // The bunker's used space is refreshed here as part of drawing. BunkerStore checks free room
  // against it and relies on its own Update call to bring it up to date after each monster.
  bunker._used = content;
  const std::int64_t filled = content + selectionSpace();
  const auto capacity = static_cast<double>(_capacity);
  auto bars = art_->child<clips::LibraryClip>("mcStorage");
  // The first bar shows the stored monsters alone and the second adds the selection, so the
  // difference between them is the room the selection would take.
  bunkerSetFill(*bars, "mcBar", capacity > 0 ? static_cast<double>(content) / capacity : 0);
  bunkerSetFill(*bars, "mcBarB", capacity > 0 ? static_cast<double>(filled) / capacity : 0);
  std::string stored;
  if (filled >= _capacity) {
    stored = bunker._lvl.Get() < 3 ? KEYS::Get("bunker_full_2") : boldMarkup(KEYS::Get("bunker_full"));
  } else {
    // A fill below the capacity reaches this branch, so the capacity is not zero here. Truncation
    // keeps 100% for a full bunker: 599 of 600 is 99.83 and shows as 99%.
    const auto percent = static_cast<std::int64_t>(std::trunc(100.0 * static_cast<double>(filled) / capacity));
    stored = boldMarkup(GLOBAL::FormatNumber(static_cast<double>(filled)) + " / " + GLOBAL::FormatNumber(capacity) + " (" +
                        std::to_string(percent) + "%)");
  }
  art_->child<TextField>("tStored")->setHtmlText(stored);

  const std::int64_t cost = selectionCost();
  const std::string amount = GLOBAL::FormatNumber(static_cast<double>(cost));
  // The store tab shows its price even at 0. In housing mode a selection that costs nothing shows
  // the transfer label instead of a zero.
  std::string costText;
  if (_mode != "housing")
    costText = boldMarkup(bunkerColoured(kBunkerBlue, amount + "<br>" + bunkerResourceName(4)));
  else if (cost > 0)
    costText = boldMarkup(amount + "<br>" + bunkerResourceName(kBunkerPutty - 1));
  else
    costText = boldMarkup(KEYS::Get("bunker_btn_transfer"));
  art_->child<TextField>("tCost")->setHtmlText(costText);
}

void MONSTERBUNKERPOPUP::fillRightList() {
  const BUILDING22& bunker = *_bunker();
  auto canvas = art_->child<DisplayObjectContainer>("transferCanvasB");
  canvas->removeChildren();
  rowsB_.clear();
  std::weak_ptr<MONSTERBUNKERPOPUP> self = std::static_pointer_cast<MONSTERBUNKERPOPUP>(shared_from_this());
  const bool juicer = static_cast<bool>(GLOBAL::_bJuicer());
  for (const auto& [kind, held] : bunker._monsters) {
    if (held <= 0) continue;
    clips::LibraryClipPtr r = makeRow(kBunkerRightRowArt, kind, bunkerTableName(kind));
    r->child<TextField>("tHoused")->setHtmlText(KEYS::Get("bunker_bunkered", Json{{"v1", held}}));
    // The same condition as juicerTakes, so the label matches what the click does: juice when
    // there is a juicer and the kind is not from the realm, otherwise plain removal.
    r->child<Button>("bRemove")->SetupKey(juicer && !bunkerRealmKind(kind) ? "bunker_btn_juice" : "bunker_btn_remove");
    r->child<clips::ButtonClip>("bRemove")->addEventListener(events::kClick, [self, kind = kind](Event&) {
      if (auto w = self.lock()) {
        SOUNDS::Play("click1");
        w->BunkerJuiceById(kind);
      }
    });
    r->setY(static_cast<double>(rowsB_.size()) * kRowHeight);
    canvas->addChild(r);
    rowsB_.push_back(r);
  }
}

void MONSTERBUNKERPOPUP::UpdateScrollers(bool toTop) {
  for (const auto& bar : {_scrollerA, _scrollerB}) {
    if (!bar) continue;
    // The bar is updated for the new content before it is moved. Plain updates leave the position
    // alone, so a click on + or - does not throw the list back to the top.
    bar->Update();
    if (toTop) bar->ScrollTo(0, true);
  }
}

void MONSTERBUNKERPOPUP::IconLoaded(clips::LibraryClip& row, const std::string& key, const Picture& picture) {
  (void)key;
  // Without a picture the loading sign stays up and the slot is left untouched.
  if (!picture) return;
  if (auto image = row.findChild<clips::ImageSlot>("mcIcon.mcImage")) image->setPicture(picture, true);
  if (auto loading = row.findChild<DisplayObject>("mcIcon.mcLoading")) loading->setVisible(false);
}

// Surface kinds come first and realm kinds after them, each group sorted by its own index. An
// Ashdeep yard lists no surface kinds, and realm kinds appear only once the descent is passed, so
// the result can be empty. The pointers lead into the locker's table and are not owned.
std::vector<CreatureRow*> MONSTERBUNKERPOPUP::GetBunkerCreatures() {
  auto listed = [](const CREATURELOCKER::Rows& rows) {
    std::vector<CreatureRow*> out;
    for (CreatureTable::Entry* e : rows) {
      if (e->second.blocked) continue;
      // The table's key is copied into the row because fillLeftList reads the kind from row->id.
      e->second.id = e->first;
      out.push_back(&e->second);
    }
    // A stable sort keeps kinds with equal indexes in table order, so rows do not change places
    // between updates.
    std::stable_sort(out.begin(), out.end(), [](const CreatureRow* a, const CreatureRow* b) { return a->index < b->index; });
    return out;
  };
  std::vector<CreatureRow*> kinds;
  if (!BASE::isAshdeepMainYardOrOutpost()) kinds = listed(CREATURELOCKER::GetCreatures("above"));
  if (MAPROOM_DESCENT::DescentPassed()) {
    const std::vector<CreatureRow*> realm = listed(CREATURELOCKER::GetCreatures("ashdeep"));
    kinds.insert(kinds.end(), realm.begin(), realm.end());
  }
  return kinds;
}

void MONSTERBUNKERPOPUP::SelectAdd(const std::string& kind) {
  SOUNDS::Play("click1");
  if (CheckID(kind)) ++_selected[kind];
  Update();
}

void MONSTERBUNKERPOPUP::SelectRemove(const std::string& kind) {
  SOUNDS::Play("click1");
  auto it = _selected.find(kind);
  // The count is lowered only if the kind is present, and an entry that reaches 0 is erased, so
  // the selection holds positive counts only.
  if (it != _selected.end() && --it->second <= 0) _selected.erase(it);
  Update();
}

bool MONSTERBUNKERPOPUP::CheckID(const std::string& kind) {
  // One more monster is measured at the player's level, as the content and selection are.
  if (contentSpace() + selectionSpace() + HOUSING::creatureSize(kind) > _capacity) return false;
  // Strictly more must be housed than picked: with 3 housed and 3 picked, a fourth is refused.
  if (_mode == "housing") return bunkerHousedOf(kind) > bunkerSelectedOf(_selected, kind);
  if (CREATURELOCKER::isUnlocked(kind)) return true;
  const Json name{{"v1", KEYS::Get(bunkerTableName(kind))}};
  if (bunkerRealmKind(kind)) {
    GLOBAL::Message(KEYS::Get("bunker_locker_desc_ash", name));
  } else {
    GLOBAL::Message(KEYS::Get("bunker_locker_desc", name), KEYS::Get("btn_openlocker"),
                    [](const Json&) { CREATURELOCKER::Show(); });
  }
  return false;
}

void MONSTERBUNKERPOPUP::Transfer() {
  if (!art_->child<Button>("bTransfer")->Enabled() || !_bunker()) return;
  if (_mode == "housing")
    transferFromHousing();
  else
    transferFromStore();
  UpdateScrollers(true);
}

void MONSTERBUNKERPOPUP::transferFromHousing() {
  const std::int64_t total = selectionCost();
  // Asks whether the full price can be met before any monster moves; the putty itself is taken
  // below, once the number moved is known. On a shortage the selection is kept, so the player can
  // buy putty and try again.
  if (total > 0 && BASE::Charge(kBunkerPutty, static_cast<double>(total), true) == 0) {
    GLOBAL::Message(KEYS::Get("bunker_lowputty"), KEYS::Get("bunker_btn_lowputty"),
                    [](const Json&) { STORE::ShowB(2, 0.8, kBunkerPuttyItems); });
    return;
  }
  // Only the monsters that reached the bunker are paid for.
  const std::map<std::string, std::int64_t> selection = _selected;
  std::int64_t owed = 0;
  for (const auto& [kind, n] : selection) {
    std::int64_t moved = 0;
    for (std::int64_t i = 0; i < n; ++i)
      if (BunkerStore(kind)) ++moved;
    // With cResource 100 and 5 picked, the quote is 250; if only 3 get in, 150 is owed. This must
    // run while _mode is still "housing", since GetCost prices by mode.
    owed += GetCost(kind, moved);
  }
  if (owed > 0) BASE::Charge(kBunkerPutty, static_cast<double>(owed));
  SOUNDS::Play("click1");
  _selected.clear();
  Update();
  BASE::Save();
}

void MONSTERBUNKERPOPUP::transferFromStore() {
  // One purchase waits for its save at a time; until then the store tab buys nothing.
  if (BASE::purchasePending()) return;
  // Worked out before the selection is cleared, because the purchase and its message both need the
  // figure afterwards. When Radud runs short, nothing is added and the selection stays.
  const std::int64_t total = selectionCost();
  if (total > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    Update();
    return;
  }
  BUILDING22& bunker = *_bunker();
  for (const auto& [kind, n] : _selected) {
    if (n <= 0 || !CanBunkerFromStoreNormal(kind)) continue;
    // Bought monsters go straight into storage without walking the yard, so the dispatched entry
    // is made to exist but not raised. Room is not measured again here; CheckID held the selection
    // to the capacity as it was picked.
    bunker._monstersDispatched.try_emplace(kind, 0);
    bunker._monsters[kind] += static_cast<std::int32_t>(n);
  }
  SOUNDS::Play("purchasepopup");
  _selected.clear();
  BASE::Purchase("BUNK", total, "bunker");
  GLOBAL::Message(KEYS::Get("bunker_purchased", Json{{"v1", total}}));
  Update();
}

// Moves one monster and tells whether it went. The caller charges by this answer, so false must
// mean that the roster and the bunker's counts were left as they were.
bool MONSTERBUNKERPOPUP::BunkerStore(const std::string& kind) {
  BUILDING22* bunker = _bunker();
  MonsterData* roster = bunkerRosterOf(kind);
  if (!bunker || !roster || roster->numHousedCreeps() <= 0) return false;
  // _used already includes the monsters moved earlier in the same transfer. With 100 free and size
  // 40, two go in and the third finds 20 left and is refused.
  if (HOUSING::creatureSize(kind) > bunker->_capacity - bunker->_used) return false;
  // A monster already standing in housing or in the pen is preferred. If the roster has one with
  // no body on the yard, one is spawned beside a randomly chosen house; with no house, or a failed
  // spawn, nothing moves.
  CreepBase* walker = bunkerLiveMonster(kind, {Behaviour::Housing, Behaviour::Pen});
  if (!walker) {
    const std::vector<BFOUNDATION*> houses = HOUSING::houses();
    if (!houses.empty()) {
      Random& random = simulationRandom();
      const BFOUNDATION* house = houses[static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(houses.size())))];
      const double rotation = random.rangeReal(0, 360);
      const Point at = bunkerPointNear({house->x(), house->y()}, -60, 65, 75, 115);
      walker = dynamic_cast<CreepBase*>(CREATURES::Spawn(kind, MAP::_BUILDINGTOPS(), "bunker", at, rotation));
    }
  }
  if (walker) {
    // The home is set before the mode changes, so the monster already knows its bunker when it
    // switches behaviour.
    walker->_homeBunker = bunker;
    walker->changeModeBunker();
    // The record leaves the roster in the same step that adds the monster to the bunker; otherwise
    // it would count as both housed and stored. The dispatched counts rise too, because this
    // monster has a body on the yard.
    bunkerDropRosterRecord(*roster, walker);
    ++bunker->_monsters[kind];
    ++bunker->_monstersDispatched[kind];
    ++bunker->_monstersDispatchedTotal;
  }
  // Runs even when no monster was found, and refreshes _used for the next call in the transfer
  // loop.
  Update();
  HOUSING::HousingSpace();
  return walker != nullptr;
}

bool MONSTERBUNKERPOPUP::juicerTakes(const std::string& kind) const {
  const BFOUNDATION* juicer = GLOBAL::_bJuicer().get();
  return juicer && !bunkerRealmKind(kind);
}

// Lets one stored monster go, by way of the juicer when juicerTakes agrees. With none of the kind
// stored no count changes, though the window is still redrawn and the yard saved.
void MONSTERBUNKERPOPUP::BunkerJuiceById(const std::string& kind) {
  BUILDING22* bunker = _bunker();
  if (!bunker) return;
  if (juicerTakes(kind)) {
    const BFOUNDATION& juicer = *GLOBAL::_bJuicer().get();
    // A juicer that cannot take the monster says why, and the monster stays in the bunker.
    if (juicer.isUpgrading()) {
      GLOBAL::Message(KEYS::Get("msg_juicerupgrading"));
      return;
    }
    // Health must be above half, so 500 of 1000 is refused and 501 is accepted.
    if (!(juicer.health() > juicer.maxHealth() * 0.5)) {
      GLOBAL::Message(KEYS::Get("msg_juicerdamaged"));
      return;
    }
    if (bunker->numMonsters(kind) > 0) {
      // A monster with a body walks to the juicer itself and leaves the dispatched counts. One
      // that exists only as a number gets a body spawned by the bunker and was never counted as
      // dispatched, so those counts stay.
      if (CreepBase* inside = bunkerLiveMonster(kind, {Behaviour::Bunker})) {
        inside->changeModeJuice();
        Bunker::lower(bunker->_monstersDispatched, kind);
        if (bunker->_monstersDispatchedTotal > 0) --bunker->_monstersDispatchedTotal;
      } else {
        const double rotation = simulationRandom().rangeReal(0, 360);
        const Point at = bunkerPointNear({bunker->x(), bunker->y()}, -60, -5, 75, 15);
        if (MonsterBase* m = CREATURES::Spawn(kind, MAP::_BUILDINGTOPS(), "juice", at, rotation)) m->changeModeJuice();
      }
      // Shared by both branches: the stored count drops by one even if the spawn gave no monster.
      Bunker::lower(bunker->_monsters, kind);
    }
  } else if (bunker->numMonsters(kind) > 0) {
    // Without a juicer (or for a realm kind) the monster is simply gone.
    Bunker::lower(bunker->_monsters, kind);
  }
  Update();
  BASE::Save();
}

// The page returned is kept and passed in again next time, which is how the help and continue
// buttons both step through the same guide.
void MONSTERBUNKERPOPUP::Help() { _guidePage = stepBunkerGuide(*art_, _guidePage, kGuidePages); }

void MONSTERBUNKERPOPUP::Hide() { MONSTERBUNKER::Hide(); }

void MONSTERBUNKERPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void MONSTERBUNKERPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
