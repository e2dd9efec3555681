/*
 * Runs the creature locker window and the two statics that open and close it. The page number, the
 * kind last shown and the kind being unlocked live in CREATURELOCKER's shared state, so a new
 * window picks up where the last one stood. ShowB is the centre of it: it stores the kind, redraws
 * the page list, then fills in the costs, stats, buttons and portrait. A press either moves the
 * page and calls List, or changes the locker's records and calls Update, which goes through ShowB
 * again. A kind's record in the locker data decides its state: none is locked, t of 2 is unlocked,
 * anything else is under way.
 */
#include "windows/CREATURELOCKERPOPUP.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MonsterProduction.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "windows/HatcheryWindowParts.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// showCosts checks the price against this purse but takes its name from index 2 of the resource
// names, so the two have to change together.
constexpr int kUnlockPurse = 3;  // putty, sulfur in the realm
constexpr int kUnlockStat = 46;
// The stat bars in the order they start.
constexpr hatcherywindow::InfoBars kLockerBars{{{"bSpeed", "speed"},
                                                {"bHealth", "health"},
                                                {"bDamage", "damage"},
                                                {"bResource", "cResource"},
                                                {"bStorage", "cStorage"},
                                                {"bTime", "cTime"}}};

// The pointer goes straight into the shared locker data, so use it before that data is changed.
// Null covers a missing kind and also a value that is not an object, which lets callers read
// fields without a further check.
const Json* lockerEntry(const std::string& id) {
  const Json& data = CREATURELOCKER::_lockerData();
  return data.is_object() && data.contains(id) && data[id].is_object() ? &data[id] : nullptr;
}

// An absent field counts as 0, so a record without "t" is drawn as under way and not as unlocked.
std::int64_t lockerField(const Json& entry, const char* name) {
  return entry.contains(name) ? value::toInt64(entry[name]) : 0;
}

// Without a locker the level is 0, which fails every requirement of 1 or more, including the one
// for opening the window.
int currentLockerLevel() {
  const BFOUNDATION* locker = GLOBAL::_bLocker();
  return locker ? static_cast<int>(locker->_lvl.Get()) : 0;
}

std::string resourceNameAt(std::size_t index) {
  const auto& names = GLOBAL::_resourceNames();
  return index < names.size() ? KEYS::Get(names[index]) : std::string();
}

// A stat as a bare number: no grouping, no trailing fraction on whole values.
std::string plainNumber(double n) {
  // The bound keeps the cast within 64 bits. A fraction goes the other way: 2.5 becomes
  // "2.500000", and cutting the trailing zeros leaves "2.5".
  if (n == std::trunc(n) && std::abs(n) < 1e15) return std::to_string(static_cast<std::int64_t>(n));
  std::string s = std::to_string(n);
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}

std::string longTimeText(double seconds) { return GLOBAL::ToTime(seconds); }

std::string lockerTint(const std::string& markup, const char* rgb) {
  return std::string("<font color=\"#") + rgb + "\">" + markup + "</font>";
}

// The kinds of the yard's realm, blocked ones included (never the raid-only kind).
std::vector<std::string> lockerRealmKinds() {
  std::vector<std::string> out;
  for (const CreatureTable::Entry* e : CREATURELOCKER::GetAppropriateCreatures()) out.push_back(e->first);
  return out;
}

}  // namespace

// Building is a second step because build hands out weak pointers through self(), and
// shared_from_this works only once a shared_ptr owns the window. Calling build from the
// constructor would fail.
std::shared_ptr<CREATURELOCKERPOPUP> CREATURELOCKERPOPUP::create() {
  auto w = std::make_shared<CREATURELOCKERPOPUP>();
  w->build();
  return w;
}

CREATURELOCKERPOPUP::CREATURELOCKERPOPUP() { setName("CREATURELOCKERPOPUP"); }
CREATURELOCKERPOPUP::~CREATURELOCKERPOPUP() = default;

std::shared_ptr<CREATURELOCKERPOPUP> CREATURELOCKERPOPUP::self() {
  return std::static_pointer_cast<CREATURELOCKERPOPUP>(shared_from_this());
}

// The path may lead into a nested clip, such as "mcButtons.bStart". Old click listeners go first
// because showButtons wires the same buttons again for each kind shown, and one press would
// otherwise run its action several times. The listener holds the window weakly, since the window
// owns the art that owns the button and a strong pointer would keep all of them alive.
void CREATURELOCKERPOPUP::wire(const char* path, void (CREATURELOCKERPOPUP::*action)()) {
  auto button = art_->path<Button>(path);
  button->removeEventListeners(events::kClick);
  std::weak_ptr<CREATURELOCKERPOPUP> weak = self();
  button->addEventListener(events::kClick, [weak, action](Event&) {
    if (auto w = weak.lock()) ((*w).*action)();
  });
}

// The order matters here: ShowB draws the list and the details at once, so the art, _mcList and
// the page number must all be set before it is called.
void CREATURELOCKERPOPUP::build() {
  art_ = uiLibrary().build(kArt);
  addChild(art_);
  art_->child<Button>("bPrevious")->SetupKey("btn_previous");
  art_->child<Button>("bNext")->SetupKey("btn_next");
  wire("bPrevious", &CREATURELOCKERPOPUP::PagePrevious);
  wire("bNext", &CREATURELOCKERPOPUP::PageNext);
  wire("bInstant", &CREATURELOCKERPOPUP::InstantUnlock);
  _mcList = art_->child<Sprite>("mcList");
  // The kind being unlocked comes first, else the kind shown last; each opens on its page.
  const std::string& unlocking = CREATURELOCKER::_unlocking();
  // This is a copy because ShowB writes to the shared popup kind that the name may come from.
  const std::string shown = !unlocking.empty() ? unlocking : CREATURELOCKER::_popupCreatureID();
  // With neither an unlock running nor a kind remembered, the realm's first kind decides the page,
  // the same fallback ShowB uses for an empty name.
  const CreatureRow* row = CREATURELOCKER::_creatures().find(shown.empty() ? CREATURELOCKER::getFirstCreatureID() : shown);
  // A kind whose page lies outside 1 to 4 leaves the page as it was, since the page buttons could
  // not reach it.
  if (row && row->page >= _minPages && row->page <= _maxPages) CREATURELOCKER::_page() = row->page;
  ShowB(shown);
  art_->child<TextField>("title_txt")->setHtmlText(production::buildingName(GLOBAL::_bLocker(), 8));
  art_->child<TextField>("prod_label_txt")->setHtmlText(KEYS::Get("cloc_prodstats_label"));
  const std::pair<const char*, const char*> labels[] = {{"speed_txt", "mon_att_speed"},   {"health_txt", "mon_att_health"},
                                                        {"damage_txt", "mon_att_damage"}, {"goo_txt", "moni_att_cost"},
                                                        {"housing_txt", "mon_att_housing"}, {"time_txt", "mon_att_time"}};
  for (const auto& [name, key] : labels) art_->child<TextField>(name)->setHtmlText(boldMarkup(KEYS::Get(key)));
}

// --- the page list ---

void CREATURELOCKERPOPUP::List() {
  // This is a reference to the shared page number, so the list always follows what PagePrevious,
  // PageNext and build last wrote there.
  int& page = CREATURELOCKER::_page();
  auto previous = art_->child<Button>("bPrevious");
  auto next = art_->child<Button>("bNext");
  previous->Enabled(page > _minPages);
  if (!previous->Enabled()) previous->Highlight(false);
  next->Enabled(page < _maxPages);
  if (!next->Enabled()) next->Highlight(false);

  std::vector<CREATURELOCKER::Rows::value_type> kinds;
  for (CreatureTable::Entry* e : CREATURELOCKER::GetAppropriateCreatures())
    if (!e->second.blocked && e->second.page == page) kinds.push_back(e);
  // Kinds with equal order keep the sequence GetAppropriateCreatures gave them, so rows do not
  // swap places between redraws.
  std::stable_sort(kinds.begin(), kinds.end(), [](auto* a, auto* b) { return a->second.order < b->second.order; });

  // The whole list sprite is replaced at each call, so a row pointer held from before a redraw no
  // longer belongs to the window. The name "list" is how the next call finds the sprite to drop.
  if (auto old = _mcList->getChildByName("list")) _mcList->removeChild(old);
  auto list = std::make_shared<Sprite>();
  list->setName("list");
  list->setPosition(10, 10);
  _mcList->addChild(list);
  rows_.clear();
  _tempCreatureList.clear();
  const std::int64_t now = GLOBAL::Timestamp();
  std::weak_ptr<CREATURELOCKERPOPUP> weak = self();
  for (CreatureTable::Entry* e : kinds) {
    const std::string id = e->first;
    clips::LibraryClipPtr item = uiLibrary().build(kRowArt);
    item->setName(id);
    // rows_ still holds only the rows before this one, so its size is the row's index: the third
    // row sits at 2 x 40 = 80.
    item->setY(kRowHeight * static_cast<double>(rows_.size()));
    const Json* entry = lockerEntry(id);
    const std::int64_t state = entry ? lockerField(*entry, "t") : 0;
    std::string status;
    auto bar = item->child<DisplayObject>("mcBar");
    auto tick = item->child<DisplayObject>("mcTick");
    // Once unlocked the tick takes the bar's place, track and all.
    item->child<DisplayObject>("gBarBack")->setVisible(state != 2);
    if (state == 2) {
      status = lockerTint(KEYS::Get("mon_unlocked"), "666666");
      tick->setVisible(true);
      bar->setVisible(false);
    } else if (entry) {
      // The end may already have passed before the record changes, so the remaining time is held
      // at 0 and does not go negative.
      const std::int64_t start = lockerField(*entry, "s"), end = lockerField(*entry, "e");
      status = longTimeText(static_cast<double>(std::max<std::int64_t>(0, end - now)));
      // An unlock that starts and ends at once shows a full bar.
      const double width = end > start ? kRowBarWidth / static_cast<double>(end - start) * static_cast<double>(now - start)
                                       : kRowBarWidth;
      // An unlock from 100 to 200 seen at 150 gives 156 / 100 x 50 = 78, a scale of 0.5. The clamp
      // keeps a clock before the start or past the end within the track.
      bar->setScaleX(std::clamp(width, 0.0, kRowBarWidth) / kRowBarWidth);
      bar->setVisible(true);
      tick->setVisible(false);
    } else {
      status = hatcherywindow::red(KEYS::Get("mon_locked"));
      bar->setScaleX(0);
      tick->setVisible(false);
    }
    item->child<TextField>("tLabel")->setHtmlText(boldMarkup(production::kindName(id)) + "<br>" + status);
    // Frame 2 marks the row of the kind being unlocked.
    item->gotoAndStop(id == CREATURELOCKER::_unlocking() ? 2 : 1);
    // The handler keeps its own copy of the id and looks the window up weakly, because both the
    // row and the loop variable are gone after the next redraw.
    item->addEventListener(events::kMouseDown, [weak, id](Event&) {
      if (auto w = weak.lock()) w->ShowB(id);
    });
    list->addChild(item);
    rows_.push_back(item);
    _tempCreatureList.push_back(id);
  }
}

void CREATURELOCKERPOPUP::PagePrevious() {
  // Both page steps stop at the ends by themselves, so a call that does not come from an enabled
  // button cannot leave the range.
  if (CREATURELOCKER::_page() > _minPages) --CREATURELOCKER::_page();
  List();
}

void CREATURELOCKERPOPUP::PageNext() {
  if (CREATURELOCKER::_page() < _maxPages) ++CREATURELOCKER::_page();
  List();
}

// --- the kind shown ---

CREATURELOCKERPOPUP::MouseHandler CREATURELOCKERPOPUP::Show(const std::string& code) {
  // Nothing is shown yet: the caller gets a handler that shows the kind when it is run, and does
  // nothing if the window is gone by then.
  std::weak_ptr<CREATURELOCKERPOPUP> weak = self();
  return [weak, code](Event*) {
    if (auto w = weak.lock()) w->ShowB(code);
  };
}

void CREATURELOCKERPOPUP::ShowB(const std::string& code) {
  // The name is copied before anything is written, because Update passes _creatureID itself and
  // the next line assigns to it.
  const std::string id = code.empty() ? CREATURELOCKER::getFirstCreatureID() : code;
  _creatureID = id;
  CREATURELOCKER::_popupCreatureID() = id;
  List();
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  art_->child<TextField>("tDescription")
      ->setHtmlText(boldMarkup(production::kindName(id)) + "<br>" + (row ? KEYS::Get(row->description) : std::string()));
  showCosts(id);
  showStats(id);
  showButtons(id);
  const std::string portrait = "monsters/" + id + "-portrait.jpg";
  // Update comes through here for the same kind, so the picture is loaded again only when its key
  // differs from the last one.
  if (portrait != portraitKey_) {
    portraitKey_ = portrait;
    auto image = art_->child<clips::ImageSlot>("mcImage");
    image->setImageKey("");
    hatcherywindow::showPicture(art_, portrait);
  }
}

// The first matching case wins. While any unlock runs, the notice about it replaces the terms of
// whichever kind is shown, even one already unlocked. Price and level appear only for a locked
// kind with no unlock running, each turned red on its own when it is not met.
void CREATURELOCKERPOPUP::showCosts(const std::string& id) {
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  std::string text;
  if (!CREATURELOCKER::_unlocking().empty()) {
    text = KEYS::Get("mon_infounlocking");
  } else if (CREATURELOCKER::isUnlocked(id)) {
    text = KEYS::Get(ashdeep ? "ash_mon_infounlocked" : "mon_infounlocked");
  } else if (row) {
    text = KEYS::Get("mon_infotounlock", Json{{"v1", longTimeText(row->time)}});
    std::string price = boldMarkup(resourceNameAt(2)) + ": " + GLOBAL::FormatNumber(row->resource) + "<br>";
    if (BASE::_resources().get(kUnlockPurse) < row->resource) price = hatcherywindow::red(price);
    std::string level =
        KEYS::Get(ashdeep ? "mon_strongboxlevelrequired" : "mon_infolockerlevelrequired", Json{{"v1", row->level}});
    if (currentLockerLevel() < row->level) level = hatcherywindow::red(level);
    text += price + level;
  }
  art_->child<TextField>("tCosts")->setHtmlText(text);
}

// easeBars starts the bar glides and returns the figures in the order of kLockerBars, so the
// indexes below depend on that table's order. The realm's kinds are passed along with the kind
// shown.
void CREATURELOCKERPOPUP::showStats(const std::string& id) {
  const std::array<double, 6> v = hatcherywindow::easeBars(*art_, id, kLockerBars, lockerRealmKinds(), tweens_, barTargets_);
  // v: speed, health, damage, cost, housing, time.
  art_->child<TextField>("tSpeed")->setHtmlText(KEYS::Get("mon_statsspeed", Json{{"v1", v[0]}}));
  art_->child<TextField>("tHealth")->setHtmlText(plainNumber(v[1]));
  // Negative damage stands for healing: -40 reads as "40" followed by the heal word in brackets.
  art_->child<TextField>("tDamage")
      ->setHtmlText(v[2] > 0 ? plainNumber(v[2])
                             : plainNumber(std::abs(v[2])) + " (" + KEYS::Get("str_heal") + ")");
  art_->child<TextField>("tResource")->setHtmlText(plainNumber(v[3]) + " " + resourceNameAt(3));
  art_->child<TextField>("tStorage")->setHtmlText(KEYS::Get("mon_statsstorage", Json{{"v1", v[4]}}));
  art_->child<TextField>("tTime")->setHtmlText(GLOBAL::ToTime(v[5], true));
}

// The button clip has two layouts, frame 1 with bStart and frame 2 with bStop and bSpeedup, so the
// frame must be turned before its buttons are looked up. The unlocked case is tested before the
// record because an unlocked kind can have a record too: InstantUnlock writes one. The instant
// button starts hidden and comes back only for a kind without a record.
void CREATURELOCKERPOPUP::showButtons(const std::string& id) {
  auto buttons = art_->child<clips::LibraryClip>("mcButtons");
  auto instant = art_->child<Button>("bInstant");
  const Json* entry = lockerEntry(id);
  instant->setVisible(false);
  if (CREATURELOCKER::isUnlocked(id)) {
    buttons->gotoAndStop(1);
    auto start = buttons->child<Button>("bStart");
    start->SetupKey("mon_unlocked");
    start->Enabled(false);
    start->Highlight(false);
    wire("mcButtons.bStart", &CREATURELOCKERPOPUP::Start);
  } else if (entry) {
    buttons->gotoAndStop(2);
    buttons->child<Button>("bStop")->SetupKey("btn_cancel");
    auto speedup = buttons->child<Button>("bSpeedup");
    speedup->SetupKey("btn_speedup");
    speedup->Highlight(true);
    wire("mcButtons.bStop", &CREATURELOCKERPOPUP::Stop);
    wire("mcButtons.bSpeedup", &CREATURELOCKERPOPUP::Speedup);
  } else {
    buttons->gotoAndStop(1);
    auto start = buttons->child<Button>("bStart");
    start->SetupKey("btn_startunlocking");
    start->Enabled(true);
    start->Highlight(true);
    wire("mcButtons.bStart", &CREATURELOCKERPOPUP::Start);
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    const double time = row ? std::trunc(static_cast<double>(row->time)) : 0;
    const double price = row ? std::trunc(static_cast<double>(row->resource)) : 0;
    // The price is the cost of skipping the whole unlock time plus the cost of buying the
    // resources. It is stored because InstantUnlock charges this stored figure, the one on the
    // button, and does not work it out again.
    _instantUnlockCost = STORE::GetTimeCost(time) + GLOBAL::getRadudCostFromResourceAmt(price);
    instant->SetupKey("btn_unlockinstantly");
    instant->Setup(KEYS::Get("btn_unlockinstantly", Json{{"v1", _instantUnlockCost}}));
    instant->setVisible(true);
    instant->Enabled(true);
    instant->Highlight(true);
  }
}

// --- the actions ---

void CREATURELOCKERPOPUP::Start() {
  // The window is redrawn only if the locker accepted the start; a refusal leaves it as it was.
  if (!CREATURELOCKER::isUnlocked(_creatureID) && CREATURELOCKER::Start(_creatureID)) Update();
}

void CREATURELOCKERPOPUP::Stop() {
  // The cancel concerns the kind being unlocked, whatever kind is shown, and the question names
  // it. Nothing is cancelled until the player confirms.
  const std::string unlocking = CREATURELOCKER::_unlocking();
  if (unlocking.empty()) return;
  GLOBAL::Message(KEYS::Get("mon_confirmcancel", Json{{"v1", production::kindName(unlocking)}}), KEYS::Get("btn_yes"),
                  [](const Json&) { CREATURELOCKER::Cancel(); });
}

void CREATURELOCKERPOPUP::Speedup() { STORE::SpeedUp("SP4"); }

// The kind's number is its id without the prefix, one character long or two in the realm: "C12"
// gives "quests/monster12.v2.png". The min keeps substr from throwing on an id shorter than the
// prefix. A picture named in the kind's own row replaces the built one.
std::string CREATURELOCKERPOPUP::feedPicture(const std::string& code) {
  std::string picture = BASE::isAshdeepMainYardOrOutpost() ? "quests/monsterashdeep" + code.substr(std::min<std::size_t>(2, code.size())) + ".png"
                                                           : "quests/monster" + code.substr(std::min<std::size_t>(1, code.size())) + ".v2.png";
  if (const CreatureRow* row = CREATURELOCKER::_creatures().find(code); row && !row->stream[2].empty())
    picture = row->stream[2];
  return picture;
}

void CREATURELOCKERPOPUP::InstantUnlock() {
  const std::string id = _creatureID;
  const std::int64_t price = _instantUnlockCost;
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  // Only a kind without a record is offered; a purchase still on its way blocks every Radud road.
  if (!row || lockerEntry(id) || BASE::purchasePending()) return;
  // Too few Raduds opens the offer to get more, and too low a locker explains the level needed.
  // Both leave before any record is touched.
  if (BASE::_credits().Get() < price) {
    POPUPS::DisplayGetRadud();
    return;
  }
  if (currentLockerLevel() < row->level) {
    GLOBAL::Message(KEYS::Get("mon_upgradelocker",
                              Json{{"v1", production::buildingName(GLOBAL::_bLocker(), 8)}, {"v2", row->level}}));
    return;
  }
  // From here on the unlock is carried out: the record is written first so that the quest check
  // and the redraw below already see the kind as unlocked.
  CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}};
  // The academy record starts over with default values for the new kind.
  if (const auto& player = GLOBAL::player()) player->m_upgrades[id] = AcademyRecord{};
  production::stat(kUnlockStat, id);
  // The announcement appears only in build mode. Its feed button is added only when the kind's row
  // names a feed title.
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) {
    std::vector<YardWindow::Button> buttons;
    if (!row->stream[0].empty())
      buttons.push_back(production::feedButton(Json::array({"unlock-end", KEYS::Get(row->stream[0]),
                                                            row->stream[1].empty() ? "" : KEYS::Get(row->stream[1]),
                                                            feedPicture(id), 0})));
    production::pushMonsterPopup(
        KEYS::Get("pop_unlock_complete",
                  Json{{"v1", production::kindName(id)}, {"v2", production::buildingName(GLOBAL::_bHatchery(), 13)}}),
        id + "-150.png", std::move(buttons));
  }
  CREATURELOCKER::_unlocking().clear();
  QUESTS::Check();
  BASE::Purchase("IUN", price, "creaturelocker");
  Update();
}

// ShowB redraws everything about the current kind, so the costs and buttons follow a changed
// record.
void CREATURELOCKERPOPUP::Update() {
  ShowB(_creatureID);
  Tick();
}

// Only the list moves with time, through its bars and remaining times; the details wait for Update
// or ShowB.
void CREATURELOCKERPOPUP::Tick() { List(); }

void CREATURELOCKERPOPUP::Hide() { CREATURELOCKER::Hide(); }

void CREATURELOCKERPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void CREATURELOCKERPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

// --- the statics that open and close it ---

void CREATURELOCKER::Show() {
  // A missing locker has level 0 and ends here too, with a message in place of a window.
  if (currentLockerLevel() < 1) {
    GLOBAL::Message(KEYS::Get("msg_nomonsterlocker"));
    return;
  }
  State& s = state();
  // A second call while the window is open does nothing, so there is one window at a time.
  if (s.open) return;
  s.open = true;
  s.window = CREATURELOCKERPOPUP::create();
  hatcherywindow::openWindow(s.window);
  s.window->Center();
  s.window->ScaleUp();
}

// Calling this with nothing open is harmless. The window is closed before the shared pointer to it
// is dropped.
void CREATURELOCKER::Hide() {
  State& s = state();
  if (!s.open) return;
  s.open = false;
  hatcherywindow::closeWindow(s.window);
  s.window = nullptr;
}

}  // namespace qf
