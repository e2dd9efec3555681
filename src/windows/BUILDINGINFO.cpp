/*
 * Shows a small panel of action buttons and a status line beside the building that was clicked.
 * Show records the building in shared state and makes the panel; Update derives the buttons from
 * the building's condition, type and tutorial stage and lays them out. A press travels through
 * Special to Press, which finds the button's key in the action table, runs the action and hides
 * the panel; Tick hides it when the pointer strays too far. The row functions and the table are
 * joined only by these keys, so a new button needs an entry in both. contextButtons reuses the
 * type row and the table without opening a panel.
 */
#include "windows/BUILDINGINFO.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "ai/MONSTERBAITER.hpp"
#include "baseplanner/PLANNER.hpp"
#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "catalogue/building_props.hpp"
#include "mailbox/SIGNS.hpp"
#include "maproom3/MapRoom3RelocatePopup.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/value.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "radio/RADIO.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/BUY.hpp"
#include "store/SALESPECIALSPOPUP.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "platform/display/stage.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

namespace qf {

namespace {

using Entry = BUILDINGINFO::Entry;
using Props = catalogue::BuildingProps;

// More and Move can share one row: Move covers 6 to 58 and More 60 to 115, within the 6 to 116 of
// a full-width button.
constexpr double kButtonX = 6, kButtonWidth = 110, kMoreX = 60, kMoreWidth = 55, kMoveWidth = 52;

// A building without a record, or whose record has no type, matches nothing, so negated tests such
// as "not a decoration" hold for it.
bool recordType(const BFOUNDATION& b, const char* type) {
  return b._buildingProps && b._buildingProps->type && *b._buildingProps->type == type;
}

bool inBuildMode() {
  const std::string& mode = GLOBAL::mode();
  return mode == GLOBAL::e_BASE_MODE().BUILD || mode == GLOBAL::e_BASE_MODE().IBUILD;
}

bool thirdGenerationOutpost() { return MapRoomManager::instance().isInMapRoom3() && BASE::isOutpost(); }

bool running(const SecNum& countdown) { return countdown.Get() > 0; }

// Buildings already under repair count too, as long as their health is below the maximum.
int damagedCount() {
  int n = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->health() < b->maxHealth()) ++n;
  return n;
}

// The values are, in order, key, height, highlight, disabled and label. With no label, the button
// takes its caption from the key.
Entry lit(const std::string& key) { return Entry{key, 30, true, false, ""}; }
Entry plain(const std::string& key) { return Entry{key, 30, false, false, ""}; }
Entry stop(const std::string& key) { return Entry{key, 26, false, false, ""}; }

bool hasKey(const std::vector<Entry>& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
}

// The state row: repair, build, upgrade, fortify, a harvester's bank. True when the building is busy.
bool stateRow(const BFOUNDATION& b, std::vector<Entry>& out) {
  const int stage = TUTORIAL::_stage();
  // The order of these tests sets the priority: a damaged building offers only repair choices,
  // even while a build or upgrade countdown is running.
  if (b.health() < b.maxHealth()) {
    if (!b._repairing) {
      out.push_back(plain("btn_repair"));
    } else {
      // The building itself is among those counted, so two or more means that at least one other
      // is damaged. The highlight then moves from speed-up to repair-all.
      const bool others = damagedCount() >= 2;
      out.push_back(Entry{"btn_speedup", 30, !others, false, ""});
      if (others) out.push_back(lit("btn_repairall"));
    }
    return true;
  }
  if (running(b._countdownBuild)) {
    out.push_back(lit("btn_speedup"));
    // Construction can be stopped only past tutorial stage 100, and not for decorations, which
    // offer the speed-up alone.
    if (stage > 100 && !recordType(b, "decoration")) out.push_back(stop("btn_stopbuild"));
    return true;
  }
  if (running(b._countdownUpgrade)) {
    out.push_back(lit("btn_speedup"));
    if (stage > 100) out.push_back(stop("btn_stopupgrade"));
    return true;
  }
  if (running(b._countdownFortify)) {
    out.push_back(lit("btn_speedup"));
    out.push_back(stop("btn_stopfortify"));
    return true;
  }
  if (recordType(b, "resource")) {
    if (BASE::isOutpost()) {
      // Outposts get a disabled button here, and StatusText shows the automatic banking message
      // for them.
      out.push_back(Entry{"btn_bank_disabled", 30, false, true, ""});
    } else {
      if (stage != 20 && stage != 21) {
        const std::string amount = GLOBAL::FormatNumber(static_cast<double>(b._stored.Get()));
        // The amount goes into the label while the key stays "btn_bank", so a press still finds
        // its action.
        out.push_back(Entry{"btn_bank", 30, false, false, KEYS::Get("btn_bank", value::Json{{"v1", amount}})});
      }
      if (stage >= 200) out.push_back(plain("btn_bankall"));
    }
  }
  // Bank buttons do not make a harvester busy, so the rows for its type and its general buttons
  // still follow.
  return false;
}

bool hatcheryOverdriveOff() { return GLOBAL::_hatcheryOverdrive() == 0; }

// The open buttons of the building's type; the first matching row wins.
void typeRow(const BFOUNDATION& b, std::vector<Entry>& out) {
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  const int stage = TUTORIAL::_stage();
  // The caller may already have put a speed-up in the list, and one key should not appear as two
  // buttons.
  auto speedUpOnce = [&out] {
    if (!hasKey(out, "btn_speedup")) out.push_back(lit("btn_speedup"));
  };
  switch (b._type) {
    case 8:
      out.push_back(lit(realm ? "btn_openstrongbox" : "btn_openlocker"));
      if (!CREATURELOCKER::_unlocking().empty()) speedUpOnce();
      return;
    case 9:
      out.push_back(lit("btn_juicemonsters"));
      if (static_cast<ChampionBase*>(CREATURES::_guardian())) out.push_back(lit("btn_juiceguardian"));
      return;
    case 10: out.push_back(lit("btn_yardplanner")); return;
    case 11:
    case 5:
    case 51: out.push_back(lit("btn_viewmap")); return;
    case 12: out.push_back(lit("btn_openstore")); return;
    case 13:
      // The overdrive centre is tested before the realm, so where it applies it decides the button
      // in both kinds of yard.
      out.push_back(lit(GLOBAL::_bHatcheryCC() ? "btn_openhcc" : realm ? "btn_viewincubator" : "btn_viewhatchery"));
      if (hatcheryOverdriveOff() && stage > 200) speedUpOnce();
      return;
    case 15:
    case 128: out.push_back(lit(realm ? "btn_viewcompound" : "btn_viewhousing")); return;
    case 19: out.push_back(lit("btn_openbaiter")); return;
    case 22: out.push_back(lit("btn_openbunker")); return;
    case 16:
      out.push_back(lit("btn_openhcc"));
      if (hatcheryOverdriveOff()) speedUpOnce();
      return;
    case 26:
      out.push_back(lit("btn_openacademy"));
      if (!b._upgrading.empty()) speedUpOnce();
      return;
    case 113: out.push_back(lit("btn_openradio")); return;
    case 114: out.push_back(lit("btn_opencage")); return;
    case 116: out.push_back(lit("btn_openlab")); return;
    case 119: out.push_back(lit("btn_openchamber")); return;
    case SiegeFactory::ID: out.push_back(lit(SiegeFactory::SIEGE_BUTTON)); return;
    case SiegeLab::ID: out.push_back(lit(SiegeLab::SIEGE_BUTTON)); return;
    case 14:
      if (MapRoomManager::instance().isInMapRoom3() && !realm)
        out.push_back(lit(MapRoom3RelocatePopup::k_RELOCATE_BUTTONINFO));
      return;
    default: return;
  }
}

void buildModeRows(const BFOUNDATION& b, std::vector<Entry>& out) {
  const bool busy = stateRow(b, out);
  const int stage = TUTORIAL::_stage();
  // Up to tutorial stage 4, and for a busy building at any stage, the state row is the whole list.
  if (stage <= 4 || busy) return;
  // stateRow has already returned for any damaged building, so this is reached only when health is
  // full but the repair flag is still set.
  if (b._repairing) out.push_back(lit("btn_speedup"));
  typeRow(b, out);
  const Props* p = b._buildingProps;
  const bool outpost3 = thirdGenerationOutpost();
  if (!recordType(b, "mushroom")) {
    if (!recordType(b, "decoration") && b._type != 11 && !outpost3) out.push_back(plain("btn_upgrade"));
    if (recordType(b, "wall") && !outpost3) out.push_back(lit("btn_upgradeall"));
    // The overdrive is an end time. One ending at 1000 is still running at 1000, so the offer
    // returns at 1001; 0 means none is set.
    const std::int64_t overdrive = GLOBAL::_harvesterOverdrive();
    if (recordType(b, "resource") && !outpost3 && (overdrive == 0 || overdrive < GLOBAL::Timestamp()))
      out.push_back(lit("btn_speedup"));
    if (stage >= 200) {
      if (p && p->canFortify() && !outpost3) out.push_back(plain("btn_fortify"));
      // More has to be added directly before Move, because Update puts Move on More's row only
      // when the two are neighbours.
      if (!(p && p->isNoMoreInfoButton.value_or(false))) out.push_back(plain("btn_more"));
      if (!(p && p->isImmobile.value_or(false)) || GLOBAL::_aiDesignMode()) out.push_back(plain("btn_move"));
    }
  }
  if (recordType(b, "taunt")) out.push_back(plain("btn_viewmessage"));
}

std::string bold(const std::string& text) { return "<b>" + text + "</b>"; }

std::string titleOf(const BFOUNDATION& b) {
  const Props* p = b._buildingProps;
  if (!p) return "";
  std::string title = bold(KEYS::Get(p->name));
  // A building at level 0, or one with a single level, shows its name alone. With three names in
  // the record, level 2 shows the second name and no level line, while level 4 falls back to the
  // general name with the level beneath it.
  const std::int64_t level = b._lvl.Get();
  if (level > 0 && p->levelCount() > 1) {
    if (p->names && p->names->size() > 1 && static_cast<std::size_t>(level) <= p->names->size())
      title = bold(KEYS::Get((*p->names)[static_cast<std::size_t>(level - 1)]));
    else
      title += "<br>" + bold(KEYS::Get("bdg_infopop_levelnum", value::Json{{"v1", level}}));
    if (b._fortification.Get() > 0)
      title += "<br>" + bold(KEYS::Get("bdg_fortified_level", value::Json{{"v1", b._fortification.Get()}}));
    const double overdrive = GLOBAL::_towerOverdrive().Get();
    // The boost line lasts as long as the end time has not passed, and only for towers that are
    // not being built or upgraded; type 22 is left out although it may be of the tower class.
    const bool boosted = overdrive > 0 && overdrive >= static_cast<double>(GLOBAL::Timestamp());
    if (b._class == "tower" && b._type != 22 && boosted && !b.isBuilding() && !b.isUpgrading())
      title += "<br>" + bold("<font color=\"#0000ff\">" + KEYS::Get("bdg_25%boost") + "</font>");
  }
  return title;
}

std::string countdownText(const char* key, const SecNum& countdown) {
  return KEYS::Get(key, value::Json{{"v1", GLOBAL::ToTime(static_cast<double>(countdown.Get()), true)}});
}

// Goes through the handle and not the stored raw pointer. Callers must expect null: Update then
// closes the panel, and Press runs no action.
BFOUNDATION* shown() { return BUILDINGINFO::state().handle.get(); }

// The store's speed-up pages of the hatchery overdrive.
std::vector<std::string> hatcheryOverdriveItems() {
  if (BASE::isAshdeepMainYardOrOutpost()) return {"HODI", "HOD2I", "HOD3I"};
  return {"HOD", "HOD2", "HOD3"};
}

void speedUp(BFOUNDATION& b) {
  // One key serves several purposes, so the countdowns are tested first: a hatchery under
  // construction speeds up its construction, and only an idle one leads to the overdrive pages.
  if (b._repairing || running(b._countdownBuild) || running(b._countdownUpgrade) || running(b._countdownFortify)) {
    STORE::SpeedUp("SP4");
  } else if (b._type == 8 || b._type == 26) {
    STORE::SpeedUp("SP4");
  } else if (b._type == 13 || b._type == 16) {
    STORE::ShowB(3, 1, hatcheryOverdriveItems());
  } else if (recordType(b, "resource")) {
    STORE::ShowB(3, 1, {"POD"});
  }
}

// Passes over harvesters that are damaged, being built, upgraded or fortified. The sale check runs
// once after the loop, not once for each harvester.
void bankAll() {
  for (BRESOURCE* h : InstanceManager::snapshotOf<BRESOURCE>())
    if (h && h->_class == "resource" && !running(h->_countdownUpgrade) && !running(h->_countdownBuild) &&
        !running(h->_countdownFortify) && h->health() >= h->maxHealth())
      h->Bank();
  SALESPECIALSPOPUP::Check();
}

void upgrade(BFOUNDATION& b) {
  // Eligibility is asked only for a hall of level 1 or more that still has a level to gain. When
  // the answer is true, the upgrade options are not opened.
  const bool hallWithOffer = b._type == 14 && b._lvl.Get() >= 1 && b._buildingProps &&
                             b._lvl.Get() < b._buildingProps->levelCount();
  if (hallWithOffer && BUY::FBCNcpCheckEligibility()) return;
  BUILDINGOPTIONS::Show(b, "upgrade");
}

using Action = std::function<void(BFOUNDATION&)>;

// Built on the first call and kept from then on. The keys must match those added by the row
// functions exactly; Press ignores a key that is not here, and contextButtons drops it.
const std::map<std::string, Action>& actions() {
  static const std::map<std::string, Action> table = {
      {"btn_bank", [](BFOUNDATION& b) { b.Bank(); SALESPECIALSPOPUP::Check(); }},
      {"btn_bankall", [](BFOUNDATION&) { bankAll(); }},
      {"btn_openlocker", [](BFOUNDATION&) { CREATURELOCKER::Show(); }},
      {"btn_openstrongbox", [](BFOUNDATION&) { CREATURELOCKER::Show(); }},
      {"btn_viewmap", [](BFOUNDATION&) { GLOBAL::ShowMap(); }},
      {"btn_openlab", [](BFOUNDATION&) { if (MONSTERLAB* lab = MONSTERLAB::lab()) lab->Show(); }},
      {"btn_viewhatchery", [](BFOUNDATION& b) { HATCHERY::Show(b); }},
      {"btn_viewincubator", [](BFOUNDATION& b) { HATCHERY::Show(b); }},
      {"btn_viewhousing", [](BFOUNDATION&) { HOUSING::Show(); }},
      {"btn_viewcompound", [](BFOUNDATION&) { HOUSING::Show(); }},
      {"btn_juicemonsters", [](BFOUNDATION&) { HOUSING::Show(); }},
      {"btn_juiceguardian", [](BFOUNDATION&) { CHAMPIONCAGE::ShowJuice(); }},
      {"btn_openstore", [](BFOUNDATION&) { STORE::ShowB(1, 0); }},
      {"btn_yardplanner", [](BFOUNDATION&) { PLANNER::Show(); }},
      {"btn_openbunker", [](BFOUNDATION&) { MONSTERBUNKER::Show(); }},
      {"btn_stopbuild", [](BFOUNDATION& b) { b.Recycle(); }},
      {"btn_stopupgrade", [](BFOUNDATION& b) { b.UpgradeCancel(); }},
      {"btn_stopfortify", [](BFOUNDATION& b) { b.FortifyCancel(); }},
      {"btn_openhcc", [](BFOUNDATION&) { HATCHERYCC::Show(); }},
      {"btn_openbaiter", [](BFOUNDATION&) { MONSTERBAITER::Show(); }},
      {"btn_openacademy", [](BFOUNDATION& b) { ACADEMY::Show(&b); }},
      {"btn_repair", [](BFOUNDATION& b) { b.Repair(); }},
      // Opened even while the general store is damaged.
      {"btn_repairall", [](BFOUNDATION&) { STORE::ShowB(3, 1, {"FIX"}, true); }},
      {"btn_help", [](BFOUNDATION& b) { b.Help(); }},
      {"btn_openradio", [](BFOUNDATION&) { RADIO::Show(); }},
      {"btn_opencage", [](BFOUNDATION&) { CHAMPIONCAGE::Show(); }},
      {"btn_openchamber", [](BFOUNDATION&) { CHAMPIONCHAMBER::Show(); }},
      {ASHDEEPPORTAL::ENTER_BUTTON, [](BFOUNDATION&) { ASHDEEPPORTAL::EnterPortal(); }},
      {ASHDEEPPORTAL::EXIT_BUTTON, [](BFOUNDATION&) { ASHDEEPPORTAL::EnterPortal(); }},
      {ASHDEEPPORTAL::ASCENSION_BUTTON, [](BFOUNDATION&) { ASHDEEPPORTAL::AscendMonsters(); }},
      {SiegeFactory::SIEGE_BUTTON, [](BFOUNDATION&) { SiegeFactory::Show(); }},
      {SiegeLab::SIEGE_BUTTON, [](BFOUNDATION&) { SiegeLab::Show(); }},
      {MapRoom3RelocatePopup::k_RELOCATE_BUTTONINFO, [](BFOUNDATION&) { MapRoom3RelocatePopup::instance().Show(); }},
      {"btn_move", [](BFOUNDATION& b) { b.StartMove(); }},
      {"btn_upgrade", upgrade},
      {"btn_fortify", [](BFOUNDATION& b) { BUILDINGOPTIONS::Show(b, "fortify"); }},
      {"btn_upgradeall",
       [](BFOUNDATION&) {
         if (BASE::isAshdeepMainYardOrOutpost())
           STORE::ShowB(1, 0, {"BLK2I", "BLK3I"});
         else
           STORE::ShowB(1, 0, {"BLK2", "BLK3", "BLK4", "BLK5"});
       }},
      {"btn_more", [](BFOUNDATION& b) { BUILDINGOPTIONS::Show(b, "more"); }},
      {"btn_pick",
       [](BFOUNDATION& b) {
         // The button is offered on the strength of the record's type, so the object's class is
         // confirmed before a worker is sent.
         if (auto* mushroom = dynamic_cast<BMUSHROOM*>(&b)) MUSHROOMS::PickWorker(*mushroom);
       }},
      {"btn_speedup", speedUp},
      {"btn_viewmessage", [](BFOUNDATION& b) { SIGNS::ShowMessage(b); }},
      {"btn_editmessage", [](BFOUNDATION& b) { SIGNS::EditForBuilding(b); }},
  };
  return table;
}

// The panel's art, made once per opening.
clips::LibraryClipPtr makePanel() {
  clips::ClipLibrary& lib = uiLibrary();
  return lib.create<clips::LibraryClip>(BUILDINGINFO::kArt);
}

// Whether something of the HUD or a window stands over any part of the panel's area: a grid of
// points over it whose presses would not reach the yard's layer.
bool coveredAt(Stage& stage, const Rect& r) {
  const DisplayObject* map = GLOBAL::_layerMap().get();
  // Points start 2 inside the edge and lie 8 apart: a panel 100 wide is probed at 2, 10 and so on
  // up to 98. Something narrower than the spacing can fall between them.
  for (double y = r.y + 2; y < r.y + r.height; y += 8)
    for (double x = r.x + 2; x < r.x + r.width; x += 8) {
      bool onMap = false;
      // Climbs from the object hit towards the root until it meets the map layer. A point that
      // hits nothing also counts as covered, since the climb never starts.
      for (const DisplayObject* o = stage.hitTarget(x, y); o && !onMap; o = o->parent()) onMap = o == map;
      if (!onMap) return true;
    }
  return false;
}

// Moves the panel by the least that puts all of it on the stage and clear of the HUD, when it
// does not fit where it was placed (over an edge or under a bar, where its buttons could not be
// pressed).
void keepInView(DisplayObject& panel) {
  Stage* stage = panel.stage();
  const DisplayObjectContainer* layer = panel.parent();
  // Without a stage and a parent there are no coordinates to measure or convert.
  if (!stage || !layer) return;
  const Rect r = panel.getBounds(stage);
  const double w = stage->stageWidth(), h = stage->stageHeight();
  // Onto the stage first, its top and left kept when it is bigger than the stage.
  const double x0 = std::max(0.0, std::min(r.x, w - r.width)), y0 = std::max(0.0, std::min(r.y, h - r.height));
  // On a stage 800 wide, a panel 120 wide at x 750 starts from 680, and one at -20 starts from 0.
  Point best{x0, y0};
  if (coveredAt(*stage, {x0, y0, r.width, r.height})) {
    // The nearest place clear of what covers it, in steps out from there.
    bool found = false;
    // Each round tries the four straight directions and then the diagonals, 10 further out than
    // the last, and the first clear place wins. If none is found within the larger stage
    // dimension, the position clamped to the stage is used.
    for (double d = 10; d <= std::max(w, h) && !found; d += 10)
      for (const Point step : {Point{0, d}, Point{0, -d}, Point{d, 0}, Point{-d, 0}, Point{d, d}, Point{-d, d},
                               Point{d, -d}, Point{-d, -d}}) {
        const Rect at{x0 + step.x, y0 + step.y, r.width, r.height};
        if (at.x < 0 || at.y < 0 || at.x + at.width > w || at.y + at.height > h) continue;
        if (coveredAt(*stage, at)) continue;
        best = {at.x, at.y};
        found = true;
        break;
      }
  }
  if (best.x == r.x && best.y == r.y) return;
  // The bounds are in stage coordinates, but the panel is positioned in its parent's. Converting
  // both corners and applying their difference stays right when the parent is scaled or the
  // panel's origin is not its top left corner.
  const Point from = layer->globalToLocal({r.x, r.y}), to = layer->globalToLocal(best);
  panel.setPosition(std::trunc(panel.x() + to.x - from.x), std::trunc(panel.y() + to.y - from.y));
}

}  // namespace

std::vector<Entry> BUILDINGINFO::ButtonList(const BFOUNDATION& b) {
  std::vector<Entry> out;
  // Outside build mode exactly one of three buttons is offered: the viewer whose id is on the
  // building may edit the message, others may read it on a taunt, and any other building offers
  // help.
  if (inBuildMode()) {
    buildModeRows(b, out);
  } else if (b._senderid == LOGIN::_playerID()) {
    out.push_back(stop("btn_editmessage"));
  } else if (recordType(b, "taunt")) {
    out.push_back(plain("btn_viewmessage"));
  } else {
    out.push_back(plain("btn_help"));
  }
  // Added in either mode; buildModeRows leaves upgrade, more and move off mushrooms, so this is
  // usually their main button.
  if (recordType(b, "mushroom")) out.push_back(lit("btn_pick"));

  if (ASHDEEPPORTAL::building() == &b && ASHDEEPPORTAL::isAboveMaxLevel()) {
    // A portal above its top level drops everything gathered so far, repair and upgrade buttons
    // included, and offers only passage.
    out.clear();
    if (BASE::isAshdeepMainYardOrOutpost()) {
      out.push_back(lit(ASHDEEPPORTAL::EXIT_BUTTON));
    } else {
      out.push_back(lit(ASHDEEPPORTAL::ENTER_BUTTON));
      if (MAPROOM_DESCENT::DescentPassed()) out.push_back(plain(ASHDEEPPORTAL::ASCENSION_BUTTON));
    }
  }
  return out;
}

// Works out a harvester's rate, time to full and fill share. A cycle of 10 seconds yielding 50
// gives 60 / 10 * 50 = 300 per minute; with a capacity of 4000 and 1000 stored, 3000 remain, which
// takes 600 seconds, and the share is 25 percent.
BUILDINGINFO::Production BUILDINGINFO::HarvesterProduction(const BFOUNDATION& b) {
  Production out;
  const Props* p = b._buildingProps;
  // With no record the result keeps its default values.
  if (!p) return out;
  const int level = static_cast<int>(b._lvl.Get());
  const double cycle = Props::atLevel(p->cycleTime, level).value_or(0);
  const double produce = Props::atLevel(p->produce, level).value_or(0);
  const double capacity = Props::atLevel(p->capacity, level).value_or(0);
  const double stored = static_cast<double>(b._stored.Get());
  // A cycle time of 0 makes the rate infinite, a capacity of 0 the share: both read as 0.
  double rate = value::toInt32(60 / cycle * produce);
  const double power = GLOBAL::_harvesterOverdrivePower().Get();
  const std::int64_t overdrive = GLOBAL::_harvesterOverdrive();
  // The boost is applied before the time to full is worked out, so a power of 2 turns 300 per
  // minute into 600 and halves the wait. A power of 0 is ignored, as it would wipe out the rate.
  if (overdrive > 0 && overdrive >= GLOBAL::Timestamp() && power > 0) rate *= power;
  out.perMinute = value::toInt32(rate);
  out.secondsToFull = value::toInt32((capacity - stored) / rate * 60);
  out.percent = value::toInt32(100 / capacity * stored);
  return out;
}

std::string BUILDINGINFO::StatusText(const BFOUNDATION& b) {
  if (b.health() < b.maxHealth()) {
    // Damaged and not under repair means no status, and Update then leaves out the line
    // altogether.
    if (!b._repairing) return "";
    return KEYS::Get("ui_repairing", value::Json{{"v1", GLOBAL::ToTime(b.getEstimatedRepairTimeRemaining(), true)}});
  }
  if (running(b._countdownBuild)) return countdownText("ui_building", b._countdownBuild);
  if (running(b._countdownUpgrade)) return countdownText("ui_upgrading", b._countdownUpgrade);
  if (running(b._countdownFortify)) return countdownText("ui_fortifying", b._countdownFortify);
  if (b._class != "resource") return "";
  if (BASE::isOutpost()) return KEYS::Get("harvester_autobank_msg");
  if (!b._producing) return KEYS::Get("ui_buildingfull");
  const Production made = HarvesterProduction(b);
  const auto& names = GLOBAL::_resourceNames();
  // Harvester types count from 1 and the names from 0, so type 1 reads the first name. A type
  // beyond the list gives an empty name, not a read past its end.
  const std::size_t index = static_cast<std::size_t>(std::max(0, b._type - 1));
  const std::string resource = index < names.size() ? KEYS::Get(names[index]) : std::string();
  return KEYS::Get("ui_producing", value::Json{{"v1", resource},
                                               {"v2", GLOBAL::ToTime(made.secondsToFull, true)},
                                               {"v3", made.percent}});
}

std::vector<BUILDINGINFO::ContextButton> BUILDINGINFO::contextButtons(const BFOUNDATION& building) {
  std::vector<ContextButton> buttons;
  // A building that is not finished has no type buttons to offer yet.
  if (!building._constructed || building.isBuilding()) return buttons;
  std::vector<Entry> open;
  typeRow(building, open);
  // The actions need a building they can change, while this method takes a const one. Each button
  // keeps the handle, so one pressed after the building is gone does nothing.
  BuildingHandle handle(const_cast<BFOUNDATION*>(&building));
  for (const Entry& e : open) {
    // Speed-up belongs to the panel, so it is left out of these buttons.
    if (e.key == "btn_speedup") continue;
    const auto it = actions().find(e.key);
    if (it == actions().end()) continue;
    Action act = it->second;
    buttons.push_back({e.key, [handle, act] {
                         if (BFOUNDATION* b = handle.get()) act(*b);
                       }});
  }
  return buttons;
}

void BUILDINGINFO::Show(BFOUNDATION& building) {
  // While a building is being moved, a click must not open a panel over it.
  if (BFOUNDATION* selected = GLOBAL::_selectedBuilding(); selected && selected->_moving) return;
  State& s = state();
  ++s.showCalls;
  // Makes the Update at the end of this call take a fresh click point and place the new panel.
  s._positionSet = false;
  s.building = &building;
  s.handle = BuildingHandle(&building);
  s._props = building._buildingProps;
  s._mc = makePanel();
  if (const SpritePtr layer = MAP::_BUILDINGINFO()) layer->addChild(s._mc);
  if (auto title = s._mc->child<TextField>("tName")) title->setHtmlText(titleOf(building));
  if (!s.tick) s.tick = s._mc->addEventListener(events::kEnterFrame, [](Event& e) { BUILDINGINFO::Tick(&e); });
  // Zoomed out, the ground is drawn at half size: the panel keeps its size on screen.
  if (GLOBAL::_zoomed()) s._mc->setScale(2);
  // Update comes after the scale is set, because it uses the scale to place the panel.
  Update();
}

void BUILDINGINFO::Update() {
  State& s = state();
  if (!s._mc) return;
  BFOUNDATION* b = shown();
  if (!b) {
    Hide();
    return;
  }
  s.entries = ButtonList(*b);
  const auto title = s._mc->child<TextField>("tName");
  // The buttons begin 5 below the title, whose height depends on how many lines titleOf produced.
  const double top = (title ? title->y() + title->height() : 0) + 5;
  const bool placing = !s._positionSet;
  // The panel is placed once per opening. Later updates rebuild its contents but leave it where it
  // stands, even if the pointer has moved.
  if (placing) {
    s._positionSet = true;
    const auto& ground = MAP::_GROUND();
    s._clickPoint = ground ? Point{ground->mouseX(), ground->mouseY()} : Point{0, 0};
    // Puts the first button under the pointer. With the column starting at 45, a scale of 1 and a
    // click at (200, 300), the panel goes to (140, 240); the click then lies 60 across and 15
    // below the column's top, halfway down a button 30 high.
    s._mc->setPosition(std::trunc(s._clickPoint.x - 60), s._clickPoint.y - 15 - top * s._mc->scaleY());
  }
  // The column.
  if (s._buttonsMC) s._buttonsMC->removeFromParent();
  // The column is rebuilt whole on each update, so no button of an earlier list is left over.
  s._buttonsMC = std::make_shared<Sprite>();
  s._buttonsMC->setName("mcButtons");
  s._mc->addChild(s._buttonsMC);
  double y = top;
  bool afterMore = false;
  for (const Entry& e : s.entries) {
    const bool more = e.key == "btn_more";
    const bool sharesRow = afterMore && e.key == "btn_move";
    const double width = more ? kMoreWidth : sharesRow ? kMoveWidth : kButtonWidth;
    auto button = Button::create();
    button->setName(e.key);
    // The key is set even when a label replaces the caption, because Special reads it back from
    // the button.
    button->SetupKey(e.key, false, width, e.height);
    if (!e.label.empty()) button->Setup(e.label, false, width, e.height);
    button->setPosition(more ? kMoreX : kButtonX, y);
    if (e.highlight) button->Highlight(true);
    if (e.disabled) button->Enabled(false);
    button->addEventListener(events::kMouseDown, [](Event& ev) { BUILDINGINFO::Special(ev); });
    s._buttonsMC->addChild(button);
    // More does not advance the position, so a Move that follows lands beside it. Other buttons
    // advance by their height plus 2.
    if (!more) y += e.height + 2;
    afterMore = more;
  }
  double height = y + 5;

  // The status line, beside the column on the side with room.
  const std::string status = StatusText(*b);
  if (!status.empty()) {
    const auto& ground = MAP::_GROUND();
    const double screenLeft = (ground ? ground->x() : 0) + s._mc->x();
    // A panel that starts left of 500 has its text on the right, frame 2; otherwise the text goes
    // on the left, frame 3.
    const bool right = screenLeft < 500;
    s._mc->gotoAndStop(right ? 2 : 3);
    const auto field = s._mc->child<TextField>(right ? "tInfoRight" : "tInfoLeft");
    if (field) {
      field->setHtmlText(status);
      const double textHeight = field->height();
      // Text taller than the column stretches the panel: a height of 100 with text of 130 becomes
      // 140, and the text then starts at 5.
      if (textHeight + 10 > height) height = textHeight + 10;
      field->setY((height - textHeight) / 2);
    }
  }
  if (auto bg = s._mc->child<DisplayObject>("mcBG")) bg->setHeight(height);
  for (const char* side : {"mcInfoRight", "mcInfoLeft"})
    if (auto box = s._mc->child<DisplayObject>(side)) box->setHeight(height);
  if (placing) {
    // This waits until the buttons, text and background have their final sizes, since it measures
    // the panel's bounds.
    keepInView(*s._mc);
    // Where the click lies within the panel after any shift, for Tick's limits. Without a ground,
    // the offset used to place the panel is taken.
    if (const auto& ground = MAP::_GROUND())
      s.clickInPanel = s._mc->globalToLocal(ground->localToGlobal(s._clickPoint));
    else
      s.clickInPanel = {60, 15 + top};
  }
}

void BUILDINGINFO::Tick(Event*) {
  State& s = state();
  if (!s._mc) return;
  // The pointer is read in the panel's own coordinates, so the limits below hold at any scale.
  const double x = s._mc->mouseX(), y = s._mc->mouseY();
  const auto bg = s._mc->child<DisplayObject>("mcBG");
  // The lower limit follows the background, so a tall list of buttons stays open for its whole
  // length.
  const double bottom = (bg ? bg->height() : 0) + 20;
  // A panel moved clear of the HUD keeps the way from the click point to it open too.
  const Point c = s.clickInPanel;
  // Normally the pointer may range from -30 to 150 across and from -50 to 20 below the background.
  // If the panel was shifted so that the click lies at 220 across, the right limit becomes 250;
  // otherwise the panel would close on the next frame.
  if (x > std::max(150.0, c.x + 30) || x < std::min(-30.0, c.x - 30) || y > std::max(bottom, c.y + 30) ||
      y < std::min(-50.0, c.y - 30))
    Hide();
}

void BUILDINGINFO::Hide(Event*) {
  State& s = state();
  if (s._mc) {
    if (s.tick) s._mc->removeEventListener(s.tick);
    s.tick = {};
    s._mc->removeFromParent();
    s._mc = nullptr;
    s._buttonsMC = nullptr;
  }
  // Hide may be called when nothing is open. The building pointer tells the two cases apart, so a
  // second call neither counts as a closing nor deselects a building.
  const bool wasOpen = s.building != nullptr;
  if (wasOpen) ++s.hideCalls;
  // Cleared before the deselection below, so a call that came back here from it would return
  // early.
  s.building = nullptr;
  s.handle = BuildingHandle();
  s.entries.clear();
  if (!wasOpen) return;
  // These windows act on the selected building: it stays selected while they are open.
  const bool keepSelection = STORE::_open() || HATCHERY::_open() || HATCHERYCC::_open() ||
                             CREATURELOCKER::_open() || ACADEMY::_open() || MONSTERBUNKER::_open() ||
                             STORE::_streamline();
  if (!keepSelection) BASE::BuildingDeselect();
}

void BUILDINGINFO::Special(Event& event) {
  std::string key;
  // The current target is the button that holds the listener, even if the press landed on one of
  // its children.
  if (auto* button = dynamic_cast<clips::ButtonClip*>(event.currentTarget())) key = button->labelKey();
  Press(key);
}

void BUILDINGINFO::Press(const std::string& key) {
  if (BFOUNDATION* b = shown()) {
    // The action runs before Hide, because Hide keeps the building selected only if it finds one
    // of the listed windows already open. An unknown key just closes the panel.
    const auto it = actions().find(key);
    if (it != actions().end()) it->second(*b);
  }
  Hide();
}

}  // namespace qf
