/*
 * Keeps the player's lists of wild-monster bases and runs an attack on one of them. Server rows
 * become records sorted by level, which the quest checks, the descent level and the result windows
 * read later. Setup must come before Tick, because it records the start time and whether repairs
 * are due, and Tick acts on both. End judges the town halls and passes to the victory or defeat
 * path, each of which shows either a map message or a result window held in _mc().
 */
#include "ai/WMBASE.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CoreBuildings.hpp"
#include "buildings/HATCHERY.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;
using clips::LibraryClipPtr;

constexpr int kMapGrowths = 6;
constexpr double kMapGrowth = 1.1;
constexpr int kMapStep = 20;
constexpr std::int64_t kJuiceOverdrivePower = 10;
constexpr const char* kJuiceKind = "C1";
constexpr std::int64_t kJuiceStage = 3;

// Lists are taken in and quests checked only in build mode; Data, DescentData and CheckQuests all
// stop here otherwise.
bool wildBasesInBuildMode() { return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD; }

// Rows [base id, level, destroyed]; anything else in the list is skipped.
WMBASE::Bases recordsOf(const Json& rows, const std::function<const TRIBES::Tribe*(int)>& tribeOf) {
  WMBASE::Bases out;
  for (const Json& row : rows) {
    // Short or malformed rows are dropped one by one, so one bad row does not lose the rest of the
    // list.
    if (!row.is_array() || row.size() < 3) continue;
    WMBASE::WildBaseRecord r;
    r.baseid = value::toInt32(row[0]);
    r.level = value::toInt32(row[1]);
    // Only 1 counts as destroyed; a 2 from the server is stored as 0, so later code can compare
    // with 1 alone.
    r.destroyed = value::toInt32(row[2]) == 1 ? 1 : 0;
    r.tribe = tribeOf(r.baseid);
    out.push_back(r);
  }
  // The stable sort keeps the server's order among bases of equal level.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
  return out;
}

int destroyedCount(const WMBASE::Bases& bases) {
  return static_cast<int>(std::count_if(bases.begin(), bases.end(), [](const auto& b) { return b.destroyed == 1; }));
}

// Full health never waits. The flag decides how _repairing is read: when true, only the value 1
// counts as being under repair; when false, any value but 0 does. A damaged building with
// _repairing at 2 therefore waits in the first reading and not in the second.
bool waitsForRepair(const BFOUNDATION& b, bool underRepairOnlyWhenOne) {
  if (b.health() >= b.maxHealth()) return false;
  return underRepairOnlyWhenOne ? b._repairing != 1 : b._repairing == 0;
}

bool ownTribeJuices() { return TRIBES::TribeForBaseID(BASE::_wmID()).behaviour == "juice"; }

bool townHallStands() {
  const BFOUNDATION* hall = GLOBAL::townHall();
  return hall && hall->health() > 0;
}

void juiceHatcheries() {
  for (BUILDING13* h : InstanceManager::snapshotOf<BUILDING13>()) {
    // Hatcheries already on this kind are passed over, so a repeated call does not put their
    // production stage back to kJuiceStage.
    if (!h || !h->_canFunction || h->_inProduction == kJuiceKind) continue;
    h->_inProduction = kJuiceKind;
    h->_productionStage.Set(kJuiceStage);
  }
}

// The visited yard's record in the active list, if the player's list holds it.
const WMBASE::WildBaseRecord* visitedRecord() {
  for (const WMBASE::WildBaseRecord& r : WMBASE::activeBases())
    if (r.baseid == BASE::_wmID()) return &r;
  // Null is a normal result, and both result paths then fall back to empty texts and no picture.
  return nullptr;
}

bool onMap2or3OutsideAshdeep() {
  return MapRoomManager::instance().isInMapRoom2or3() && !BASE::isAshdeepMainYardOrOutpost();
}

void closeResultWindow() {
  // Taken by reference, so that setting it to null empties the shared slot itself. With no window
  // open the call does nothing.
  if (LibraryClipPtr& w = WMBASE::_mc()) {
    POPUPS::Remove(w);
    w = nullptr;
  }
}

void whenClicked(const std::shared_ptr<Button>& b, std::function<void()> action) {
  b->addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

void showMapMessage(const char* textKey) {
  GLOBAL::Message(KEYS::Get(textKey), KEYS::Get("btn_showmap"), [](const Json&) { WMBASE::ShowMapAgain(); });
}

// The picture arrives later; the window may be gone by then.
void placeSplash(const LibraryClipPtr& w, const std::string& picture) {
  if (picture.empty()) return;
  // A weak pointer keeps a pending picture load from holding a closed window alive.
  std::weak_ptr<clips::LibraryClip> weak = w;
  ImageCache::Plain arrived = [weak](const std::string&, const Picture& p) {
    auto window = weak.lock();
    if (!window || !p) return;
    auto holder = window->child<Sprite>("mcImage");
    holder->removeChildren();
    holder->addChild(std::make_shared<Bitmap>(p));
  };
  ImageCache::GetImageWithCallBack(picture, arrived);
}

// The victory and defeat windows share their layout: title, bold headline, body, picture
// and the map-or-home button that ends the attack.
LibraryClipPtr resultWindow(const char* art, const char* titleKey, const char* headlineKey, const std::string& body,
                            const std::string& picture) {
  // The slot holds one window, so the earlier one has to be removed before its pointer is
  // overwritten below.
  closeResultWindow();
  LibraryClipPtr w = uiLibrary().build(art);
  w->child<TextField>("tTitle")->setHtmlText(KEYS::Get(titleKey));
  w->child<TextField>("tHeadline")->setHtmlText(boldMarkup(KEYS::Get(headlineKey)));
  w->child<TextField>("tBody")->setHtmlText(body);
  w->child<frame>("mcFrame")->Setup(false);
  placeSplash(w, picture);
  auto leave = w->child<Button>("bLeave");
  leave->SetupKey(onMap2or3OutsideAshdeep() ? "btn_openmap" : "btn_returnhome");
  // The handler reaches the window through _mc() and does not capture it, which avoids a cycle in
  // which the window's own button keeps it alive. The window goes first, then the attack ends.
  whenClicked(leave, [] {
    closeResultWindow();
    ATTACK::End();
  });
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(w);
  POPUPS::assignAlignToCenter(w);
  WMBASE::_mc() = w;
  return w;
}

}  // namespace

void WMBASE::Data(const value::Json& rows) {
  // The mode is switched before the guard, so it changes even when the rows are refused; the old
  // list then stays in place.
  _descentMode() = false;
  if (!wildBasesInBuildMode() || !rows.is_array()) return;
  _bases() = recordsOf(rows, [](int id) {
    const TRIBES::Tribe& t = TRIBES::TribeForBaseID(id);
    // An unknown id can yield a tribe that tests false; it is stored as null, which readers of the
    // record must check for.
    return t ? &t : nullptr;
  });
  CheckQuests();
}

void WMBASE::DescentData(const value::Json& rows) {
  _descentMode() = true;
  if (!wildBasesInBuildMode() || !rows.is_array()) return;
  const TRIBES::Tribe* descentTribe = MAPROOM_DESCENT::_descentTribe();
  // Each descent base gets the same tribe, whatever its id.
  _descentBases() = recordsOf(rows, [descentTribe](int) { return descentTribe; });
  // The level is counted from the list just stored, so this has to follow the assignment.
  MAPROOM_DESCENT::SetDescentLevel(CheckDescentProgress());
}

// The repair clock and juiceTicks are not touched here; Setup restarts the former.
void WMBASE::Clear() {
  State& s = state();
  s.bases.clear();
  s.descentMode = false;
  s.destroyed = false;
}

void WMBASE::CheckQuests() {
  if (!wildBasesInBuildMode()) return;
  for (const WildBaseRecord& b : activeBases()) {
    if (b.destroyed != 1) continue;
    // A destroyed base without a tribe reports as "destroy_tribe0". Two destroyed bases of one
    // tribe send the same check twice, each with the value 1.
    const int id = b.tribe ? b.tribe->id : 0;
    QUESTS::Check("destroy_tribe" + std::to_string(id), 1);
  }
}

// Held to the descent's levels however many rows the server sends.
int WMBASE::CheckDescentProgress() {
  // No destroyed base gives level 1 and three give level 4, if the maximum allows it. The maximum
  // must be at least 1, since std::clamp needs ordered bounds.
  return std::clamp(1 + destroyedCount(_descentBases()), 1, MAPROOM_DESCENT::_descentLvlMax);
}

void WMBASE::DestroyAllDescent() {
  for (WildBaseRecord& b : _descentBases()) b.destroyed = 1;
}

// Grows a side by a tenth, cuts off the fraction and rounds up to the next multiple of 20. From
// 880 the product is 968, and (968 + 19) / 20 * 20 in whole numbers gives 980; a side that lands
// on a multiple, such as 800 to 880, stays there.
int WMBASE::GrownMapSide(int side) {
  const auto cut = static_cast<std::int64_t>(std::trunc(side * kMapGrowth));
  return value::toInt32(static_cast<double>((cut + kMapStep - 1) / kMapStep * kMapStep));
}

void WMBASE::Setup() {
  State& s = state();
  closeResultWindow();
  s.destroyed = false;
  s.startTime = GLOBAL::Timestamp();
  // Assumed done until a damaged building is found, so an intact yard skips the repair pass in
  // Tick.
  s.repaired = true;
  for (const BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && waitsForRepair(*b, true)) s.repaired = false;

  // Each round starts from the rounded result of the one before, so the rounding adds up: 800
  // becomes 880, then 980, then 1080. Another Setup call would grow whatever size it finds.
  for (int i = 0; i < kMapGrowths; ++i) {
    GLOBAL::_mapWidth() = GrownMapSide(GLOBAL::_mapWidth());
    GLOBAL::_mapHeight() = GrownMapSide(GLOBAL::_mapHeight());
  }
  // Yards that leave here keep the hatchery overdrive power they had.
  if ((BASE::isAshdeepMainYardOrOutpost() && BASE::_wmID() != 0) || GLOBAL::AshdeepMode(GLOBAL::_loadmode())) return;
  if (ownTribeJuices()) GLOBAL::_hatcheryOverdrivePower() = SecNum(kJuiceOverdrivePower);
}

void WMBASE::Tick() {
  CallTrace::note("WMBASE.Tick");
  State& s = state();
  // The pass runs once per Setup, when the time is strictly past the delay. It stands before the
  // catch-up test below, so repairs also start while the game is catching up.
  if (!s.repaired && GLOBAL::Timestamp() > s.startTime + _repairDelay) {
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b && waitsForRepair(*b, false)) b->Repair();
    s.repaired = true;
  }
  const BFOUNDATION* juicer = GLOBAL::_bJuicer();
  if (GLOBAL::_catchup() || !juicer) return;
  // The cheap period test comes first, so the tribe and health are looked at only once per
  // kJuicePeriod counted ticks. The juicer must be above half health and the town hall standing.
  if (s.juiceTicks % kJuicePeriod == 0 && ownTribeJuices() && juicer->health() > juicer->maxHealth() / 2 &&
      townHallStands())
    juiceHatcheries();
  // Counts only ticks that have a juicer and are not part of catching up, whether or not the
  // hatcheries were switched.
  ++s.juiceTicks;
}

// One hall at zero health that is not being repaired is enough for victory. A yard with no such
// hall counts as a failed attack.
void WMBASE::End() {
  if (GLOBAL::_catchup() || GLOBAL::mode() != "wmattack") return;
  bool fallen = false;
  for (const BUILDING14* hall : InstanceManager::snapshotOf<BUILDING14>())
    if (hall && hall->health() == 0 && hall->_repairing == 0) fallen = true;
  fallen ? TownHallDestroyed() : AttackFailed();
}

void WMBASE::TownHallDestroyed() {
  // Set before the map branch returns, so both kinds of victory record it.
  _destroyed() = true;
  if (onMap2or3OutsideAshdeep()) {
    showMapMessage("msg_yarddestroyed");
    if (MapRoomManager::instance().isInMapRoom2()) MapRoom::ShowInfoEnemy(GLOBAL::_currentCell().get());
    return;
  }
  const WildBaseRecord* record = visitedRecord();
  const TRIBES::Tribe* tribe = record ? record->tribe : nullptr;
  LibraryClipPtr w = resultWindow("popup_aibase_success", "aibase_victory_title", "aibase_victory_headline",
                                  tribe ? tribe->succ : "", tribe ? tribe->splash : "");
  auto brag = w->child<Button>("bBrag");
  brag->SetupKey("btn_brag");
  brag->Highlight(true);
  // The handler captures this array by value, so a later click does not depend on the record or
  // the tribe pointer.
  const Json story = tribe ? Json::array({"aibaseDestroyed", tribe->succ_stream, tribe->succ, tribe->streampostpic})
                           : Json::array({"aibaseDestroyed", "", "", ""});
  whenClicked(brag, [story] { GLOBAL::CallJS("sendFeed", story); });
}

void WMBASE::AttackFailed() {
  if (onMap2or3OutsideAshdeep()) {
    showMapMessage("msg_notdestroyed");
  } else {
    const WildBaseRecord* record = visitedRecord();
    const TRIBES::Tribe* tribe = record ? record->tribe : nullptr;
    resultWindow("popup_aibase_failure", "aibase_defeat_title", "aibase_defeat_headline", tribe ? tribe->fail : "",
                 tribe ? tribe->splash : "");
  }
  _destroyed() = false;
}

// Target of the map message's button; the result window's button ends the attack through
// ATTACK::End instead.
void WMBASE::ShowMapAgain() { ATTACK::EndB(); }

}  // namespace qf
