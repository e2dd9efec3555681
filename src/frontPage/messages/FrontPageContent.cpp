/*
 * Defines the built-in messages: when each qualifies, which button it carries and what a click
 * does. Build tips delegate their test to a YardRule, while the promotions, the reminders and
 * several news items test flags, events or statistics themselves. Button keys passed to
 * constructors are settled when the message is made, but requirement tests read the game state at
 * each call. Click handlers move the popup queue on or close the front page, and lead to the
 * building, window or yard the message speaks of.
 */
#include "frontPage/messages/FrontPageContent.hpp"

#include "buildings/ACADEMY.hpp"
#include "catalogue/building_props.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "baseplanner/PLANNER.hpp"
#include "frontPage/FrontPageHandler.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoom3ConfirmMigrationPopup.hpp"
#include "marketing/MarketingRecapture.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "windows/CREATURELOCKERPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

namespace qf::frontPage {

namespace {

// These numbers are compared with a building's _type and passed to hasNumBuildings, so they must
// agree with the building catalogue.
constexpr int kCannonTower = 20, kRadio = 113, kLocker = 8, kBoobyTrap = 24, kHeavyTrap = 117, kWoodenBlock = 17,
              kCatapult = 51, kAcademy = 26, kHatchery = 13, kHatcheryControl = 16, kYardPlanner = 10, kJuicer = 9,
              kBunker = 22, kBaiter = 19, kTesla = 25, kLaser = 23, kFlak = 115, kChampionChamber = 119,
              kChampionCage = 114, kMagmaTower = 132;

// Omitted counts and flags stay empty, and YardRule::met treats an empty part as satisfied.
// INT_MAX as hallMax means no upper limit.
YardRule rule(int hallMin, int hallMax, std::vector<YardRule::Absent> none, std::vector<YardRule::Count> counts = {},
              std::function<bool()> flags = {}) {
  return YardRule{hallMin, hallMax, std::move(none), std::move(counts), std::move(flags)};
}

// A missing key reads as 0, so callers can compare the number without first checking that the flag
// exists.
double flagNumber(const char* key) {
  const value::Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains(key)) return 0;
  return value::toNumber(flags[key]);
}

bool lockerHolds(const std::string& id) {
  const value::Json& data = CREATURELOCKER::_lockerData();
  return data.is_object() && data.contains(id);
}

// Meaningful only for statistics that store a timestamp, as IdleReminder::onView writes them.
std::int64_t sinceStat(const std::string& stat) { return GLOBAL::Timestamp() - GLOBAL::StatGet(stat); }

// The locker window turned to a creature; the front page closes whatever the locker says.
void openLockerOn(const std::string& id) {
  CREATURELOCKER::_popupCreatureID() = id;
  CREATURELOCKER::Show();
  // ShowB is called only when the locker reports itself open and its window exists, since Show
  // alone does not establish either here.
  if (CREATURELOCKER::_open() && CREATURELOCKER::_mc()) CREATURELOCKER::_mc()->ShowB(id);
  POPUPS::Next();
}

}  // namespace

bool templatePlannerInUse() { return flagNumber("yp_version") == 2; }

bool YardRule::met() const {
  // Every tip names the town hall; a yard without one meets none of them.
  if (!GLOBAL::townHall()) return false;
  const int hall = townHallLevel();
  // Both limits are inclusive: a rule of 1 to 3 passes at hall levels 1, 2 and 3 and fails at 4.
  if (hall < hallMin || hall > hallMax) return false;
  // One building from this list is enough to fail the rule, whereas every entry in counts below
  // must be reached.
  for (const Absent& a : none)
    if (BASE::hasNumBuildings(a.type, a.level) > 0) return false;
  for (const Count& c : counts)
    if (BASE::hasNumBuildings(c.type, c.level) < c.atLeast) return false;
  return !flags || flags();
}

// --- build tips ---

RuledBuildTip::RuledBuildTip(const std::string& keyword, int buildingType, YardRule rule, const std::string& buttonKey)
    : BuildTreeMessage(keyword, buildingType, buttonKey), _rule(std::move(rule)) {}

// The same _buildingType drives the purchase and the listener's filter, so the statistic reports
// the building the button offered.
void RuledBuildTip::onButtonClick() {
  buyBuilding(_buildingType);
  listenFor(BuildingEvent::PLACED_FOR_CONSTRUCTION);
}

BlockUpgradeTip::BlockUpgradeTip(const std::string& keyword, YardRule rule, const std::string& buttonKey)
    : RuledBuildTip(keyword, kWoodenBlock, std::move(rule), buttonKey) {}

// The list is static, so the returned reference stays valid after the call.
const std::vector<std::string>& BlockUpgradeTip::blockItems() {
  static const std::vector<std::string> items{"BLK2", "BLK3", "BLK4", "BLK5"};
  return items;
}

// Replaces the base handler entirely: the click closes the front page and opens the store on the
// block items, without buying a building or registering a listener.
void BlockUpgradeTip::onButtonClick() {
  FrontPageHandler::closeAll();
  STORE::ShowB(1, 0, blockItems());
}

BuildTree_01_SniperCannonTowers::BuildTree_01_SniperCannonTowers()
    : RuledBuildTip("snipercannon", kCannonTower, rule(1, INT_MAX, {{kCannonTower}})) {}
// Calls buyMenu instead of buyBuilding, but the listener still filters on type 20, so placing any
// other building does not complete the tip.
void BuildTree_01_SniperCannonTowers::onButtonClick() {
  buyMenu(3, 1, 0);
  listenFor(BuildingEvent::PLACED_FOR_CONSTRUCTION);
}
// Needs a hall of level 1 to 3, no building of type 113 and a truthy radio flag; the flag is read
// at each test, not when the tip is made.
BuildTree_02_RadioTower::BuildTree_02_RadioTower()
    : RuledBuildTip("radiotower", kRadio, rule(1, 3, {{kRadio}}, {}, [] { return GLOBAL::flagTruthy("radio"); })) {}
BuildTree_03_MonsterLocker::BuildTree_03_MonsterLocker() : RuledBuildTip("locker", kLocker, rule(2, INT_MAX, {{kLocker}})) {}
// Owning either of the two trap types rules the tip out.
BuildTree_04_BoobyTraps::BuildTree_04_BoobyTraps()
    : RuledBuildTip("booby", kBoobyTrap, rule(2, INT_MAX, {{kBoobyTrap}, {kHeavyTrap}})) {}
BuildTree_05_Blocks::BuildTree_05_Blocks() : RuledBuildTip("blocks1", kWoodenBlock, rule(2, INT_MAX, {{kWoodenBlock}})) {}
BuildTree_06_Catapult::BuildTree_06_Catapult() : RuledBuildTip("catapult1", kCatapult, rule(3, INT_MAX, {{kCatapult}})) {}
// Qualifies from hall level 3 when hasNumBuildings(17, 2) is 0 and hasNumBuildings(17, 1) is at
// least 1, so a yard without blocks does not get an upgrade tip.
BuildTree_07_StoneBlocks::BuildTree_07_StoneBlocks()
    : BlockUpgradeTip("blocks2", rule(3, INT_MAX, {{kWoodenBlock, 2}}, {{kWoodenBlock, 1, 1}}), "btn_upgrade") {}
BuildTree_08_MonsterAcademy::BuildTree_08_MonsterAcademy()
    : RuledBuildTip("academy", kAcademy, rule(3, INT_MAX, {{kAcademy}}, {{kLocker, 2, 1}})) {}
// The count entry is type, level, minimum: hasNumBuildings(13, 2) must reach 3, so a result of 2
// keeps the tip back even at a hall level between 3 and 5.
BuildTree_09_HCC::BuildTree_09_HCC()
    : RuledBuildTip("hcc", kHatcheryControl, rule(3, 5, {{kHatcheryControl}}, {{kHatchery, 2, 3}})) {}
// The lambda keeps this tip away from players for whom yp_version is 2.
BuildTree_10_YardPlanner::BuildTree_10_YardPlanner()
    : RuledBuildTip("planner", kYardPlanner, rule(3, INT_MAX, {{kYardPlanner}}, {}, [] { return !templatePlannerInUse(); })) {}
BuildTree_11_MonsterJuicer::BuildTree_11_MonsterJuicer() : RuledBuildTip("juicer", kJuicer, rule(3, 4, {{kJuicer}})) {}
BuildTree_12_MonsterBunker::BuildTree_12_MonsterBunker() : RuledBuildTip("bunker", kBunker, rule(3, INT_MAX, {{kBunker}})) {}
BuildTree_13_MonsterBaiter::BuildTree_13_MonsterBaiter()
    : RuledBuildTip("baiter", kBaiter, rule(4, INT_MAX, {{kBaiter}}, {{kLocker, 1, 1}})) {}
BuildTree_14_TeslaTower::BuildTree_14_TeslaTower() : RuledBuildTip("tesla", kTesla, rule(4, INT_MAX, {{kTesla}})) {}
BuildTree_15_LaserTower::BuildTree_15_LaserTower() : RuledBuildTip("laser", kLaser, rule(4, INT_MAX, {{kLaser}})) {}
BuildTree_16_AerialTower::BuildTree_16_AerialTower() : RuledBuildTip("aerial", kFlak, rule(4, INT_MAX, {{kFlak}})) {}
BuildTree_18_MetalBlocks::BuildTree_18_MetalBlocks()
    : BlockUpgradeTip("blocks3", rule(4, INT_MAX, {{kWoodenBlock, 3}}, {{kWoodenBlock, 1, 1}}), "btn_buildnow") {}
BuildTree_19_ChampionChamber::BuildTree_19_ChampionChamber()
    : RuledBuildTip("chamber", kChampionChamber, rule(4, INT_MAX, {{kChampionChamber}}, {{kChampionCage, 1, 1}})) {}

// --- news ---

News01MagmaTower::News01MagmaTower()
    : KeywordMessage("3_14_0", GLOBAL::StatGet("underhalLevel") >= 1 ? "btn_buildnow" : "", "fp_magmaabove.jpg") {}
// Either portal flag alone is enough to hold this message back.
bool News01MagmaTower::areRequirementsMet() { return !GLOBAL::flagTruthy("appportal") && !GLOBAL::flagTruthy("gameportal"); }
void News01MagmaTower::onButtonClick() { buyBuilding(kMagmaTower); }

News02AshdeepYardExpansion::News02AshdeepYardExpansion()
    : KeywordMessage("3_16_0",
                     !BASE::isAshdeepMainYardOrOutpost() && MAPROOM_DESCENT::DescentPassed() ? "btn_gotoashdeep" : "") {}
// It speaks of the player's own realm yard: only a player who has one (the descent passed) is told.
bool News02AshdeepYardExpansion::areRequirementsMet() {
  return BASE::isAshdeepMainYardOrOutpost() || MAPROOM_DESCENT::DescentPassed();
}
void News02AshdeepYardExpansion::onButtonClick() {
  POPUPS::Next();
  ASHDEEPPORTAL::ToggleYard();
}

// The base class is initialised before the members, so lockerHolds reads creatureId before
// std::move takes its contents. A creature already in the locker data gets an empty button key.
CreatureNews::CreatureNews(const std::string& keyword, std::string creatureId, std::function<bool()> eventGives)
    : KeywordMessage(keyword, lockerHolds(creatureId) ? "" : "btn_unlocknow"),
      creatureId_(std::move(creatureId)),
      eventGives_(std::move(eventGives)) {}
// Both must hold: the creature's event grants its reward without play, and the load had events.
bool CreatureNews::areRequirementsMet() { return eventGives_() && ReplayableEventHandler::state().loadHadEvents; }
void CreatureNews::onButtonClick() { openLockerOn(creatureId_); }

namespace {
// The closure stores the accessor, not the event, so each test asks the library for its current
// event. The cast yields null for a missing event or one of another kind, and the test is then
// false.
template <class Kind>
std::function<bool()> givesWithoutPlay(const ReplayableEventPtr& (*event)()) {
  return [event] {
    auto kind = std::dynamic_pointer_cast<Kind>(event());
    return kind && kind->doesAutomaticalyGetReward();
  };
}
}  // namespace

News03Vorg::News03Vorg() : CreatureNews("3_17_0", "C16", givesWithoutPlay<Veruvavover>(&ReplayableEventLibrary::VERUVA_VOVER)) {}
News04Slimeattikus::News04Slimeattikus()
    : CreatureNews("3_18_0", "C17", givesWithoutPlay<MonsterBlitzkrieg>(&ReplayableEventLibrary::MONSTER_BLITZKRIEG)) {}

News05YardPlanner2::News05YardPlanner2() : KeywordMessage("yp2") {}

// Sets up the button and its click together, and hands the same button back; null passes straight
// through. It may run again on another control, so the previous listener is remembered along with
// the control it was put on.
std::shared_ptr<Button> News05YardPlanner2::setupButton(const std::shared_ptr<Button>& button) {
  if (!button) return button;
  const bool hasPlanner = GLOBAL::_bYardPlanner() != nullptr;
  button->setVisible(true);
  button->Highlight(true);
  button->SetupKey(hasPlanner ? "btn_open" : "btn_buildnow");
  // Without this removal, a second setup on the same button would leave two listeners, and one
  // click would act twice.
  if (auto earlier = ownControl_.lock(); earlier && ownClick_) earlier->removeEventListener(ownClick_);
  // Its own click, not the shared one: nothing is reported for it.
  std::weak_ptr<Message> weak = weak_from_this();
  // The weak pointer keeps the button's listener from extending the message's life; once the
  // message is gone, the click does nothing.
  ownClick_ = button->addEventListener(events::kClick, [weak](Event&) {
    if (!weak.lock()) return;
    // Tested again at the click, because the planner may have come or gone since the label was
    // chosen.
    if (GLOBAL::_bYardPlanner()) {
      POPUPS::Next();
      PLANNER::Show();
    } else {
      buyBuilding(kYardPlanner);
    }
  });
  ownControl_ = button;
  return button;
}

News06TownHallLevel10::News06TownHallLevel10() : KeywordMessage("townhall10", "btn_upgradenow") {}
void News06TownHallLevel10::onButtonClick() {
  POPUPS::Next();
  // Without a town hall the click still moves the queue on, but no building options open.
  if (BFOUNDATION* hall = GLOBAL::townHall()) BUILDINGOPTIONS::Show(*hall, "upgrade");
}

// --- recapture promotions ---

RecapturePromotion::RecapturePromotion(const std::string& name, const std::string& picture, int code)
    : KeywordMessage(name, "btn_opencage", picture), NAME(name), code_(code) {}
// An unset wish matches no promotion; otherwise its value must equal the code given to this
// message's constructor.
bool RecapturePromotion::areRequirementsMet() {
  const std::optional<int>& wish = MarketingRecapture::instance().champpopup;
  return wish && *wish == code_;
}
void RecapturePromotion::onButtonClick() {
  POPUPS::Next();
  if (GLOBAL::_bCage()) CHAMPIONCAGE::Show();
}
void RecapturePromotion::setup(const Json& saved) {
  // The record must be applied first, because the age test on the next line depends on the seen
  // time it restores. A promotion seen longer ago than the reset time can then be offered again.
  KeywordMessage::setup(saved);
  markAsUnseenIfOlderThan(TIME_UNTIL_RESET);
}

Promo03RecapturedVedar::Promo03RecapturedVedar() : RecapturePromotion("recapturevedar", "qfn_pop_vedar.png", k_POPUP_VEDAR) {}
Promo04RecapturedRurid::Promo04RecapturedRurid() : RecapturePromotion("recapturerurid", "qfn_pop_rurid.png", k_POPUP_RURID) {}
Promo05RecapturedDudad::Promo05RecapturedDudad() : RecapturePromotion("recapturedudad", "qfn_pop_dudad.png", k_POPUP_DUDAD) {}
Promo06RecapturedVavevi::Promo06RecapturedVavevi()
    : RecapturePromotion("recapturevavevi", "qfn_pop_vavevi.png", k_POPUP_VAVEVI) {}

// --- idle-feature reminders ---

IdleReminder::IdleReminder(const std::string& keyword, const std::string& picture, std::string stat)
    : KeywordMessage(keyword, "btn_open", picture), _stat(std::move(stat)) {}
// The comparison is strict: a gap of exactly k_QUIET_SECONDS is not yet enough.
bool IdleReminder::quietLongEnough() const { return sinceStat(_stat) > k_QUIET_SECONDS; }
// Viewing the reminder restarts its quiet period. The reminders' category allows repeated viewing,
// so this timestamp, not the seen mark, is what spaces them out.
void IdleReminder::onView() { GLOBAL::StatSet(_stat, static_cast<double>(GLOBAL::Timestamp())); }

// Returns the id of the first suitable creature in the order of GetAppropriateCreatures, or an
// empty string when there is no locker or nothing qualifies.
std::string Underused01MonsterLocker::nextCreatureToUnlock() {
  const BFOUNDATION* locker = GLOBAL::_bLocker();
  if (!locker) return "";
  const std::int64_t level = locker->_lvl.Get();
  for (const CreatureTable::Entry* entry : CREATURELOCKER::GetAppropriateCreatures()) {
    if (!entry) continue;
    const auto& [id, row] = *entry;
    // Skips creatures already in the locker data, blocked ones and those on a page above the
    // locker's level: a level 2 locker passes over a row with page 3.
    if (lockerHolds(id) || row.blocked || row.page > level) continue;
    return id;
  }
  return "";
}

Underused01MonsterLocker::Underused01MonsterLocker() : IdleReminder("idlelocker", "fp_locker.jpg", "CM3") { refreshBody(); }

// Keeps creature_ and the body text in step by deriving both from the same choice; the name in the
// text is looked up from the chosen id.
void Underused01MonsterLocker::refreshBody() {
  creature_ = nextCreatureToUnlock();
  std::string creatureName;
  for (const CreatureTable::Entry* entry : CREATURELOCKER::GetAppropriateCreatures())
    if (entry && entry->first == creature_) creatureName = KEYS::Get(entry->second.name);
  _bodyArguments = Json{{"v1", creatureName}};
  body = KEYS::Get(std::string(PREFIX) + _keyword, _bodyArguments);
}

bool Underused01MonsterLocker::areRequirementsMet() {
  // Refreshed before the tests, so that creature_ is current for the last check and a qualifying
  // message already names the right creature.
  refreshBody();
  return GLOBAL::_bLocker() && CREATURELOCKER::_unlocking().empty() && quietLongEnough() && !creature_.empty();
}

void Underused01MonsterLocker::onButtonClick() {
  // Chosen afresh, since the locker may have changed between the message being tested and the
  // button being clicked.
  creature_ = nextCreatureToUnlock();
  CREATURELOCKER::_popupCreatureID() = creature_;
  CREATURELOCKER::Show();
  if (CREATURELOCKER::_open() && CREATURELOCKER::_mc()) CREATURELOCKER::_mc()->ShowB(creature_);
  POPUPS::Next();
}

Underused02Academy::Underused02Academy() : IdleReminder("idleacademy", "fp_academy.jpg", "CM5") {}

// Returns the display name of the first creature the academy could train, not its id. An empty
// result means none was found, and areRequirementsMet relies on that.
std::string Underused02Academy::monsterToTrain() {
  const BFOUNDATION* academy = GLOBAL::_bAcademy();
  if (!academy || !GLOBAL::player()) return "";
  const std::int64_t level = academy->_lvl.Get();
  const catalogue::BuildingProps* props = GLOBAL::buildingRecord(kAcademy);
  // A missing catalogue record counts as top level, which closes the equal-level case below and
  // leaves only creatures whose level is below the academy's.
  const bool topLevel = !props || level >= props->levelCount();
  const auto& records = GLOBAL::player()->m_upgrades;
  for (const CreatureTable::Entry* entry : CREATURELOCKER::GetAppropriateCreatures()) {
    if (!entry) continue;
    const auto& [id, row] = *entry;
    auto it = records.find(id);
    if (it == records.end()) return "";
    const AcademyRecord& r = it->second;
    // A creature below the academy's level qualifies outright. At an equal level, the academy must
    // not be at its top, its level must reach the creature's page and r.time must be zero: with
    // academy and creature both at 2, page 1 and no time set, it qualifies unless 2 is the top
    // level.
    if (r.level < level || (r.level == level && !topLevel && level >= row.page && !r.time)) return KEYS::Get(row.name);
  }
  return "";
}

bool Underused02Academy::areRequirementsMet() {
  if (!GLOBAL::_bAcademy() || townHallLevel() < 3 || !GLOBAL::townHall()) return false;
  bool idle = false;
  // One academy with nothing in _upgrading is enough, even when others are busy.
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b->_type == kAcademy && b->_upgrading.empty()) idle = true;
  return idle && quietLongEnough() && !monsterToTrain().empty();
}

void Underused02Academy::onButtonClick() {
  ACADEMY::Show(GLOBAL::_bAcademy());
  POPUPS::Next();
}

// --- the hex-map opt-in ---

const std::vector<std::string>& Maproom3OptInPopup::pictures() {
  static const std::vector<std::string> files{"fp_world_map_popup1.jpg", "fp_world_map_popup2.jpg",
                                              "fp_world_map_popup3.jpg"};
  return files;
}

// The picture is drawn once, when the message is made, so the same object keeps it however often
// it is shown.
Maproom3OptInPopup::Maproom3OptInPopup()
    : KeywordMessage(kKeyword, "btn_joinnow", pictures()[static_cast<std::size_t>(cosmeticRandom().range(0, 3))]) {}

// Moves the queue on before asking the confirmation popup to show; nothing else about the map is
// changed in this handler.
void Maproom3OptInPopup::onButtonClick() {
  POPUPS::Next();
  MapRoom3ConfirmMigrationPopup::instance().Show(false);
}

}  // namespace qf::frontPage
