/*
 * Runs the window in which the monster lab researches powerups, one kind of monster and one level
 * at a time. Opening it builds the fixed parts, then Setup rebuilds the list of kinds and hands
 * the chosen kind to Update. Update works out the level on offer, asks the lab whether it may be
 * researched, and showState turns the answer into one of five states that decide texts, visible
 * parts and button actions. The chosen kind, offered level and instant price live in shared
 * statics, which the button handlers read back, so Update has to run before a handler does. Tick
 * refreshes the running countdown and brings up the list's scroll bar.
 */
#include "windows/MONSTERLABPOPUP.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MonsterProduction.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "windows/MonsterWindowText.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Slot of the base's resources that the putty cost is compared with.
constexpr int kPowerupPurse = 3;
// Frame numbers of the cost boxes. The putty and goo numbers also serve as 1-based positions in
// the resource name list, so a change moves both the picture and the title.
constexpr int kLabPuttyBox = 3, kLabGooBox = 4, kLabTimeBox = 6;
constexpr int kLabOfferedFrame = 3;  // the level bar's part up to the level on offer

// How a kind's effect value reads; the label follows as the table words it.
enum class EffectForm { Value, TimesSpeed, DamageTimes, Percent, ValueJoined, LevelNumber };

// Kinds not listed here read as the plain value, a space and the label.
EffectForm effectForm(const std::string& id) {
  if (id == "C7") return EffectForm::TimesSpeed;
  if (id == "C8" || id == "C11" || id == "C13") return EffectForm::DamageTimes;
  if (id == "C5") return EffectForm::Percent;
  if (id == "C9") return EffectForm::ValueJoined;
  if (id == "C14") return EffectForm::LevelNumber;
  return EffectForm::Value;
}

// Points into the shared table itself; null for a kind without a powerup row, which callers have
// to test.
const MONSTERLAB::PowerupRow* powerupOf(const std::string& id) {
  auto it = MONSTERLAB::_powerupProps().find(id);
  return it == MONSTERLAB::_powerupProps().end() ? nullptr : &it->second;
}

// Null both when there is no player yet and when the player has no academy record for the kind.
const AcademyRecord* labAcademyRecord(const std::string& id) {
  const auto& player = GLOBAL::player();
  if (!player) return nullptr;
  auto it = player->m_upgrades.find(id);
  return it == player->m_upgrades.end() ? nullptr : &it->second;
}

// Highest powerup level reached. A missing record, an unset value and a negative one all count as
// 0, so the caller can add 1 to get the level on offer.
int labPowerupLevel(const std::string& id) {
  const AcademyRecord* r = labAcademyRecord(id);
  return r ? std::max(0, r->powerup.value_or(0)) : 0;
}

std::string researchName(const std::string& id) {
  const MONSTERLAB::PowerupRow* row = powerupOf(id);
  return row ? KEYS::Get(row->name) : std::string();
}

// Puts the picture into the holder's image when it arrives and hides its loading sign.
void askLabPicture(const clips::LibraryClipPtr& holder, const std::string& key) {
  // The key is stored on the slot before the request goes out, because the callback compares
  // against it to tell whether its picture is still wanted.
  auto slot = holder->child<clips::ImageSlot>("mcImage");
  slot->setImageKey(key);
  // The former kind's picture is taken away at once, so it doesn't stand beside the new kind's
  // texts while loading.
  slot->setPicture(nullptr);
  holder->child<DisplayObject>("loading")->setVisible(true);
  // The callback may outlive the window, so it holds the clip weakly and does nothing once the
  // clip is gone.
  std::weak_ptr<clips::LibraryClip> weak = holder;
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([weak, key](const std::string&, const Picture& picture) {
                                     auto h = weak.lock();
                                     if (!h || !picture) return;
                                     auto s = h->child<clips::ImageSlot>("mcImage");
                                     // Another kind may have been chosen while this picture was
                                     // loading; a late arrival must not replace the newer one.
                                     if (s->imageKey() != key) return;
                                     s->setPicture(picture, true);
                                     h->child<DisplayObject>("loading")->setVisible(false);
                                   }));
}

// The two bars of the research progress, the same width, at least 1.
double researchBarWidth(double duration, double left, bool truncated) {
  // Also keeps the division below from dividing by zero.
  if (duration <= 0) return 100;  // a research of no length is complete
  // With a duration of 300 and 200 seconds left, the truncated form gives 33 and the other 33.33.
  // At the very start both give 0, which the next line lifts to 1 so that a sliver of bar shows.
  const double w = truncated ? std::trunc(100 - 100 * left / duration) : 100 * (duration - left) / duration;
  return std::max(1.0, w);
}

// Ties the window's art to its class before create asks the library for it. The bound test lets
// this run on every creation while binding just once.
clips::ClipLibrary& labLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(MONSTERLABPOPUP::kArt)) lib.bind<MONSTERLABPOPUP>(MONSTERLABPOPUP::kArt);
  return lib;
}

}  // namespace

// Text of what a powerup does at a level, counted from 1. An unknown kind or a level outside 1 to
// kMaxLevel gives an empty string, and that test also guards the array index below.
std::string MONSTERLABPOPUP::EffectText(const std::string& id, int level) {
  const MONSTERLAB::PowerupRow* row = powerupOf(id);
  if (!row || level < 1 || level > kMaxLevel) return "";
  const double effect = row->effect[static_cast<std::size_t>(level - 1)];
  const std::string& label = row->ability;
  switch (effectForm(id)) {
    case EffectForm::TimesSpeed: return monsterwindow::numberText(effect) + "x speed " + label;
    case EffectForm::DamageTimes: {
      // The damage at academy level L, not at the kind's own level.
      const CreatureRow* kind = CREATURELOCKER::_creatures().find(id);
      // A kind missing from the creature table counts as damage 0, so the text reads 0 rather than
      // failing.
      const double damage = kind ? kind->stat("damage", level) : 0;
      return monsterwindow::numberText(damage * effect) + " " + label;
    }
    // The table holds a fraction: 0.25 reads as 25%.
    case EffectForm::Percent: return monsterwindow::numberText(effect * 100) + "% " + label;
    case EffectForm::ValueJoined: return monsterwindow::numberText(effect) + label;
    // Here the level itself is shown and the table's effect value is left out.
    case EffectForm::LevelNumber: return std::to_string(level) + " " + label;
    case EffectForm::Value: break;
  }
  return monsterwindow::numberText(effect) + " " + label;
}

std::shared_ptr<MONSTERLABPOPUP> MONSTERLABPOPUP::create() {
  auto window = labLibrary().create<MONSTERLABPOPUP>(kArt);
  // Kept apart from construction because build calls shared_from_this, which needs a shared
  // pointer already owning the window.
  window->build();
  return window;
}

std::shared_ptr<Button> MONSTERLABPOPUP::instantButton() const { return path<Button>("mcInstant.bAction"); }
std::shared_ptr<Button> MONSTERLABPOPUP::startButton() const { return path<Button>("mcResources.bAction"); }
std::shared_ptr<Button> MONSTERLABPOPUP::speedUpButton() const { return child<Button>("bAction"); }

// Null when no lab is set or the building is of another type; the methods here test for that
// before using it.
MONSTERLAB* MONSTERLABPOPUP::lab() const { return dynamic_cast<MONSTERLAB*>(statics().bMonsterLab.get()); }

void MONSTERLABPOPUP::build() {
  setName("MONSTERLABPOPUP");
  child<frame>("mcFrame")->Setup(true);
  // Has to come before the first call of lab(), which reads this static.
  statics().bMonsterLab = GLOBAL::_bLab();
  scroll_ = std::make_shared<ScrollSet>();

  const std::vector<std::string>& names = GLOBAL::_resourceNames();
  // Turns a 1-based resource number into its name: 3 reads names[2]. A number past the end of the
  // list gives an empty name.
  const auto nameAt = [&names](int i) { return static_cast<std::size_t>(i) <= names.size() ? names[i - 1] : ""; };
  for (const auto& [box, frameNo] : {std::pair{"mcR3", kLabPuttyBox}, std::pair{"mcR4", kLabGooBox}}) {
    // The boxes start hidden; showState reveals them when a level is on offer.
    auto cell = path<clips::LibraryClip>(std::string("mcResources.") + box);
    cell->setVisible(false);
    cell->gotoAndStop(frameNo);
    cell->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get(nameAt(frameNo))));
    cell->child<TextField>("tValue")->setHtmlText(boldMarkup("0"));
  }
  auto time = path<clips::LibraryClip>("mcResources.mcTime");
  time->setVisible(false);
  time->gotoAndStop(kLabTimeBox);
  time->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("#r_time#")));
  child<TextField>("title_txt")->setHtmlText(boldMarkup(KEYS::Get("monsterlab_title")));
  child<TextField>("tIdle")->setHtmlText(boldMarkup(KEYS::Get("lab_selectability")));

  std::weak_ptr<MONSTERLABPOPUP> weak = std::static_pointer_cast<MONSTERLABPOPUP>(shared_from_this());
  // The click listeners are added once and look up the action member at click time. showState can
  // therefore change what a button does by assigning that member, without touching listeners, and
  // an empty member makes the click do nothing.
  const auto runs = [weak](std::function<void()> MONSTERLABPOPUP::*action) {
    return [weak, action](Event&) {
      if (auto w = weak.lock(); w && (*w).*action) ((*w).*action)();
    };
  };
  instantButton()->addEventListener(events::kClick, runs(&MONSTERLABPOPUP::instantAction_));
  startButton()->addEventListener(events::kClick, runs(&MONSTERLABPOPUP::startAction_));
  speedUpButton()->addEventListener(events::kClick, runs(&MONSTERLABPOPUP::speedUpAction_));

  MONSTERLAB* l = lab();
  // Fills in the research title and level lines, which Setup doesn't write. It also shows the
  // scroll bar, but the List call inside Setup hides it again.
  if (l && l->powering()) Tick();
  // Opens on the kind under research, if there is one, otherwise on the first kind.
  Setup(l && l->powering() ? l->_upgrading : std::string(kFirstKind));
}

// The full refresh, used on opening and after a start or instant purchase: the rows are rebuilt so
// their level badges are current. A click on a row goes to Update alone and keeps the list.
void MONSTERLABPOPUP::Setup(const std::string& id) {
  _creatureID() = id;
  List();
  Update(id);
}

void MONSTERLABPOPUP::List() {
  std::vector<std::pair<std::string, const MONSTERLAB::PowerupRow*>> records;
  for (const auto& [id, row] : MONSTERLAB::_powerupProps()) {
    const CreatureRow* kind = CREATURELOCKER::_creatures().find(id);
    // A kind is left out when either its powerup row or its creature row is blocked; having no
    // creature row at all doesn't exclude it.
    if (!row.blocked && !(kind && kind->blocked)) records.emplace_back(id, &row);
  }
  // Stable, so kinds with the same order number keep the table's sequence.
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.second->order < b.second->order; });

  auto list = child<clips::LibraryClip>("mcList");
  auto holder = list->child<Sprite>("mcContainer");
  auto mask = list->child<DisplayObject>("mcMask");
  holder->removeChildren();
  rows_.clear();
  // This map is shared beyond the window, so it is emptied along with the rows; a picture still on
  // its way then finds just the rows of the current list.
  statics().labItems.clear();
  auto container = std::make_shared<Sprite>();
  holder->addChild(container);
  container->setMask(mask);
  list->addChild(scroll_);
  // The bar stands 2 to the right of the mask: a mask at x 10 with width 200 puts it at 212.
  scroll_->setX(mask->x() + mask->width() + 2);
  scroll_->setY(mask->y());
  scroll_->AutoHideEnabled(false);
  scroll_->Init(container, mask, 0, 0, mask->height());
  scroll_->setVisible(false);  // until the next once-a-second refresh

  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string& id = records[i].first;
    clips::LibraryClipPtr row = uiLibrary().build(kItemArt);
    row->setName(id);
    row->setY(static_cast<double>(i) * kRowSpacing);
    row->child<TextField>("tLabel")->setHtmlText(boldMarkup(production::kindName(id)) + "<br>" +
                                                 KEYS::Get(records[i].second->name));
    row->addEventListener(events::kMouseDown, Show(id));
    const int level = labPowerupLevel(id);
    auto badge = row->child<clips::LibraryClip>("mcLevel");
    badge->setVisible(level > 0);
    if (level > 0) badge->child<TextField>("tLevel")->setHtmlText(std::to_string(level));
    const std::string key = "popups/" + id + "-LAB-50.jpg";
    // Must be entered before the picture is requested, since the callback captures nothing and
    // finds its row through this map by picture key.
    statics().labItems[key] = row;
    row->path<clips::ImageSlot>("mcIcon.mcImage")->setPicture(nullptr);
    ImageCache::GetImageWithCallBack(key, ImageCache::Plain([](const std::string& arrived, const Picture& picture) {
                                       // The row that asked for it, if the list still holds it.
                                       auto found = statics().labItems.find(arrived);
                                       if (found == statics().labItems.end() || !picture) return;
                                       auto r = found->second.lock();
                                       if (!r) return;
                                       r->path<clips::ImageSlot>("mcIcon.mcImage")->setPicture(picture, true);
                                       r->path<DisplayObject>("mcIcon.loading")->setVisible(false);
                                     }));
    container->addChild(row);
    rows_.push_back(row);
  }
}

// The listener holds the window weakly. The window owns its rows and a row owns its listener, so a
// strong pointer would close a circle and keep all of them alive.
std::function<void(Event&)> MONSTERLABPOPUP::Show(const std::string& id) {
  std::weak_ptr<MONSTERLABPOPUP> weak = std::static_pointer_cast<MONSTERLABPOPUP>(shared_from_this());
  return [weak, id](Event&) {
    if (auto w = weak.lock()) w->Update(id);
  };
}

// Never negative: a finish time of 1000 read at 1030 gives 0, as does having no lab.
std::int64_t MONSTERLABPOPUP::secondsLeft() const {
  const MONSTERLAB* l = lab();
  return l ? std::max<std::int64_t>(0, l->_upgradeFinishTime - GLOBAL::Timestamp()) : 0;
}

void MONSTERLABPOPUP::Update(const std::string& requested, bool) {
  MONSTERLAB* l = lab();
  // Running research wins over the request, so clicking another row meanwhile still shows the kind
  // being researched. An empty request falls back to the first kind.
  const std::string id = l && l->powering() ? l->_upgrading : requested.empty() ? std::string(kFirstKind) : requested;
  _creatureID() = id;
  const int reached = labPowerupLevel(id);
  // For a fully powered kind this is kMaxLevel + 1, which is why the effect text and both bars
  // below clamp it.
  const int level = reached + 1;
  _unlockLevel() = level;
  // Without a lab a failed check is made up, so showState never takes the kind as ready.
  const MONSTERLAB::PowerupCheck check = l ? l->CanPowerup(id, level) : MONSTERLAB::PowerupCheck{true, "Not Unlocked"};

  const MONSTERLAB::PowerupRow* row = powerupOf(id);
  const std::string name = row ? KEYS::Get(row->name) : std::string();
  // The first level has its own description; later levels use the upgrade wording.
  const std::string description = row ? KEYS::Get(level == 1 ? row->description : row->upgrade_description) : "";
  child<TextField>("tStatsTitle")->setHtmlText(boldMarkup(name) + "<br>" + description);
  child<TextField>("tStatsPBar")->setHtmlText(boldMarkup(name));
  child<TextField>("tStatsPBarLabel")->setHtmlText(EffectText(id, std::min(level, kMaxLevel)));

  auto bars = child<clips::LibraryClip>("mcPBarStats");
  const double step = 100.0 / kMaxLevel;
  // The first bar shows the levels reached, the second those plus the one on offer, less one
  // point. If kMaxLevel were 4, a level 2 on offer would give 25 and 49 percent. The floor of 1
  // keeps the first bar visible when no level is reached.
  bars->child<DisplayObject>("mcBar")->setScaleX(std::max(1.0, step * std::min(level - 1, kMaxLevel)) / 100);
  auto offered = bars->child<clips::LibraryClip>("mcBar2");
  offered->setScaleX(std::max(1.0, step * std::min(level, kMaxLevel) - 1) / 100);
  offered->gotoAndStop(kLabOfferedFrame);

  // Hidden before showState, which brings it back for the locked state alone.
  child<DisplayObject>("tStatsWarning")->setVisible(false);
  showPictures(id);
  showState(id, level, check);
}

void MONSTERLABPOPUP::showPictures(const std::string& id) {
  askLabPicture(child<clips::LibraryClip>("mcPortraitIcon"), "popups/" + id + "-LAB-150.png");
  askLabPicture(child<clips::LibraryClip>("mcStatusIcon"), "popups/" + id + "-LAB-75.jpg");
}

void MONSTERLABPOPUP::showState(const std::string& id, int level, const MONSTERLAB::PowerupCheck& check) {
  const MONSTERLAB* l = lab();
  // A lab still marked as powering but past its finish time doesn't count as working, so the state
  // then comes from the check.
  const bool working = l && l->powering() && GLOBAL::Timestamp() < l->_upgradeFinishTime;
  // The order decides: running research first, then a passed check, then the reason for refusal. A
  // putty shortage is recognised by its translated message, so the check must return exactly that
  // text. Full power is tested before the remaining refusals end up as Locked.
  state_ = working                                                    ? State::Working
           : !check.error                                             ? State::Ready
           : check.errorString == KEYS::Get("acad_err_putty")          ? State::ShortOfPutty
           : labPowerupLevel(id) >= kMaxLevel                            ? State::FullyPowered
                                                                      : State::Locked;
  std::weak_ptr<MONSTERLABPOPUP> weak = std::static_pointer_cast<MONSTERLABPOPUP>(shared_from_this());
  const auto action = [weak](void (MONSTERLABPOPUP::*handler)(Event*)) {
    return [weak, handler] {
      if (auto w = weak.lock()) ((*w).*handler)(nullptr);
    };
  };
  // Cleared first, so a button that the new state gives no action can't run the one left from the
  // state before.
  instantAction_ = nullptr;
  startAction_ = nullptr;
  speedUpAction_ = nullptr;
  auto instant = instantButton();
  auto start = startButton();
  instant->Highlight(false);
  start->Highlight(false);
  // Reads the kind and level statics for the bar, so Update must have set them by now.
  StatusChange(working ? "WORKING" : "IDLE");

  const bool offer = state_ == State::Ready || state_ == State::ShortOfPutty;
  for (const char* name : {"mcInstant.gArrow", "mcInstant.tDescription", "mcInstant.gCoin"})
    path<DisplayObject>(name)->setVisible(offer);
  for (const char* name : {"mcResources", "mcResources.mcR3", "mcResources.mcR4", "mcResources.mcTime"})
    path<DisplayObject>(name)->setVisible(offer);
  // Stays visible in every state, because its button also serves as the cancel button and as the
  // label for fully powered or locked kinds.
  child<DisplayObject>("mcInstant")->setVisible(true);

  switch (state_) {
    case State::Working: {
      instant->SetupKey("btn_cancel");
      instant->Enabled(true);
      instantAction_ = action(&MONSTERLABPOPUP::CancelMonsterPowerup);
      auto speedUp = speedUpButton();
      speedUp->SetupKey("btn_speedup");
      speedUp->Enabled(true);
      speedUp->Highlight(true);
      speedUpAction_ = action(&MONSTERLABPOPUP::SpeedUp);
      return;
    }
    case State::Ready:
    // Both states offer the instant purchase. Being short of putty just disables the start button,
    // which then carries the reason as its label.
    case State::ShortOfPutty: {
      const bool ready = state_ == State::Ready;
      _instantUnlockCost() = MONSTERLAB::GetRadudCost(id, level);
      path<TextField>("mcInstant.tDescription")
          ->setHtmlText(ready ? boldMarkup(KEYS::Get("buildoptions_upgradeinstant")) : KEYS::Get("academy_traininstantly"));
      instant->Setup(KEYS::Get("btn_useradud", Json{{"v1", _instantUnlockCost()}}));
      instant->Enabled(true);
      instant->Highlight(true);
      instantAction_ = action(&MONSTERLABPOPUP::InstantMonsterPowerup);
      if (ready) {
        start->SetupKey("btn_startunlocking");
        start->Enabled(true);
        start->Highlight(true);
        startAction_ = action(&MONSTERLABPOPUP::StartMonsterPowerup);
      } else {
        start->Setup(check.errorString);
        start->Enabled(false);
      }
      const double putty = static_cast<double>(MONSTERLAB::GetPuttyCost(id, level));
      // The flag passed to the markup is set when the cost exceeds the putty held: a cost of 500
      // against 500 held is not flagged, 501 is.
      path<TextField>("mcResources.mcR3.tValue")
          ->setHtmlText(monsterwindow::priceMarkup(GLOBAL::FormatNumber(putty),
                                                   putty > static_cast<double>(BASE::_resources().get(kPowerupPurse))));
      const double seconds = static_cast<double>(MONSTERLAB::GetTimeCost(id, level));
      path<TextField>("mcResources.mcTime.tValue")
          ->setHtmlText(boldMarkup(ready ? GLOBAL::ToTime(seconds) : GLOBAL::ToTime(seconds, true)));
      return;
    }
    case State::FullyPowered:
      instant->SetupKey("acad_err_fullytrained");
      instant->Enabled(false);
      return;
    case State::Locked:
      instant->SetupKey("mon_locked");
      instant->Enabled(false);
      showWarning(id, level);
      return;
  }
}

// Names the first unmet requirement, the lab's own level ahead of the kind's academy level, so a
// player lacking both reads about the lab.
void MONSTERLABPOPUP::showWarning(const std::string& id, int level) {
  const MONSTERLAB* l = lab();
  auto warning = child<TextField>("tStatsWarning");
  const AcademyRecord* r = labAcademyRecord(id);
  if (!l || l->_lvl.Get() < level) {
    warning->setHtmlText(KEYS::Get("monsterlab_requiredlevel", Json{{"v1", level}}));
  } else if (!CREATURELOCKER::isUnlocked(id) || !r || r->level <= level) {
    warning->setHtmlText(
        KEYS::Get("monsterlab_requiredlevel2", Json{{"v1", production::kindName(id)}, {"v2", level + 1}}));
  }
  warning->setVisible(true);
}

// Takes a percentage and sets both bars alike; 50 becomes a scale of 0.5.
void MONSTERLABPOPUP::setProgress(double width) {
  auto bars = child<clips::LibraryClip>("mcPBarStatus");
  for (const char* name : {"mcBar", "mcBar2"}) bars->child<DisplayObject>(name)->setScaleX(width / 100);
}

// Swaps the idle text for the research display. When working it also fills in the countdown and
// bar at once, so they needn't wait for the next Tick.
void MONSTERLABPOPUP::StatusChange(const std::string& state) {
  const bool working = state == "WORKING";
  child<DisplayObject>("tIdle")->setVisible(!working);
  for (const char* name : {"tStatusTitle", "tStatusDesc", "mcStatusIcon", "mcPBarStatus", "tProgress", "bAction"})
    child<DisplayObject>(name)->setVisible(working);
  if (!working) return;
  const std::int64_t left = secondsLeft();
  child<TextField>("tProgress")->setHtmlText(boldMarkup(GLOBAL::ToTime(static_cast<double>(left), true)));
  const double duration = static_cast<double>(MONSTERLAB::GetTimeCost(_creatureID(), _unlockLevel()));
  setProgress(researchBarWidth(duration, static_cast<double>(left), false));
}

// Takes kind and level from the lab rather than from the window's statics, so it can run before
// Update has set them, as it does in build.
void MONSTERLABPOPUP::Tick() {
  const MONSTERLAB* l = lab();
  if (l && l->powering()) {
    const std::int64_t left = secondsLeft();
    child<TextField>("tStatusTitle")
        ->setHtmlText(KEYS::Get("monsterlab_currentlyresearching", Json{{"v1", researchName(l->_upgrading)}}));
    child<TextField>("tStatusDesc")->setHtmlText(boldMarkup(KEYS::Get("lab_level", Json{{"v1", l->_upgradeLevel}})));
    child<TextField>("tProgress")->setHtmlText(boldMarkup(GLOBAL::ToTime(static_cast<double>(left), true)));
    const double duration = static_cast<double>(MONSTERLAB::GetTimeCost(l->_upgrading, l->_upgradeLevel));
    setProgress(researchBarWidth(duration, static_cast<double>(left), true));
  }
  // List hides the bar on every rebuild; the first Tick afterwards shows it again, whether or not
  // research is running.
  if (!scroll_->visible()) {
    scroll_->setVisible(true);
    child<clips::LibraryClip>("mcList")->addChild(scroll_);
  }
  scroll_->Update();
}

void MONSTERLABPOPUP::StartMonsterPowerup(Event*) {
  // A copy, because the static it comes from is assigned again inside Setup. Setup then reads the
  // lab afresh, so the window shows the outcome whether or not the research started.
  const std::string id = _creatureID();
  if (MONSTERLAB* l = lab()) l->StartMonsterPowerup(id, _unlockLevel());
  Setup(id);
}

void MONSTERLABPOPUP::InstantMonsterPowerup(Event*) {
  const std::string id = _creatureID();
  if (MONSTERLAB* l = lab()) l->InstantMonsterPowerup(id, _unlockLevel());
  Setup(id);
}

// Hands the request to the lab and makes no Setup call of its own.
void MONSTERLABPOPUP::CancelMonsterPowerup(Event*) {
  if (MONSTERLAB* l = lab()) l->CancelMonsterPowerup();
}

void MONSTERLABPOPUP::SpeedUp(Event*) {
  // The store call is given no building, so the lab is made the selected one beforehand.
  GLOBAL::_selectedBuilding() = statics().bMonsterLab;
  STORE::SpeedUp("SP4");
}

void MONSTERLABPOPUP::Hide() { MONSTERLAB::Hide(); }

void MONSTERLABPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void MONSTERLABPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
