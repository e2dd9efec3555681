// The top bar's attack panel: loot rows, countdown and message, and the flinger panel with a
// row per champion and monster kind, in one column under a mask that follows the screen.
#include <algorithm>
#include <cmath>

#include "ai/ATTACK.hpp"
#include "alliances/POWERUPS.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "catalogue/catalogue.hpp"
#include "maproom_ashdeep/DescentDebuffPopup.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The catalogue record of this building type holds the list that flingerCapacity reads by level.
constexpr int kTopFlingerType = 5;
constexpr double kSiegeX = 442, kSiegeY = 20;
constexpr double kFlingerMaskTop = 22, kFlingerMaskWidth = 200;
constexpr double kMaskBelow = 476;       // the rows' window: the screen height less this
// The mask ends at 22 + height - 476, which is height - 454, so the lowest place for the bottom
// edge is 4 below the rows' window. Change these three numbers together.
constexpr double kBottomBarBelow = 450;  // the bottom edge stays above the screen height less this

bool flingerOnMap3() { return MapRoomManager::instance().isInMapRoom3(); }
bool flingerMainRealm() { return GLOBAL::mode() == GLOBAL::_loadmode(); }

std::string flingerColour(const std::string& text, const char* hex) {
  return std::string("<font color=\"") + hex + "\">" + text + "</font>";
}

}  // namespace

// The result is the full capacity, before anything in the bucket is counted; flingerFreeSpace
// takes the load off it. With a five-entry list, level 3 reads index 2 and level 7 is held to
// index 4.
std::int64_t UI_TOP::flingerCapacity() {
  // During a descent the record comes from the main catalogue table instead of the current yard's
  // building table.
  const catalogue::PropsTable* table =
      MAPROOM_DESCENT::InDescent() ? &GLOBAL::catalogue().table(catalogue::Table::Main) : GLOBAL::_buildingProps();
  const catalogue::BuildingProps* flinger = catalogue::recordForType(table, kTopFlingerType);
  const int level = GLOBAL::_attackersFlinger();
  std::int64_t capacity = 0;
  // Without the level test, level 0 would give index 0 - 1 in unsigned arithmetic, far outside the
  // list. A missing record or an empty list leaves the capacity at 0.
  if (flinger && flinger->capacity && !flinger->capacity->empty() && level >= 1) {
    const auto& list = *flinger->capacity;
    capacity = static_cast<std::int64_t>(list[std::min(list.size(), static_cast<std::size_t>(level)) - 1]);
  }
  // The bonus is cut down to a whole number: 1250 becomes 1562, not 1562.5.
  if (POWERUPS::CheckPowers("ap_declarewar", "OFFENSE"))
    capacity = static_cast<std::int64_t>(std::trunc(static_cast<double>(capacity) * 1.25));
  return capacity;
}

// Nothing stops the result at zero, so a load larger than the capacity comes back as a negative
// number.
std::int64_t UI_TOP::flingerFreeSpace(std::int64_t capacity) {
  const bool map3 = flingerOnMap3();
  std::int64_t free = capacity;
  if (map3) free -= ATTACK::_flungSpace().Get();
  for (const auto& [id, count] : ATTACK::_flingerBucket().entries()) {
    // Champion ids are "G" and the type, as setupChampionButtons builds them. Such an entry is
    // charged once, whatever its count, while a monster kind is charged per head: 10 of a kind
    // with bucket 20 take 200.
    if (!id.empty() && id[0] == 'G') {
      // Champions fling for free on the third-generation map.
      if (!map3) free -= static_cast<std::int64_t>(CHAMPIONCAGE::GetGuardianProperty(id.substr(0, 2), 1, "bucket").number());
    } else {
      free -= count.Get() * static_cast<std::int64_t>(CREATURES::GetProperty(id, "bucket"));
    }
  }
  return free;
}

// --- set-up ---

void UI_TOP::setupAttackMode() {
  // Also the first step of setupScoutMode, which then overwrites the heading and hides the gauge
  // and loot rows. The panel clip has to exist before the rows, since each row is given it on
  // creation.
  clips::ClipLibrary& lib = uiLibrary();
  for (int n = 1; n <= 4; ++n) showResourceLook(*mc()->child<clips::LibraryClip>("mcR" + std::to_string(n)), n);
  _creatureButtonsMC = lib.create<clips::LibraryClip>("flingerLevel");
  _creatureButtonsMC->setName("flingerLevel");
  _creatureButtonsMC->setY(kFlingerY);
  mc()->addChild(_creatureButtonsMC);
  const auto heading = _creatureButtonsMC->path<TextField>("_mc._txtContainer.flinger_txt");
  const auto gauge = _creatureButtonsMC->path<DisplayObject>("_mc._txtContainer.mcBar");
  const auto figure = _creatureButtonsMC->path<TextField>("_mc._txtContainer.tA");
  const auto bottom = _creatureButtonsMC->path<DisplayObject>("_mc._bottomBar");
  heading->setHtmlText(KEYS::Get("txt_flinger_capacity"));
  gauge->setVisible(true);
  gauge->setScaleX(0);
  figure->setHtmlText("0%");
  // placeRow takes a row's slot from the size of this list, so it must be empty before the first
  // row is placed.
  _creatureButtons.clear();

  // Without a flinger the container, mask and scroll bar are not made here; layoutFlinger checks
  // the container for null and leaves early.
  if (GLOBAL::_attackersFlinger() == 0) {
    heading->setHtmlText(KEYS::Get("no_flinger"));
    figure->setHtmlText("");
    bottom->setVisible(false);
  } else {
    // placeRow adds into this container, so it is made before either of the row set-ups runs.
    m_creatureContainer = std::make_shared<Sprite>();
    m_creatureContainer->setName("m_creatureContainer");
    _creatureButtonsMC->addChild(m_creatureContainer);
    setupChampionButtons();
    setupCreatureButtons();
    if (_creatureButtons.empty()) {
      heading->setHtmlText(KEYS::Get("no_monsters"));
      bottom->setVisible(false);
    }
    m_mask = std::make_shared<Shape>();
    m_mask->setName("m_mask");
    m_mask->setMouseEnabled(false);
    drawFlingerMask();
    _creatureButtonsMC->addChild(m_mask);
    m_creatureContainer->setMask(m_mask);
    m_scrollBar = ScrollSetV::create(m_creatureContainer, m_mask, true);
    m_scrollBar->setPosition(202 - ScrollBarBase::kBarWidth, kFlingerMaskTop);
    _creatureButtonsMC->addChild(m_scrollBar);
  }
  if (SiegeWeapons::availableWeapon() && !BASE::isAshdeepMainYardOrOutpost()) {
    _siegeweapon = SIEGEWEAPONPOPUP::create();
    _siegeweapon->setPosition(kSiegeX, kSiegeY);
    mc()->addChild(_siegeweapon);
    // The flag is true when the panel is set up outside attack mode, as when scouting.
    _siegeweapon->Setup(!GLOBAL::isInAttackMode());
  }
  // The catapult panel is added for every visit (addCatapult).
}

// The old rectangle is cleared first; otherwise a shrinking screen would keep the taller window.
// Below a height of 476 the window closes to 0 instead of turning negative.
void UI_TOP::drawFlingerMask() {
  Graphics& g = m_mask->graphics();
  g.clear();
  g.beginFill(0x000000);
  g.drawRect(0, kFlingerMaskTop, kFlingerMaskWidth, std::max(0.0, GLOBAL::_SCREEN().height - kMaskBelow));
  g.endFill();
}

// The position is worked out before the row joins the list, so the first row lands at y 34, the
// second at 87, the third at 140. layoutFlinger repeats this formula.
void UI_TOP::placeRow(const std::shared_ptr<FlingerRow>& row) {
  row->setPosition(kRowX, kRowY + kRowStep * static_cast<double>(_creatureButtons.size()));
  m_creatureContainer->addChild(row);
  _creatureButtons.push_back(row);
}

// The edge follows the last row until the screen limit stops it. With that row at y 140 and 50
// high and an edge 20 high, it wants 174; a screen 600 high allows only 150.
void UI_TOP::placeBottomBar() {
  if (_creatureButtons.empty()) return;
  const auto bottom = _creatureButtonsMC->path<DisplayObject>("_mc._bottomBar");
  const auto& last = _creatureButtons.back();
  bottom->setY(std::min(GLOBAL::_SCREEN().height - kBottomBarBelow, last->y() + last->height() - 0.8 * bottom->height()));
}

void UI_TOP::setupChampionButtons() {
  const std::size_t before = _creatureButtons.size();
  bool ordinaryTaken = false;
  const auto& records = GLOBAL::_playerGuardianData();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const GuardianRecordPtr& g = records[i];
    if (!g || g->hp.Get() <= 0 || !g->normal()) continue;
    // One champion of a type other than 5 gets a row, and type 5 may stand beside it. Records of
    // types 1, 5 and 3 give rows for 1 and 5, and the 3 is logged and skipped.
    if (ordinaryTaken && g->t != 5) {
      LOGGER::Log("log", "User is initializing combat with more than one normal champ.");
      continue;
    }
    if (!flingerMainRealm() && MAPROOM_DESCENT::DescentPassed()) continue;
    if (g->t != 5) ordinaryTaken = true;
    // The two indexes differ: i is the place in the player's records, counting skipped ones, while
    // the list size is the row's slot in the panel.
    placeRow(CHAMPIONBUTTON::create("G" + std::to_string(g->t), static_cast<int>(g->l.Get()), static_cast<int>(i),
                                    static_cast<int>(_creatureButtons.size()), _creatureButtonsMC));
  }
  if (_creatureButtons.size() > before) placeBottomBar();
}

void UI_TOP::setupCreatureButtons() {
  const std::size_t before = _creatureButtons.size();
  const value::Json& available = ATTACK::_curCreaturesAvailable();
  for (const auto& [id, row] : CREATURELOCKER::_creatures().rows()) {
    // The tests run in this order so that the count is read only from an object that has the key.
    // Rows follow the order of the locker's table, not that of the available monsters.
    if (!available.is_object() || !available.contains(id) || value::toNumber(available[id]) <= 0) continue;
    placeRow(CREATUREBUTTON::create(id, static_cast<int>(_creatureButtons.size()), _creatureButtonsMC));
  }
  if (_creatureButtons.size() > before) placeBottomBar();
}

void UI_TOP::setupScoutMode() {
  setupAttackMode();
  const auto heading = _creatureButtonsMC->path<TextField>("_mc._txtContainer.flinger_txt");
  if (GLOBAL::_attackersFlinger() == 0)
    heading->setHtmlText(KEYS::Get("no_flinger"));
  else
    heading->setHtmlText(KEYS::Get(BASE::isAshdeepMainYardOrOutpost() ? "monster_limit" : "attack_flingerbar"));
  _creatureButtonsMC->path<DisplayObject>("_mc._txtContainer.mcBar")->setVisible(false);
  _creatureButtonsMC->path<TextField>("_mc._txtContainer.tA")->setHtmlText("");
  for (int n = 1; n <= 4; ++n) mc()->child<DisplayObject>("mcR" + std::to_string(n))->setVisible(false);
}

// --- updates ---

void UI_TOP::showCountdown() {
  // The count runs on below zero: above 0 is the time before the lock, 0 down to -119 the last 120
  // seconds, and -120 or less means over. At -45 the clock shows 120 - 45 = 75 seconds.
  const std::int64_t c = ATTACK::_countdown();
  const auto panel = mc();
  // Once the attack is over nothing ends any more: the heading goes, "Attack over" stays.
  panel->child<TextField>("tMessage")
      ->setHtmlText(c > 0       ? KEYS::Get(flingerMainRealm() ? "attack_ui_flingerlock" : "attack_ui_attacklock")
                    : c > -120 ? KEYS::Get("attack_ui_attackends")
                               : std::string());
  // The colour turns red at exactly 30, while 31 is still plain.
  std::string shown;
  if (c > 30)
    shown = GLOBAL::ToTime(static_cast<double>(c), true);
  else if (c > 0)
    shown = flingerColour(GLOBAL::ToTime(static_cast<double>(c), true), "#FF0000");
  else if (c > -120)
    shown = flingerColour(GLOBAL::ToTime(static_cast<double>(120 + c), true), "#FFFFFF");
  else
    shown = flingerColour(KEYS::Get("attack_ui_over"), "#FFFFFF");
  panel->child<TextField>("tTime")->setHtmlText(shown);
}

void UI_TOP::updateAttackMode() {
  const auto panel = mc();
  for (int n = 1; n <= 4; ++n) {
    const auto row = panel->child<clips::LibraryClip>("mcR" + std::to_string(n));
    row->child<TextField>("tR")->setHtmlText(
        boldMarkup(GLOBAL::FormatNumber(static_cast<double>(ATTACK::_loot().get("r" + std::to_string(n))))));
    row->child<DisplayObject>("mcBar")->setVisible(false);
  }
  for (const auto& row : _creatureButtons) row->Update();

  const std::int64_t capacity = flingerCapacity();
  const std::int64_t free = flingerFreeSpace(capacity);
  const bool map3 = flingerOnMap3();
  // The share in use, with 0 for a zero capacity to avoid dividing by it. Capacity 2000 with 500
  // free gives 0.75: the gauge scales to 0.75 and reads "75%", or on the third-generation map
  // scales to 0.9 and reads "1500/2000".
  const double used =
      capacity > 0 ? 1 - static_cast<double>(free) / static_cast<double>(capacity) : 0;
  _creatureButtonsMC->path<DisplayObject>("_mc._txtContainer.mcBar")->setScaleX(map3 ? 1.2 * used : used);
  if (GLOBAL::_attackersFlinger() != 0) {
    const auto figure = _creatureButtonsMC->path<TextField>("_mc._txtContainer.tA");
    if (map3) {
      figure->setWidth(60);
      figure->setHtmlText(std::to_string(capacity - free) + "/" + std::to_string(capacity));
    } else {
      figure->setWidth(56);
      // The percentage is cut, not rounded, so 99.9 reads 99%, and the text stops at 100.
      figure->setHtmlText(std::to_string(std::min<std::int64_t>(100, static_cast<std::int64_t>(used * 100))) + "%");
    }
  }
  showCountdown();
}

void UI_TOP::updateScoutMode() {
  // Loot rows and gauge are left out because setupScoutMode has hidden them.
  for (const auto& row : _creatureButtons) row->Update();
  showCountdown();
}

void UI_TOP::DescentDebuffShow() {
  // An earlier warning is dropped before the conditions are tested, so a call that no longer
  // qualifies also removes it.
  if (_descentDebuff) DescentDebuffHide();
  const int level = MAPROOM_DESCENT::DescentLevel();
  if (!GLOBAL::isInAttackMode() || !BASE::isAshdeepMainYardOrOutpost() || MAPROOM_DESCENT::DescentPassed() ||
      level <= 6 || level >= MAPROOM_DESCENT::_descentLvlMax)
    return;
  _descentDebuff = DescentDebuffPopup::create();
  _descentDebuff->Show(level);
}

void UI_TOP::DescentDebuffHide() {
  if (_descentDebuff) _descentDebuff->Hide();
  _descentDebuff = nullptr;
}

// Rows back at their slots; the window follows the screen's height.
void UI_TOP::layoutFlinger() {
  if (!m_creatureContainer) return;
  for (std::size_t i = 0; i < _creatureButtons.size(); ++i)
    _creatureButtons[i]->setPosition(kRowX, kRowY + kRowStep * static_cast<double>(i));
  // The bottom edge is read off the last row, so the rows go back first; the mask is redrawn
  // before the scroll bar, which was created with it, checks its size.
  placeBottomBar();
  drawFlingerMask();
  if (m_scrollBar) m_scrollBar->checkResize();
}

}  // namespace qf
