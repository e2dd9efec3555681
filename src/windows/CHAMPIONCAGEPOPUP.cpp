/*
 * Runs the champion cage window, whose three tabs show the current guardian, its feeding and
 * evolution, and the vodudaz champion. Creation builds the art and attaches the listeners once,
 * then Setup starts the timer and hands over to Switch. Switch records the page, re-reads the
 * champions' values into members, shows the part groups of that tab and calls its fill method,
 * which draws the values and assigns actions to the buttons. Clicks look up the assigned action
 * and pass the work to CHAMPIONCAGE. Tick and the timer's update() redraw an open window, and
 * closed() stops what Setup and the tabs started.
 */
#include "windows/CHAMPIONCAGEPOPUP.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/clips/image_slot.hpp"
#include "player/MonsterData.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;
using namespace champion_window;

namespace {

// Instance names in the window's art, looked up as strings by showGroup. Parts of the first tab
// only.
const std::vector<std::string> kChampionGroup = {
    "mcImage", "tEvoStage", "damage_txt", "tDamage", "bDamage", "health_txt", "tHealth", "bHealth", "speed_txt",
    "tSpeed",  "bSpeed",    "buff_txt",   "tBuff",   "bBuff",   "tEvoDesc",   "tHP",     "barHP",   "bHeal"};
// Parts of the second tab. At the top level fillEvolutionTab hides some of them again, because
// there is no next stage to show.
const std::vector<std::string> kEvolutionGroup = {
    "barDNA",  "barDNA_bg", "barDNA_mask", "mcCurrGuardian", "mcNextGuardian", "tNextFeed", "tFeedsFrom", "arrow",
    "mcInstant", "mcFeed1", "mcFeed2",     "gFeedBG",        "bEvolve",        "bFeedTimer", "tNextFeedTitle"};
// Parts that replace the evolution progress at the top level. Switch hides them for every tab, and
// fillEvolutionTab shows them when level_ has reached _maxLevel.
const std::vector<std::string> kDailyFeedGroup = {
    "damage_txt2", "tDamage2", "bDamage2", "health_txt2", "tHealth2", "bHealth2", "speed_txt2", "tSpeed2",
    "bSpeed2",     "buff_txt2", "tBuff2",  "bBuff2",      "tBuffDesc", "day1",    "day2",       "day3"};

// The highest food bonus. It also sets how many "day" rows fillDailyFeedTable looks up, so the art
// needs day1 to day3.
constexpr int kTopBonus = 3;
// Must agree with the mcFeed clips gathered in showFeedList; creatures beyond this number are not
// listed.
constexpr int kFeedListMax = 2;
constexpr double kFeedIconWidth = 30, kFeedIconHeight = 27;
const std::string kRed = "#ff0000", kBlack = "#000000";

// Binds the window's art to its class on first use. Creation goes through here so that the binding
// exists before the clip is made.
clips::ClipLibrary& cageLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(CHAMPIONCAGEPOPUP::kArt)) lib.bind<CHAMPIONCAGEPOPUP>(CHAMPIONCAGEPOPUP::kArt);
  return lib;
}

// A numeric guardian property as an integer; the cast drops any fraction towards zero.
std::int64_t whole(const std::string& id, int level, const char* key) {
  return static_cast<std::int64_t>(CHAMPIONCAGE::GetGuardianProperty(id, level, key).number());
}

std::string inColour(const std::string& colour, const std::string& markup) {
  return "<font color=\"" + colour + "\">" + markup + "</font>";
}

// Counts 0 without a player or without an entry for the kind, so the feed list then shows that
// creature as lacking.
int healthyHoused(const std::string& id) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  MonsterData* kind = player ? player->monsterListByID(id) : nullptr;
  return kind ? kind->numHealthyHousedCreeps() : 0;
}

// A picture into an image slot once it arrives, unless the slot has asked for another since.
void loadInto(const std::shared_ptr<clips::ImageSlot>& slot, const std::string& key, int priority = 4) {
  if (!slot) return;
  // Emptied first, so the previous picture does not stand under the new key while the image loads.
  slot->setPicture(nullptr);
  // Recorded before the request, because the callback compares against it and would drop a picture
  // that arrived inside the call.
  slot->setImageKey(key);
  // The pending request holds the slot weakly, so a slow image does not keep a closed window's
  // slot alive.
  std::weak_ptr<clips::ImageSlot> held = slot;
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([held, key](const std::string&, const Picture& got) {
                                     auto s = held.lock();
                                     if (s && got && s->imageKey() == key) s->setPicture(got, true);
                                   }),
                                   true, priority);
}

// A text field's box takes the width (its text is never stretched); other parts scale to it.
void setWidthOf(const DisplayObjectPtr& part, double width) {
  // The text field test must come first, since a field is a display object too and would otherwise
  // be scaled. A null part fails both tests and is ignored.
  if (auto field = std::dynamic_pointer_cast<TextField>(part)) field->setWidth(width);
  else if (part) part->setWidth(width);
}

}  // namespace

// The state belongs to the current GameContext rather than to a window, so it is fetched through
// this call each time.
CHAMPIONCAGEPOPUP::Statics& CHAMPIONCAGEPOPUP::statics() { return GameContext::current().service<Statics>(); }

CHAMPIONCAGEPOPUP::CHAMPIONCAGEPOPUP() : timers_(GLOBAL::timers()) {}

CHAMPIONCAGEPOPUP::~CHAMPIONCAGEPOPUP() = default;

// Building is a separate step after construction because build() calls shared_from_this(), which
// needs an owning shared_ptr to exist already.
std::shared_ptr<CHAMPIONCAGEPOPUP> CHAMPIONCAGEPOPUP::create() {
  auto window = cageLibrary().create<CHAMPIONCAGEPOPUP>(kArt);
  window->build();
  return window;
}

// Meant to run once per window: every call would add another set of listeners to the same parts.
void CHAMPIONCAGEPOPUP::build() {
  child<frame>("mcFrame")->Setup(true);
  text("tTitle")->setHtmlText(boldMarkup(KEYS::Get("gcage_title")));
  // The listeners are held by the window's own children, so a strong pointer in them would form a
  // cycle and the window would never be freed.
  std::weak_ptr<CHAMPIONCAGEPOPUP> weak = std::static_pointer_cast<CHAMPIONCAGEPOPUP>(shared_from_this());
  auto on = [weak](void (CHAMPIONCAGEPOPUP::*handler)(Event*)) {
    return [weak, handler](Event& e) {
      if (auto w = weak.lock()) ((*w).*handler)(&e);
    };
  };
  // The loop index is the tab number, so the order of b(0) to b(2) must match kChampionTab,
  // kEvolutionTab and kKothTab.
  for (int tab = 0; tab < 3; ++tab)
    b(tab)->addEventListener(events::kClick, [weak, tab](Event&) {
      if (auto w = weak.lock()) w->Switch(tab);
    });
  // Each action button has one listener; the tab's state decides what it does.
  const std::array<std::shared_ptr<Button>, 3> actions = {bHeal(), bEvolve(), radudButton()};
  // The position in `actions` is also the slot in wired_: 0 heal, 1 evolve, 2 Radud. wire() uses
  // the same numbering, so change both together.
  for (std::size_t i = 0; i < actions.size(); ++i)
    actions[i]->addEventListener(events::kClick, [weak, i](Event&) {
      // The slot is read at the moment of the click, so a tab changes what a button does by
      // writing wired_, without touching listeners.
      if (auto w = weak.lock()) w->onClick(w->wired_[i]);
    });
  kothHeal()->addEventListener(events::kClick, on(&CHAMPIONCAGEPOPUP::kothHealClick));
  auto mark2 = child<DisplayObject>("p3_mcLootMark2");
  mark2->addEventListener(events::kRollOver, on(&CHAMPIONCAGEPOPUP::onOverKothTooltip));
  mark2->addEventListener(events::kRollOut, on(&CHAMPIONCAGEPOPUP::onOutKothTooltip));
  auto ability = child<DisplayObject>("p3_mcAbility1");
  ability->addEventListener(events::kRollOver, on(&CHAMPIONCAGEPOPUP::onKothAbilityOver));
  ability->addEventListener(events::kRollOut, on(&CHAMPIONCAGEPOPUP::onKothAbilityOut));
  // The DNA bar shows only where the mask covers it; UpdateDNA moves the mask to show progress.
  child<DisplayObject>("barDNA")->setMask(child<DisplayObject>("barDNA_mask"));
  built_ = true;
  // Setup may return early, outside build mode or without a cage, and prepareKoth still runs after
  // it.
  Setup(0);
  prepareKoth();
}

// Asked for afresh on each use and may be null, so callers test it or rely on a test made before
// them.
ChampionBase* CHAMPIONCAGEPOPUP::guardian() const { return CREATURES::_guardian(); }

// Refreshes the members that the fill methods and click handlers work from. Without a guardian the
// numbers become 0 and id_ empty, so nothing of an earlier champion remains.
void CHAMPIONCAGEPOPUP::UpdateVars() {
  ChampionBase* g = guardian();
  if (!g) {
    type_ = level_ = foodBonus_ = 0;
    id_.clear();
    feedsNeeded_ = feedsDone_ = 0;
  } else {
    type_ = g->_type;
    level_ = static_cast<int>(g->_level.Get());
    foodBonus_ = static_cast<int>(g->_foodBonus.Get());
    // Type 2 gives "G2", the key for the property table and the stem of the picture names.
    id_ = "G" + std::to_string(type_);
    feedsNeeded_ = whole(id_, level_, "feedCount");
    feedsDone_ = g->_feeds.Get();
  }
  // Read separately from the guardian, so the third tab can have values when there is no guardian.
  // Level 0 stands for none.
  ChampionBase* vodudaz = CREATURES::_vodudaz();
  vodudazLevel_ = vodudaz ? static_cast<int>(vodudaz->_level.Get()) : 0;
  vodudazPowerLevel_ = vodudaz ? static_cast<int>(vodudaz->_powerLevel.Get()) : 0;
}

// Prepares the window and opens a tab. It does nothing outside build mode, and without a cage it
// only shows a message; in both cases no timer is started.
void CHAMPIONCAGEPOPUP::Setup(int tab) {
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return;
  if (!GLOBAL::_bCage()) {
    GLOBAL::Message(KEYS::Get("cage_notbuilt"));
    return;
  }
  // Must precede the labels, since the second tab's label depends on level_.
  UpdateVars();
  b(kChampionTab)->SetupKey("btn_champion");
  b(kEvolutionTab)->SetupKey(level_ >= _maxLevel ? "btn_dailyfeed" : "btn_evolution");
  const bool koth = _kothEnabled();
  b(kKothTab)->SetupKey("btn_vodudaz");
  b(kKothTab)->setVisible(koth);
  b(kKothTab)->setMouseEnabled(koth);
  text("tTitle")->setMouseEnabled(false);
  text("tEvoStage")->setMouseEnabled(false);
  // Cleared before a new one is added, so repeated calls to Setup leave a single timer running.
  timers_.clear();
  std::weak_ptr<CHAMPIONCAGEPOPUP> weak = std::static_pointer_cast<CHAMPIONCAGEPOPUP>(shared_from_this());
  timer_ = timers_.every(kTimerMs, [weak] {
    if (auto w = weak.lock()) w->update();
  });
  timerRunning_ = true;
  Switch(tab);
}

// Names the art lacks are skipped. Mouse input is changed for Button parts alone, so tEvoStage,
// which Setup makes deaf to the mouse, stays so when its group is shown.
void CHAMPIONCAGEPOPUP::showGroup(const std::vector<std::string>& names, bool on) const {
  for (const std::string& name : names) {
    const DisplayObjectPtr part = findChild<DisplayObject>(name);
    if (!part) continue;
    part->setVisible(on);
    if (auto clip = std::dynamic_pointer_cast<Button>(part)) clip->setMouseEnabled(on);
  }
}

// Also used to redraw the tab already open, as HealClick and Tick do, so it must give the same
// result when repeated.
void CHAMPIONCAGEPOPUP::Switch(int tab) {
  // Set before any filling, because UpdateStats chooses its branch by the page.
  _page() = tab;
  UpdateVars();
  // Actions of the tab being left are dropped here; the fill method then assigns the ones that
  // apply. A button nobody assigns does nothing.
  wired_ = {Click::None, Click::None, Click::None};
  showGroup(kChampionGroup, tab == kChampionTab);
  showGroup(kEvolutionGroup, tab == kEvolutionTab);
  showGroup(kothGroup(), tab == kKothTab);
  showGroup(kDailyFeedGroup, false);
  // Resets the marker widths of three sets of bars, for example bDamage, bDamage2 and p3_bDamage,
  // so that widths from an earlier display do not linger.
  for (const char* prefix : {"", "p3_"})
    for (const char* suffix : {"", "2"}) {
      // The art's prefixed set has no second row, so the combination of both is passed over.
      if (*prefix && *suffix) continue;
      for (const char* stat : kStatNames) {
        auto bar = findChild<clips::LibraryClip>(std::string(prefix) + "b" + stat + suffix);
        if (!bar) continue;
        for (const char* marker : {"mcBuff1", "mcBuff2", "mcBuff3"}) setWidthOf(bar->findChild<DisplayObject>(marker), 0);
      }
    }
  // The first two fill methods use the guardian without testing it, so this check protects them.
  // The third tab is filled regardless.
  if (guardian()) {
    if (tab == kChampionTab) fillChampionTab();
    if (tab == kEvolutionTab) fillEvolutionTab();
  }
  if (tab == kKothTab) fillKothTab();
  for (int t = 0; t < 3; ++t) b(t)->Highlight(t == tab);
  // Frames count from 1 and tabs from 0, so tab 2 shows frame 3.
  child<clips::LibraryClip>("window")->gotoAndStop(tab + 1);
  // Leaving the third tab takes its listeners and tooltips away. This also runs during the first
  // Switch, before prepareKoth, so the removals must cope with nothing being there.
  if (tab != kKothTab) {
    removeKothListeners();
    removeKothTooltip();
    removeKothAbilityTooltip();
  }
}

// The comparison is strict: with a feed time of 1000 the champion is hungry from 1001, not at
// 1000. No guardian counts as not hungry.
bool CHAMPIONCAGEPOPUP::hungry() const {
  const ChampionBase* g = guardian();
  return g && g->_feedTime.Get() < GLOBAL::Timestamp();
}

// Buttons are matched by identity, and whatever is neither heal nor evolve falls into the Radud
// slot.
void CHAMPIONCAGEPOPUP::wire(const std::shared_ptr<Button>& button, Click action) {
  if (button == bHeal()) wired_[0] = action;
  else if (button == bEvolve()) wired_[1] = action;
  else wired_[2] = action;
}

void CHAMPIONCAGEPOPUP::onClick(Click which) {
  switch (which) {
    case Click::Heal: HealClick(); break;
    case Click::Feed: FeedClick(); break;
    case Click::CantFeed: CantFeedClick(); break;
    case Click::Instant: InstantClick(); break;
    case Click::Evolve: EvolveClick(); break;
    case Click::CantInstant: CantInstantClick(); break;
    case Click::None: break;
  }
}

// --- tab 0 ---

void CHAMPIONCAGEPOPUP::fillChampionTab() {
  // Type 2 at level 3 asks for "monsters/G2_L3-250.png".
  loadInto(child<clips::ImageSlot>("mcImage"),
           "monsters/G" + std::to_string(type_) + "_L" + std::to_string(level_) + "-250.png");
  UpdateStats();
  const ChampionBase* g = guardian();
  bHeal()->SetupKey("btn_healchampion");
  // At full health the button is both disabled and left without an action.
  const bool full = g->health() >= g->maxHealth();
  bHeal()->Enabled(!full);
  wire(bHeal(), full ? Click::None : Click::Heal);
}

// Redraws the numbers and bars without changing tabs, after re-reading the champion. On the third
// tab the work goes to refreshKoth and the guardian is not needed.
void CHAMPIONCAGEPOPUP::UpdateStats() {
  UpdateVars();
  if (_page() == kKothTab) {
    refreshKoth();
    return;
  }
  const ChampionBase* g = guardian();
  if (!g) return;
  text("tEvoStage")->setHtmlText(boldMarkup(KEYS::Get("gcage_evo")) + " Stage " + std::to_string(level_));
  showLabels(*this);
  showLabels(*this, "", "2");
  const GuardianTable::Entry* row = CHAMPIONCAGE::_guardians().find(id_);
  std::string desc = row ? KEYS::Get(row->description) : std::string();
  const int power = static_cast<int>(g->_powerLevel.Get());
  // The description grows with the power level: level 2 adds the ability heading and its text,
  // level 3 a further line. The third text depends on the second being present.
  if (row && row->powerLevel2Desc && power > 1) {
    desc += "<br>" + boldMarkup(KEYS::Get("mon_specialability")) + "<br>* " + KEYS::Get(*row->powerLevel2Desc);
    if (power > 2 && row->powerLevel3Desc) desc += "* " + KEYS::Get(*row->powerLevel3Desc);
  }
  text("tEvoDesc")->setHtmlText(desc);
  const Stats stats = statsAt(id_, level_, foodBonus_);
  showStats(*this, bars_, stats);
  text("tHP")->setHtmlText(value::numberToText(std::floor(g->health())) + " / " +
                           value::numberToText(std::floor(g->maxHealth())));
  const double most = g->maxHealth();
  // The width is a percentage: 250 of 1000 health gives 25. Health counts as at least 1, so the
  // bar does not vanish at zero, and a maximum of 0 gives width 0 instead of a division by zero.
  bars_.set(path<DisplayObject>("barHP.mcBar"), "barHP", most > 0 ? 100 / most * std::max(1.0, g->health()) : 0);
  setFeedTimerBar(hungry());
  // At the top level the same stats also fill the second set of fields, and its bars show the food
  // bonus.
  if (level_ >= _maxLevel) {
    for (std::size_t i = 0; i < stats.size(); ++i)
      text(std::string("t") + kStatNames[i] + "2")->setHtmlText(statText(static_cast<Stat>(i), stats[i]));
    // Each bonus step adds 25 to the width: bonus 0 gives 25.5, bonus 2 gives 75.5.
    const double to = 25.5 + 25 * foodBonus_;
    // For bonus properties the second argument is the bonus step, not the champion's level. If the
    // next step has no buff, the buff bar goes to 0.
    const bool buffGrows = CHAMPIONCAGE::GetGuardianProperty(id_, foodBonus_ + 1, "bonusBuffs").number() != 0;
    for (std::size_t i = 0; i < stats.size(); ++i)
      bars_.glide(child<clips::LibraryClip>(std::string("b") + kStatNames[i] + "2"),
                  i == kBuff && !buffGrows ? 0 : to, kGlideStagger * static_cast<double>(i));
    fillDailyFeedTable();
  }
}

// Shows the part of the feeding interval still left: 900 of 3600 gives 25. It is empty when
// hungry, without a guardian or with an interval of 0.
void CHAMPIONCAGEPOPUP::setFeedTimerBar(bool isHungry) {
  const ChampionBase* g = guardian();
  const double interval = CHAMPIONCAGE::GetGuardianProperty(id_, level_, "feedTime").number();
  double width = 0;
  if (g && !isHungry && interval > 0)
    width = 100 * static_cast<double>(g->_feedTime.Get() - GLOBAL::Timestamp()) / interval;
  bars_.set(path<DisplayObject>("bFeedTimer.mcBar"), "bFeedTimer", width);
}

void CHAMPIONCAGEPOPUP::fillDailyFeedTable() {
  // Both lists run in the order of the Stat values, because k is compared with kSpeed and kBuff
  // below. The last names differ: the table says "bonusBuffs", the art "bonusBuff".
  static constexpr std::array<const char*, 4> kBonusKeys = {"bonusDamage", "bonusHealth", "bonusSpeed", "bonusBuffs"};
  static constexpr std::array<const char*, 4> kFields = {"bonusDamage", "bonusHealth", "bonusSpeed", "bonusBuff"};
  for (int n = 1; n <= kTopBonus; ++n) {
    auto row = child<clips::LibraryClip>("day" + std::to_string(n));
    row->child<TextField>("tDay")->setHtmlText(KEYS::Get("gcage_day") + " " + std::to_string(n));
    // With a bonus of 1, day 1 is earned, day 2 is next and day 3 is neither.
    const bool earned = n <= foodBonus_, next = n == foodBonus_ + 1;
    for (std::size_t k = 0; k < kFields.size(); ++k) {
      const double entry = CHAMPIONCAGE::GetGuardianProperty(id_, n, kBonusKeys[k]).number();
      // Table entries are running totals, so each row shows the gain over the day before: 10 then
      // 25 shows +15. Day 1 has nothing before it and shows its whole entry.
      const double before = n > 1 ? CHAMPIONCAGE::GetGuardianProperty(id_, n - 1, kBonusKeys[k]).number() : 0;
      const double rise = entry - before;
      std::string shown;
      // Earned days and zero entries keep an empty text, which also clears what the field held.
      if (entry != 0 && !earned) {
        // Differences of table numbers: shown without the last bits of their binary error.
        if (k == kSpeed) shown = "+" + value::numberToText(std::round(rise * 100) / 100);
        else if (k == kBuff) shown = "+" + value::numberToText(std::round(rise * 10000) / 100) + "%";
        else shown = "+" + GLOBAL::FormatNumber(rise);
        if (next) shown = boldMarkup(shown);
      }
      row->child<TextField>(kFields[k])->setHtmlText(shown);
    }
    // Days further off than the next are dimmed. The divider fades the other way: gone once
    // earned, 0.8 for the next day, full for later ones.
    row->setAlpha(earned || next ? 1 : 0.5);
    row->child<DisplayObject>("mcDivider")->setAlpha(earned ? 0 : next ? 0.8 : 1);
  }
}

// --- tab 1 ---

void CHAMPIONCAGEPOPUP::UpdateDNA() {
  auto current = child<clips::LibraryClip>("mcCurrGuardian");
  // Loading adds a child each time and this method runs on every fill of the tab, so the pictures
  // are requested only while the clip is empty.
  if (current->numChildren() == 0) {
    const std::string stem = "monsters/G" + std::to_string(type_) + "_L";
    ImageCache::loadImageAndAddChild(stem + std::to_string(level_) + "-150.png", current);
    // The next stage uses the "-150G" picture: at level 3 the name ends in "_L4-150G.png". At the
    // top level fillEvolutionTab hides this clip.
    ImageCache::loadImageAndAddChild(stem + std::to_string(level_ + 1) + "-150G.png",
                                     child<clips::LibraryClip>("mcNextGuardian"));
  }
  // 3 feeds of 12 move the mask a quarter of its travel. A level needing no feeds counts as
  // complete, which avoids dividing by zero.
  const double share = feedsNeeded_ > 0 ? static_cast<double>(feedsDone_) / static_cast<double>(feedsNeeded_) : 1;
  child<DisplayObject>("barDNA_mask")->setX(kDnaMaskStart + kDnaMaskTravel * share);
  setFeedTimerTexts(hungry());
  // Held at 0, so feeds beyond the number needed do not show as a negative remainder.
  text("tFeedsFrom")->setHtmlText(std::to_string(std::max<std::int64_t>(0, feedsNeeded_ - feedsDone_)) +
                                  KEYS::Get("gcage_feedsFromEvo"));
  showFeedList();
}

void CHAMPIONCAGEPOPUP::setFeedTimerTexts(bool isHungry) {
  const ChampionBase* g = guardian();
  if (!g) return;
  const double feedTime = static_cast<double>(g->_feedTime.Get());
  const double now = static_cast<double>(GLOBAL::Timestamp());
  text("tNextFeedTitle")->setHtmlText(boldMarkup(KEYS::Get(isHungry ? "gcage_hungry" : "gcage_nextFeedIn")));
  // Before the feed time this counts down to it; afterwards it counts down to STARVETIMER past it.
  // With a feed time of 1000 and now 1200, STARVETIMER less 200 remains.
  text("tNextFeed")->setHtmlText(GLOBAL::ToTime(isHungry ? feedTime + CHAMPIONCAGE::STARVETIMER - now : feedTime - now));
}

void CHAMPIONCAGEPOPUP::showFeedList() {
  const std::array<std::shared_ptr<clips::LibraryClip>, kFeedListMax> icons = {child<clips::LibraryClip>("mcFeed1"),
                                                                               child<clips::LibraryClip>("mcFeed2")};
  // Both are hidden first, since the new list may name fewer creatures than the last one.
  for (const auto& icon : icons) icon->setVisible(false);
  // The top level uses the feed list of the level below it: were _maxLevel 6, level 6 would read
  // level 5.
  const Json& feeds = CHAMPIONCAGE::GetGuardianProperty(id_, std::min(level_, _maxLevel - 1), "feeds").json();
  if (!feeds.is_object()) return;
  std::size_t n = 0;
  for (const auto& [creature, count] : feeds.items()) {
    if (n >= icons.size()) break;
    const auto& icon = icons[n++];
    const int wanted = value::toInt32(value::toNumber(count));
    const std::string line = std::to_string(wanted) + " " + KEYS::Get(CREATURELOCKER::getShortCreatureName(creature));
    // Red marks a shortage of healthy housed creatures: 4 where 5 are wanted is red, 5 is black.
    icon->child<TextField>("tName")->setHtmlText(
        boldMarkup(inColour(healthyHoused(creature) < wanted ? kRed : kBlack, line)));
    auto picture = icon->child<clips::ImageSlot>("mcImage");
    loadInto(picture, "monsters/" + creature + "-small.png");
    picture->setWidth(kFeedIconWidth);
    picture->setHeight(kFeedIconHeight);
    icon->setVisible(true);
  }
}

// Hunger and the top level together decide the description, the price and what the two buttons do.
// The wired actions and the text must change together, or a click would do something other than
// what is shown.
void CHAMPIONCAGEPOPUP::fillEvolutionTab() {
  UpdateDNA();
  UpdateStats();
  const bool isHungry = hungry();
  const bool top = level_ >= _maxLevel;
  std::string description;
  // Starting values for a hungry champion; the branches below change the Radud action to Evolve
  // below the top level, or to CantInstant at the top with the full bonus.
  Click radud = Click::Instant, feed = isHungry ? Click::Feed : Click::CantFeed;
  if (!top) {
    description = isHungry ? "gcage_instantFeed" : "gcage_instantEvolve";
    radudPrice_ = isHungry ? whole(id_, level_, "feedRadud") : CHAMPIONCAGE::EvolvePrice();
    if (!isHungry) radud = Click::Evolve;
  } else {
    description = isHungry ? "gcage_instantBuff" : "gcage_instantBuffAdd";
    // Priced by the next bonus step and doubled when the champion is not hungry: 20 becomes 40.
    radudPrice_ = whole(id_, foodBonus_ + 1, "bonusFeedRadud") * (isHungry ? 1 : 2);
    if (!isHungry && foodBonus_ >= kTopBonus) radud = Click::CantInstant;
  }
  path<TextField>("mcInstant.tDescription")->setHtmlText(boldMarkup(KEYS::Get(description)));
  radudButton()->Setup(KEYS::Get("btn_useradud", Json{{"v1", radudPrice_}}));
  radudButton()->Enabled(radud != Click::CantInstant);
  radudButton()->Highlight(false);
  wire(radudButton(), radud);
  bEvolve()->SetupKey("btn_feednow");
  // The button is disabled when not hungry, while its wired action remains CantFeed, whose handler
  // only shows a message.
  bEvolve()->Enabled(feed == Click::Feed);
  bEvolve()->Highlight(false);
  wire(bEvolve(), feed);
  // Shows the daily feed table that Switch hid, and hides the progress towards a next stage.
  if (top) {
    showGroup(kDailyFeedGroup, true);
    text("tBuffDesc")->setHtmlText(KEYS::Get("gcage_feedBuffDesc"));
    showGroup({"tFeedsFrom", "mcNextGuardian", "barDNA", "barDNA_bg", "arrow"}, false);
  }
  const double block = top ? kTimerBlockWidthTop : kTimerBlockWidth;
  for (const char* part : {"tNextFeedTitle", "tNextFeed", "bFeedTimer"}) setWidthOf(child<DisplayObject>(part), block);
}

// --- actions ---

void CHAMPIONCAGEPOPUP::FeedClick(Event*) {
  // The cast yields null when there is no cage building; then nothing is fed and the window still
  // closes.
  if (auto* cage = dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get())) cage->FeedGuardian(id_, level_, false);
  CHAMPIONCAGE::Hide();
}

void CHAMPIONCAGEPOPUP::InstantClick(Event*) {
  // A Radud step waits while another purchase is on its way to the server.
  if (BASE::purchasePending()) return;
  // Hunger is read again at the click, since it may have changed after the tab was drawn.
  if (auto* cage = dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get()))
    cage->FeedGuardian(id_, level_, true, !hungry());
  CHAMPIONCAGE::Hide();
}

void CHAMPIONCAGEPOPUP::EvolveClick(Event*) {
  // Refused (short of Radud it shows its popup), the window stays open.
  if (CHAMPIONCAGE::EvolveGuardian()) CHAMPIONCAGE::Hide();
}

void CHAMPIONCAGEPOPUP::CantFeedClick(Event*) {
  // Two reasons share this handler: the bonus is full only at the top level with 3 steps, and
  // otherwise the champion is simply not hungry.
  const bool full = level_ >= _maxLevel && foodBonus_ >= kTopBonus;
  GLOBAL::Message(KEYS::Get(full ? "gcage_msgFullBuff" : "gcage_msgNotHungry"));
}

void CHAMPIONCAGEPOPUP::CantInstantClick(Event*) { GLOBAL::Message(KEYS::Get("gcage_msgFullBuff")); }

void CHAMPIONCAGEPOPUP::HealClick(Event*) {
  // Health is checked again because it may have risen since the button was drawn. Switch then
  // redraws the tab and its heal button.
  const ChampionBase* g = guardian();
  if (g && g->health() < g->maxHealth()) CHAMPIONCAGE::HealGuardian();
  Switch(kChampionTab);
}

// --- clocks ---

void CHAMPIONCAGEPOPUP::Tick() {
  // Refreshes the time-dependent parts for the guardian; without one there is nothing to do.
  const ChampionBase* g = guardian();
  if (!g) return;
  if (hungry()) {
    // A full refill, because becoming hungry changes the buttons, price and description, not just
    // the countdown.
    if (_page() == kEvolutionTab) Switch(kEvolutionTab);
    setFeedTimerTexts(true);
    setFeedTimerBar(true);
  } else {
    setFeedTimerTexts(false);
  }
  UpdateStats();
  // Healing can finish while the window is open, so the button is switched off here;
  // fillChampionTab decides when it is available.
  if (g->health() >= g->maxHealth()) {
    bHeal()->Enabled(false);
    wire(bHeal(), Click::None);
  }
}

// Called by the timer from Setup. It redraws the third tab alone; the guardian's tabs are
// refreshed by Tick.
void CHAMPIONCAGEPOPUP::update() {
  if (_page() == kKothTab) UpdateStats();
}

// Stops timers and bar movement and removes the third tab's listeners and tooltips. Setup must run
// again to restart the timer.
void CHAMPIONCAGEPOPUP::closed() {
  timers_.clear();
  timerRunning_ = false;
  bars_.clear();
  removeKothListeners();
  removeKothTooltip();
  removeKothAbilityTooltip();
}

void CHAMPIONCAGEPOPUP::Hide() { CHAMPIONCAGE::Hide(); }

void CHAMPIONCAGEPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void CHAMPIONCAGEPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
