/*
 * Builds the academy window once per opening and redraws it from shared state whenever the kind on
 * screen or its training changes. Paging and the training handlers lead to Setup, which stores the
 * kind's id and runs Update; Update asks the controller for an answer and passes it on to the
 * portrait, state and stat steps. The two main buttons keep one listener each, and showState swaps
 * the action behind them to suit the current state. The page, the kind, the bar maxima and the
 * quoted instant price live in Statics, so they outlast the window.
 */
#include "windows/ACADEMYPOPUP.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "buildings/BRESOURCE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MonsterProduction.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "windows/MonsterWindowText.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// The 1-based number of the resource a training is paid in. It selects both the box that stays
// undimmed and the purse the price is compared with.
constexpr int kTrainingPurse = 3;
constexpr int kRealmBoxFrames = 6;  // the boxes' frames of the realm's resources
constexpr int kTrainingTimeFrame = 6;
constexpr double kDimmedBox = 0.25;

// The library is shared with other UI code, so each art name is bound only if it is not bound yet;
// later openings skip the binding.
clips::ClipLibrary& academyLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(ACADEMYPOPUP::kArt)) lib.bind<ACADEMYPOPUP>(ACADEMYPOPUP::kArt);
  // The frame with a help button for the guide; the light skin keeps the dark texts readable.
  if (!lib.bound("window_frame2")) lib.bind<frame2>("window_frame2");
  return lib;
}

// The six stat rows: art stem, stat, the maximum it is drawn against.
struct AcademyStatRow {
  const char* stem;
  const char* stat;
  double ACADEMYPOPUP::Statics::*maximum;
};
// Each row carries a pointer to its maximum, so raiseMaxima and showStats work on the same field
// without a second lookup by name.
constexpr std::array<AcademyStatRow, 6> kAcademyStats{{{"Speed", "speed", &ACADEMYPOPUP::Statics::maxSpeed},
                                         {"Health", "health", &ACADEMYPOPUP::Statics::maxHealth},
                                         {"Damage", "damage", &ACADEMYPOPUP::Statics::maxDamage},
                                         {"Resource", "cResource", &ACADEMYPOPUP::Statics::maxResource},
                                         {"Storage", "cStorage", &ACADEMYPOPUP::Statics::maxStorage},
                                         {"Time", "cTime", &ACADEMYPOPUP::Statics::maxTime}}};

// Looking up a kind that has no record inserts one, so this is not a pure read. Null comes back
// only when there is no player.
AcademyRecord* trainingRecordOf(const std::string& id) {
  const auto& player = GLOBAL::player();
  return player ? &player->m_upgrades[id] : nullptr;
}

// The training step from the level: [putty, seconds], none past the last.
const TrainingStep* trainingStepFrom(const std::string& id, int level) {
  // Level 1 reads the first entry. With five entries, level 5 reads the last and level 6 gives
  // null, as do an unknown kind and a level below 1, so callers test the pointer before using the
  // price or seconds.
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  if (!row || level < 1 || level > static_cast<int>(row->trainingCosts.size())) return nullptr;
  return &row->trainingCosts[static_cast<std::size_t>(level - 1)];
}

// The longest level list among the yard's academy records, at least 1.
int academyLevels() {
  const catalogue::BuildingProps* props = GLOBAL::buildingRecord(ACADEMY::ID);
  return std::max(1, props ? props->levelCount() : 0);
}

// The number after a kind's letters ("C12" gives 12, "IC3" gives 3).
int pageOfKind(const std::string& id) {
  std::size_t at = 0;
  while (at < id.size() && !std::isdigit(static_cast<unsigned char>(id[at]))) ++at;
  // An id without digits leaves the position at its end, where atoi finds nothing to read and
  // gives 0.
  return std::atoi(id.c_str() + at);
}

// Width is in percent: 25 scales the fill to 0.25. Negative widths are held at 0, but nothing caps
// the upper end.
void setStatBar(const clips::LibraryClip& bar, double width, int frame = 1) {
  auto fill = bar.child<clips::LibraryClip>("mcBar");
  fill->setScaleX(std::max(0.0, width) / 100);
  fill->gotoAndStop(frame);
}

}  // namespace

std::shared_ptr<ACADEMYPOPUP> ACADEMYPOPUP::create() {
  // build() calls shared_from_this(), which needs a shared pointer that already owns the window,
  // so it runs here and not in a constructor.
  auto window = academyLibrary().create<ACADEMYPOPUP>(kArt);
  window->build();
  return window;
}

std::shared_ptr<Button> ACADEMYPOPUP::instantButton() const { return part<Button>("bA.bAction"); }
std::shared_ptr<Button> ACADEMYPOPUP::trainingButton() const { return part<Button>("bB.bAction"); }

void ACADEMYPOPUP::build() {
  setName("ACADEMYPOPUP");
  gotoAndStop(1);
  // part() resolves its paths through page_, so this must be set before the first part() call
  // below.
  page_ = child<clips::LibraryClip>("mcPage");
  child<frame>("mcFrame")->Setup(true);
  Statics& s = statics();
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  s.monsterString = ashdeep ? "IC" : "C";
  s.maxMonsters = ashdeep ? kAshdeepPages : kMainPages;
  // The remembered page may come from the other kind of yard. Page 15 of the main yard, for
  // example, exceeds the realm's 9 and falls back to 1, as does a page whose kind has no row.
  if (s.page < 1 || s.page > s.maxMonsters || !CREATURELOCKER::_creatures().find(s.monsterString + std::to_string(s.page)))
    s.page = 1;

  // The listeners hang on children of this window; a shared pointer inside them would make the
  // window keep itself alive.
  std::weak_ptr<ACADEMYPOPUP> weak = std::static_pointer_cast<ACADEMYPOPUP>(shared_from_this());
  const auto on = [weak](void (ACADEMYPOPUP::*handler)(Event*)) {
    return [weak, handler](Event& e) {
      if (auto w = weak.lock()) ((*w).*handler)(&e);
    };
  };
  for (const char* name : {"bPrevious", "bNext"})
    part<clips::LibraryClip>(name)->child<clips::LibraryClip>("mcArrow")->gotoAndStop(2);
  part<DisplayObject>("bPrevious")->addEventListener(events::kClick, on(&ACADEMYPOPUP::Previous));
  part<DisplayObject>("bNext")->addEventListener(events::kClick, on(&ACADEMYPOPUP::Next));
  // One listener per button runs whatever the window's state attached to it.
  instantButton()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock(); w && w->instantAction_) w->instantAction_();
  });
  trainingButton()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock(); w && w->trainingAction_) w->trainingAction_();
  });
  setUpBoxes(ashdeep);
  // The stat bars are drawn as a share of these maxima, so they are raised before Setup draws the
  // first kind.
  raiseMaxima();

  // A training in progress overrides the remembered page: with "C12" in training the window opens
  // on page 12.
  if (BFOUNDATION* academy = ACADEMY::_building(); academy && !academy->_upgrading.empty())
    s.page = pageOfKind(academy->_upgrading);
  Setup(s.monsterString + std::to_string(s.page));

  const std::pair<const char*, const char*> captions[] = {
      {"speed_txt", "acad_att_speed"},    {"health_txt", "acad_att_health"},
      {"damage_txt", "acad_att_damage"},  {"cost_txt", ashdeep ? "ashacad_att_cost" : "acad_att_cost"},
      {"housing_txt", "acad_att_housing"}, {"time_txt", "acad_att_time"},
      {"before_txt", "acad_att_before"},  {"after_txt", "acad_att_after"}};
  for (const auto& [name, key] : captions) part<TextField>(name)->setHtmlText(boldMarkup(KEYS::Get(key)));
}

void ACADEMYPOPUP::setUpBoxes(bool ashdeep) {
  const std::vector<std::string>& names = GLOBAL::_resourceNames();
  for (int i = 1; i <= 4; ++i) {
    auto box = part<clips::LibraryClip>("bB.mcR" + std::to_string(i));
    // Boxes start hidden; showState reveals them only when there is a training to offer.
    box->setVisible(false);
    // Box 3 stops at frame 3 in the main yard and at frame 9 in the realm.
    box->gotoAndStop(ashdeep ? i + kRealmBoxFrames : i);
    if (i != kTrainingPurse) box->setAlpha(kDimmedBox);
    // The name list is 0-based while the boxes count from 1. A list shorter than four leaves the
    // remaining boxes without a name instead of reading past its end.
    const std::string name = static_cast<std::size_t>(i) <= names.size() ? names[static_cast<std::size_t>(i - 1)] : "";
    box->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get(name)));
    box->child<TextField>("tValue")->setHtmlText(boldMarkup("0"));
  }
  auto time = part<clips::LibraryClip>("bB.mcTime");
  time->setVisible(false);
  time->gotoAndStop(ashdeep ? kTrainingTimeFrame + kRealmBoxFrames : kTrainingTimeFrame);
  time->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("#r_time#")));
}

// Goes over every row of the creature table, blocked kinds included, so bars of different kinds
// share one scale. The maxima only grow and are kept between openings.
void ACADEMYPOPUP::raiseMaxima() {
  Statics& s = statics();
  for (const auto& [id, row] : CREATURELOCKER::_creatures().rows())
    for (const AcademyStatRow& stat : kAcademyStats) {
      const double v = row.stat(stat.stat, kScaleLevel);
      // An infinite value would stick as the maximum and shrink every later bar of that stat to
      // nothing, so non-finite values are skipped.
      if (std::isfinite(v)) s.*stat.maximum = std::max(s.*stat.maximum, v);
    }
}

bool ACADEMYPOPUP::CheckMonsterLock(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  return !row || row->blocked;
}

// Adds the price of the step's waiting time to the price of its putty, both from the same step.
// showState quotes the result and stores it for InstantMonsterUpgrade. It is also 0 when there is
// no player.
std::int64_t ACADEMYPOPUP::CalculateInstantCost(const std::string& id) {
  const AcademyRecord* r = trainingRecordOf(id);
  const TrainingStep* step = r ? trainingStepFrom(id, r->level) : nullptr;
  if (!step) return 0;
  return STORE::GetTimeCost(static_cast<double>(step->seconds)) + GLOBAL::getRadudCostFromResourceAmt(step->price);
}

void ACADEMYPOPUP::Setup(const std::string& id) {
  // Update reads the kind from the shared id and takes no argument, so the id is stored first.
  _monsterID() = id;
  trainingRecordOf(id);  // a kind shown gets its record
  Update();
}

void ACADEMYPOPUP::Update() {
  const std::string id = _monsterID();
  const AcademyRecord* r = trainingRecordOf(id);
  // Without a player there is no record; stopping here is what lets showState dereference the
  // record without a test of its own.
  if (!r) return;
  // Only the answer is used here, for its status and error text; StartMonsterUpgrade makes the
  // same call with false to begin the training.
  const ACADEMY::UpgradeResult answer = ACADEMY::StartMonsterUpgrade(id, true);
  showPortrait(id);
  showState(id, answer);
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  const std::string name = production::kindName(id);
  part<TextField>("tName")->setHtmlText(boldMarkup(KEYS::Get("acad_mon_name")) + " " + name + "<br>" +
                                        boldMarkup(KEYS::Get("acad_mon_status")) + " " + answer.status + "<br>" +
                                        (row ? KEYS::Get(row->description) : std::string()));
  showStats(id, r->level);
}

void ACADEMYPOPUP::showPortrait(const std::string& id) {
  auto slot = part<clips::ImageSlot>("mcImage");
  const std::string key = "monsters/" + id + "-portrait.jpg";
  if (slot->imageKey() == key) return;  // asked already; the picture stays while it shows this kind
  // The key is recorded at the time of asking, not on arrival. This is what stops each further
  // Update from requesting the same picture again.
  slot->setImageKey(key);
  // Clears the previous kind's portrait so that it does not stand beside the new name while the
  // new picture loads.
  slot->setPicture(nullptr);
  std::weak_ptr<clips::ImageSlot> weak = slot;
  ImageCache::GetImageWithCallBack(
      key,
      ImageCache::Plain([weak, id, key](const std::string&, const Picture& picture) {
        auto s = weak.lock();
        // The picture may arrive after the window has closed or the player has paged on. One for
        // C3 that arrives while C4 is shown is dropped.
        if (!s || !picture || _monsterID() != id || s->imageKey() != key) return;
        s->setPicture(picture, true);
      }),
      true, 1);
}

void ACADEMYPOPUP::showState(const std::string& id, const ACADEMY::UpgradeResult& answer) {
  // The record must exist; Update has checked that before calling.
  const AcademyRecord& r = *trainingRecordOf(id);
  const std::string putty = KEYS::Get("acad_err_putty"), sulfur = KEYS::Get("acad_err_sulfur");
  // A running training is tested first, so it wins over any error in the answer. Shortages are
  // recognised by comparing translated texts, so the controller's message has to come from these
  // same two keys.
  state_ = r.time                                                                 ? State::Training
           : !answer.error                                                        ? State::Trainable
           : answer.errorMessage == putty || answer.errorMessage == sulfur ? State::ShortOfPutty
                                                                                  : State::Refused;
  std::weak_ptr<ACADEMYPOPUP> weak = std::static_pointer_cast<ACADEMYPOPUP>(shared_from_this());
  const auto action = [weak](void (ACADEMYPOPUP::*handler)(Event*)) {
    return [weak, handler] {
      if (auto w = weak.lock()) ((*w).*handler)(nullptr);
    };
  };
  auto instant = instantButton();
  auto training = trainingButton();
  const bool offer = state_ == State::Trainable || state_ == State::ShortOfPutty;
  for (const char* name : {"bA.gArrow", "bA.tDescription", "bA.gCoin"}) part<DisplayObject>(name)->setVisible(offer);
  for (const char* name : {"bB.mcR1", "bB.mcR2", "bB.mcR3", "bB.mcR4", "bB.mcTime"})
    part<DisplayObject>(name)->setVisible(offer);
  // Both actions are dropped before the switch, so a state that attaches none cannot leave the
  // previous kind's action behind a button.
  instantAction_ = nullptr;
  trainingAction_ = nullptr;
  instant->Highlight(false);
  switch (state_) {
    case State::Training: {
      instant->SetupKey("btn_speedup");
      instant->Enabled(true);
      instant->Highlight(true);
      instantAction_ = action(&ACADEMYPOPUP::SpeedUp);
      training->SetupKey("btn_cancel");
      training->Enabled(true);
      training->setVisible(true);
      trainingAction_ = action(&ACADEMYPOPUP::CancelMonsterUpgrade);
      BFOUNDATION* academy = ACADEMY::_building();
      // While the academy's own training is on screen there is no paging. The return below keeps
      // the final showArrows(true) from undoing this.
      if (academy && academy->_upgrading == id) showArrows(false);
      return;
    }
    case State::Trainable:
    case State::ShortOfPutty: {
      const std::int64_t cost = CalculateInstantCost(id);
      // InstantMonsterUpgrade charges this stored figure, so the player pays the price shown on
      // the button.
      _instantUpgradeCost() = cost;
      part<TextField>("bA.tDescription")->setHtmlText(KEYS::Get("academy_traininstantly"));
      instant->Setup(KEYS::Get("btn_useradud", Json{{"v1", cost}}));
      instant->Enabled(true);
      instantAction_ = action(&ACADEMYPOPUP::InstantMonsterUpgrade);
      training->setVisible(true);
      if (state_ == State::Trainable) {
        training->SetupKey("acad_starttraining_btn");
        training->Enabled(true);
        trainingAction_ = action(&ACADEMYPOPUP::StartMonsterUpgrade);
      } else {
        // Only the ordinary training is blocked by a shortage; buying the level at once stays
        // open, since its price already includes the putty.
        training->Setup(answer.errorMessage);
        training->Enabled(false);
      }
      const TrainingStep* step = trainingStepFrom(id, r.level);
      const double price = step ? step->price : 0;
      // The flag is true when the price exceeds what is held: 5000 against 3000 sets it, while
      // 3000 against 3000 does not.
      part<TextField>("bB.mcR3.tValue")
          ->setHtmlText(monsterwindow::priceMarkup(GLOBAL::FormatNumber(price),
                                                   price > static_cast<double>(BASE::_resources().get(kTrainingPurse))));
      part<TextField>("bB.mcTime.tValue")
          ->setHtmlText(boldMarkup(GLOBAL::ToTime(step ? static_cast<double>(step->seconds) : 0)));
      break;
    }
    case State::Refused:
      // A refused kind shows no training button, so the disabled instant button carries the
      // reason.
      instant->Setup(answer.errorMessage);
      instant->Enabled(false);
      training->setVisible(false);
      break;
  }
  showArrows(true);
}

void ACADEMYPOPUP::showArrows(bool shown) {
  part<DisplayObject>("bPrevious")->setVisible(shown);
  part<DisplayObject>("bNext")->setVisible(shown);
}

void ACADEMYPOPUP::showStats(const std::string& id, int level) {
  // With 5 academy levels, a kind at level 5 is compared with level 6, while one at level 6 is
  // compared with itself and both columns match.
  const int next = level <= academyLevels() ? level + 1 : level;
  const Statics& s = statics();
  // The fraction is cut off first, so any damage whose whole part is zero or below counts as
  // healing.
  const bool healer = std::trunc(CREATURES::GetProperty(id, "damage", level)) <= 0;
  const std::string goo = KEYS::Get(BRESOURCE::GetResourceNameKey(3).value_or(""));
  for (const AcademyStatRow& stat : kAcademyStats) {
    const std::string stem = stat.stem;
    const double before = CREATURES::GetProperty(id, stat.stat, level);
    const double after = CREATURES::GetProperty(id, stat.stat, next);
    const double maximum = s.*stat.maximum;
    const auto shown = [&](double v) {
      // A healer's damage is its healing: the magnitude, with the after column's negated too.
      if (std::string_view(stat.stat) == "damage" && healer) v = -v;
      // A stat that is not a finite number is shown as 0 in both the bar and the text.
      return std::isfinite(v) ? v : 0.0;
    };
    const double a = shown(before), b = shown(after);
    // A value of 50 against a maximum of 200 gives 25 percent. A maximum still at 0 gives an empty
    // bar, not a division by zero.
    const auto width = [maximum](double v) { return maximum > 0 ? 100 * v / maximum : 0; };
    setStatBar(*part<clips::LibraryClip>("b" + stem + "A"), width(a));
    // The after bar uses its second frame only when the next level changes the stat.
    setStatBar(*part<clips::LibraryClip>("b" + stem + "B"), width(b), b == a ? 1 : 2);
    const auto text = [&](double v) -> std::string {
      const std::string_view name = stat.stat;
      if (name == "speed") return KEYS::Get("mon_att_speedvalue", Json{{"v1", v}});
      if (name == "damage" && healer) return monsterwindow::numberText(v) + " (" + KEYS::Get("str_heal") + ")";
      if (name == "cResource") return KEYS::Get("mon_att_costvalue", Json{{"v1", v}, {"v2", goo}});
      if (name == "cStorage") return KEYS::Get("mon_att_housingvalue", Json{{"v1", v}});
      if (name == "cTime") return GLOBAL::ToTime(v, true);
      return monsterwindow::numberText(v);
    };
    part<TextField>("t" + stem + "A")->setHtmlText(text(a));
    part<TextField>("t" + stem + "B")->setHtmlText(text(b));
  }
}

void ACADEMYPOPUP::StartMonsterUpgrade(Event*) {
  const std::string id = _monsterID();
  ACADEMY::StartMonsterUpgrade(id, false);
  // Redraws whether the controller started the training or refused it, as Update asks for a fresh
  // answer.
  Setup(id);
}

void ACADEMYPOPUP::InstantMonsterUpgrade(Event*) {
  // One Radud purchase travels at a time; a second would be refused after the level rose.
  if (BASE::purchasePending()) return;
  const std::int64_t cost = _instantUpgradeCost();
  // The balance is tested before anything is changed, so a purchase the player cannot afford
  // leaves the record untouched.
  if (BASE::_credits().Get() < cost) {
    POPUPS::DisplayGetRadud();
    return;
  }
  const std::string id = _monsterID();
  AcademyRecord* r = trainingRecordOf(id);
  if (!r) return;
  // showState takes a set time to mean a running training; clearing both values ends one that the
  // purchase overtakes.
  r->time.reset();
  r->duration.reset();
  ++r->level;
  GLOBAL::player()->upgradeHealthData(id);
  // Frees the academy that was training this kind, if there is one; without this it would still
  // name a kind whose training is over.
  for (BUILDING26* b : InstanceManager::getInstancesByClass<BUILDING26>())
    if (b && b->_upgrading == id) {
      b->_upgrading.clear();
      break;
    }
  production::stat(47, id, Json::array({r->level}));
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) ACADEMY::PushCompletePopup(id);
  BASE::Purchase("ITR", cost, "academy");
}

void ACADEMYPOPUP::CancelMonsterUpgrade(Event*) {
  // The confirmation may be answered after the window is gone, so its callback holds a weak
  // pointer and then does nothing.
  std::weak_ptr<ACADEMYPOPUP> weak = std::static_pointer_cast<ACADEMYPOPUP>(shared_from_this());
  GLOBAL::Message(KEYS::Get("acad_confirmcancel", Json{{"v1", production::kindName(_monsterID())}}),
                  KEYS::Get("acad_confirmcancel_btn"), [weak](const Json&) {
                    if (auto w = weak.lock()) w->CancelMonsterUpgradeB();
                  });
}

void ACADEMYPOPUP::CancelMonsterUpgradeB() {
  const std::string id = _monsterID();
  ACADEMY::CancelMonsterUpgrade(id);
  Setup(id);
}

void ACADEMYPOPUP::SpeedUp(Event*) {
  // The store call carries only an item code, so the building and the kind are left in shared
  // state before it is made.
  GLOBAL::_selectedBuilding() = ACADEMY::_building();
  ACADEMY::_monsterID() = _monsterID();
  STORE::SpeedUp("SP4");
}

void ACADEMYPOPUP::Next(Event*) {
  Statics& s = statics();
  // Steps past kinds that are not offered, wrapping from the last page to the first. The try limit
  // ends the loop when every kind is locked; after that many steps the page is back where it
  // began.
  for (int tries = 0; tries < s.maxMonsters; ++tries) {
    s.page = s.page >= s.maxMonsters ? 1 : s.page + 1;
    if (!CheckMonsterLock(s.monsterString + std::to_string(s.page))) break;
  }
  Setup(s.monsterString + std::to_string(s.page));
}

void ACADEMYPOPUP::Previous(Event*) {
  Statics& s = statics();
  for (int tries = 0; tries < s.maxMonsters; ++tries) {
    // The mirror of Next: page 1 wraps to the last page, which is 19 in the main yard and 9 in the
    // realm.
    s.page = s.page <= 1 ? s.maxMonsters : s.page - 1;
    if (!CheckMonsterLock(s.monsterString + std::to_string(s.page))) break;
  }
  Setup(s.monsterString + std::to_string(s.page));
}

void ACADEMYPOPUP::Help() {
  // Counts 1 to 5 and then returns to 1, the window itself, so repeated presses walk through the
  // guide and back.
  _guidePage = _guidePage >= kGuidePages ? 1 : _guidePage + 1;
  gotoAndStop(_guidePage);
  // A frame change puts the clip's own children below everything added by code, the frame's
  // art included: put the art back beneath the frame, or it covers the page and takes its presses.
  auto border = child<frame>("mcFrame");
  if (const auto& art = border->frameArt(); art && art->parent() == this)
    setChildIndex(art.get(), getChildIndex(border.get()));
  if (_guidePage == 1) return;
  // Guide texts are numbered one below their frame: frame 2 shows "acad_tut_1" and frame 5 shows
  // "acad_tut_4".
  child<TextField>("txtGuide")->setHtmlText(KEYS::Get("acad_tut_" + std::to_string(_guidePage - 1)));
  if (_guidePage != 2) return;
  auto next = child<Button>("bContinue");
  next->SetupKey("btn_continue");
  // The guide can come round to this frame again and find the same button; a second listener would
  // make one press turn two pages.
  if (!next->hasEventListener(events::kClick)) {
    std::weak_ptr<ACADEMYPOPUP> weak = std::static_pointer_cast<ACADEMYPOPUP>(shared_from_this());
    next->addEventListener(events::kClick, [weak](Event&) {
      if (auto w = weak.lock()) w->Help();
    });
  }
}

void ACADEMYPOPUP::Hide() { ACADEMY::Hide(); }

void ACADEMYPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void ACADEMYPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
