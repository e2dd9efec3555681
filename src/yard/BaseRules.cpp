// Build, upgrade and fortify rules: the count limit by town-hall level, the requirements of
// a step and the price; and the town-hall level the yard's buildings imply.
#include <algorithm>
#include "shell/BaseModes.hpp"
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "catalogue/building_props.hpp"
#include "catalogue/hooks.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using catalogue::BuildingProps;
using catalogue::CostLevel;
using catalogue::Requirement;
using Json = value::Json;

const BuildingProps* recordOf(int type) { return GLOBAL::buildingRecord(type); }


std::int64_t underhallLevel() { return GLOBAL::StatGet(std::string(catalogue::kUnderhallLevelStat)); }

// Marks an error with no price and no short resource, so a caller can tell a rule refusal from a
// lack of resources by needResource being 0.
BuildCheckResult refused(const std::string& text) { return {true, text, std::nullopt, 0}; }
BuildCheckResult refusedKey(const std::string& key, const Json& placeholders = nullptr) {
  return refused(KEYS::Get(key, placeholders));
}

// The yard as the catalogue's requirement rule sees it. With `underhall`, a requirement on
// the Ashdeep town hall reads the stat "underhalLevel"; without, only the yard's buildings count.
catalogue::RequirementContext yardContext(bool underhall, bool needDescent = false) {
  catalogue::RequirementContext ctx;
  // The count is taken when the rule asks for it, so the context itself holds no copy of the
  // yard's buildings.
  ctx.countStanding = [](int type, int minLevel) { return BASE::hasNumBuildings(type, minLevel); };
  ctx.underhallByStat = underhall;
  ctx.needDescentFor999 = needDescent;
  // The descent is looked up only when the rule will need it; otherwise this stays false.
  ctx.descentPassed = needDescent && MAPROOM_DESCENT::DescentPassed();
  return ctx;
}

// Leaves the descent condition off; among the checks here only HasRequirements switches it on.
bool requirementMet(const Requirement& r, bool underhall) {
  return catalogue::requirementMet(r, yardContext(underhall));
}

// The short resource of a price, the highest-numbered one winning; 0 when none is short.
struct Shortfall {
  int resource = 0;
  double amount = 0;
};
// A price equal to the balance is not short. Later resources overwrite earlier ones: prices 100
// and 500 against balances 50 and 200 first give {1, 50}, then {2, 300}, which is returned.
Shortfall shortOf(const CostLevel& cost, const ResourceSet& balances) {
  Shortfall out;
  const int price[4] = {cost.r1, cost.r2, cost.r3, cost.r4};
  for (int n = 1; n <= 4; ++n) {
    const double balance = static_cast<double>(balances.get(n));
    if (price[n - 1] > balance) out = {n, price[n - 1] - balance};
  }
  return out;
}

std::string resourceName(int n, bool ashdeep) {
  const std::vector<std::string>& names = ashdeep ? GLOBAL::iresourceNames() : GLOBAL::_resourceNames();
  // Resource numbers start at 1 and the names at 0. A number of 0 wraps to a huge index, so it
  // fails the bounds test below and gives an empty name.
  const auto i = static_cast<std::size_t>(n - 1);
  return i < names.size() ? KEYS::Get(names[i]) : "";
}

// The keys of one family of refusals (upgrade or fortify).
struct StepKeys {
  // The two tables below fill these by position, so a new or moved field must be matched in both
  // of them.
  const char *noCore, *fully, *building, *upgrading, *fortifying, *partPrefix, *buildings, *resources;
  bool underhall;  // the Ashdeep town hall may be required
};
// With underhall true, an Ashdeep town hall requirement is checked against the stat and takes its
// name from the catalogue constant.
constexpr StepKeys kUpgradeKeys{"base_uperr_th",
                                "base_uperr_fully",
                                "base_uperr_stillbuilding",
                                "base_uperr_alreadyupgrading",
                                "base_uperr_stillfortifying",
                                "base_uperr_bdgpart",
                                "base_uperr_buildings",
                                "base_uperr_resources",
                                true};
// With underhall false, a fortify requirement is judged by the yard's buildings alone and takes
// its name from the building record.
constexpr StepKeys kFortifyKeys{"base_forterr_th",
                                "base_forterr_fully",
                                "base_forterr_stillbuilding",
                                "base_forterr_stillupgrading",
                                "base_forterr_stillfortifying",
                                "base_forterr_bdgpart",
                                "base_forterr_buildings",
                                "base_forterr_resources",
                                false};

// One part text of an unmet requirement: "<prefix>1".."<prefix>4" by count and level.
std::string requirementPart(const Requirement& r, const StepKeys& keys) {
  // Stays empty when the type has no record, so the name is then looked up with an empty key.
  std::string nameKey;
  if (keys.underhall && r.type == catalogue::kUnderhallId) {
    nameKey = std::string(catalogue::kUnderhallRequirementName);
  } else if (const BuildingProps* required = recordOf(r.type)) {
    nameKey = required->name;
  }
  const std::string n = KEYS::Get(nameKey);
  const std::string prefix = keys.partPrefix;
  // The placeholders change place between the four texts: v1 is the name in "1" and "3" but the
  // level in "2" and "4". A need for 3 buildings of level 2 ends in "4" with v1 = 2, v2 = the name
  // and v3 = 3.
  if (r.count == 1 && r.minLevel == 1) return KEYS::Get(prefix + "1", {{"v1", n}});
  if (r.count == 1) return KEYS::Get(prefix + "2", {{"v1", r.minLevel}, {"v2", n}});
  if (r.minLevel == 1) return KEYS::Get(prefix + "3", {{"v1", n}, {"v2", r.count}});
  return KEYS::Get(prefix + "4", {{"v1", r.minLevel}, {"v2", n}, {"v3", r.count}});
}

// The upgrade and fortify checks: state, requirements, then the price of step `step` of
// the list `steps`.
BuildCheckResult stepCheck(const BFOUNDATION& b, const std::vector<CostLevel>* steps, std::int64_t step,
                           const StepKeys& keys, bool ashdeepPrice) {
  // Costs start as a blank price rather than none, and stay blank when the state or a requirement
  // refuses the step.
  BuildCheckResult out{false, "", CostLevel{}, 0};
  // A missing list counts as length 0, so the chain below reports it as fully done.
  const std::int64_t length = steps ? static_cast<std::int64_t>(steps->size()) : 0;
  const char* stateKey = nullptr;
  // The first match decides the message, so a missing town hall outranks a finished list, and both
  // outrank a running countdown. The range test on step also guards the indexing further down.
  if (!GLOBAL::townHall()) {
    stateKey = keys.noCore;
  } else if (step >= length || step < 0) {
    stateKey = keys.fully;
  } else if (b._countdownBuild.Get() != 0) {
    stateKey = keys.building;
  } else if (b._countdownUpgrade.Get() != 0) {
    stateKey = keys.upgrading;
  } else if (b._countdownFortify.Get() != 0) {
    stateKey = keys.fortifying;
  }
  if (stateKey) {
    out.error = true;
    out.errorMessage = KEYS::Get(stateKey);
    return out;
  }
  // The current level is the index of the next step's price: at level 3 of a 5-entry list this is
  // entry 3, and at level 5 the chain above has already returned.
  const CostLevel& cost = (*steps)[static_cast<std::size_t>(step)];
  std::vector<std::string> parts;
  // The unmet requirements are collected before refusing, so the player sees them together in one
  // message.
  for (const Requirement& r : cost.re)
    if (!requirementMet(r, keys.underhall)) parts.push_back(requirementPart(r, keys));
  if (!parts.empty()) {
    out.error = true;
    out.errorMessage = KEYS::Get(keys.buildings, {{"v1", GLOBAL::Array2StringB(parts)}});
    return out;
  }
  // From here on the result carries the real price, also when the balance turns out to be short.
  out.costs = cost;
  const Shortfall s = shortOf(cost, ashdeepPrice ? BASE::_iresources() : BASE::_resources());
  if (s.resource) {
    out.error = true;
    out.needResource = s.resource;
    out.errorMessage = KEYS::Get(keys.resources, {{"v1", GLOBAL::FormatNumber(s.amount)},
                                                  {"v2", resourceName(s.resource, ashdeepPrice)}});
  }
  return out;
}

// The count step of CanBuild: a refusal text, or none.
std::optional<BuildCheckResult> countRefusal(const BuildingProps& rec, int type, std::int64_t level,
                                             bool realm) {
  // Levels are 64-bit but the catalogue takes an int, so an outsized value is clamped instead of
  // wrapping to a wrong level.
  const int gatingLevel = static_cast<int>(std::clamp<std::int64_t>(level, 0, std::numeric_limits<int>::max()));
  const catalogue::CountLimit limit = rec.countLimit(gatingLevel);
  // Neither level nor countdown is looked at, so a building still under construction uses up its
  // place. The one held in _newBuilding is left out, or it would count against itself.
  int standing = 0;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->_type == type && b != GLOBAL::_newBuilding()) ++standing;
  // The catalogue gives the verdict; this switch only picks the text. AtLimit leaves the switch
  // for the plain limit message at the end.
  switch (rec.countVerdict(gatingLevel, standing)) {
    case catalogue::CountVerdict::Allowed:
      return std::nullopt;
    case catalogue::CountVerdict::NeedsLevel:
      return refusedKey(realm ? "base_builderr_uhlevelreqd" : "base_builderr_thlevelreqd",
                        {{"v1", limit.neededLevel}});
    case catalogue::CountVerdict::AtLimitMoreLater: {
      // The Ashdeep wording follows the building's type as well as the yard, since such a type can
      // also be asked for from a surface yard.
      const bool ashdeep = BASE::isAshdeepBuilding(type) || BASE::isAshdeepMainYardOrOutpost();
      return refusedKey(ashdeep ? "base_builderr_uuh" : "base_builderr_uth");
    }
    case catalogue::CountVerdict::AtLimit:
      break;
  }
  return refusedKey("base_builderr_onlybuildx", {{"v1", limit.limit}});
}

}  // namespace

// Runs its checks in a fixed order and returns the first refusal: tutorial, whose yard it is,
// descent, count, requirements, then price. Unlike stepCheck it does not fill in the costs.
BuildCheckResult BASE::CanBuild(int type, bool skipCost) {
  const BuildingProps* rec = recordOf(type);
  // Callers only ask for types of the table; anything else is refused without a text.
  if (!rec) return refused("");
  // Rewarded buildings leave before the tutorial, count and price checks.
  if (rec->isRewarded()) return {};

  const std::string kind = rec->type.value_or("");
  // These two kinds are refused in build mode and are the only ones accepted outside it.
  const bool ownYardOnly = kind == "taunt" || kind == "gift";
  // A record without a stage counts as stage 0, and one at the current stage is already open.
  if (TUTORIAL::isRunning() && rec->tutstage.value_or(0) > TUTORIAL::_stage())
    return refusedKey("base_builderr_locked");
  if (inBuildMode() && ownYardOnly) return refusedKey("base_builderr_ownyard1");
  if (!inBuildMode() && !ownYardOnly) return refusedKey("base_builderr_ownyard2");

  BFOUNDATION* core = GLOBAL::townHall();
  // Without a town hall the count limit is judged at level 0.
  std::int64_t level = core ? core->_lvl.Get() : 0;
  bool realm = isAshdeepMainYardOrOutpost();
  // For these buildings the limit follows the Ashdeep town hall's recorded level, not the level of
  // the hall standing here. The descent is tested first, so a player who has not passed it gets
  // that message rather than the one about level 0.
  if (core && rec->buildNeedsUnderhall()) {
    if (!MAPROOM_DESCENT::DescentPassed()) return refusedKey("ashdeep_building_requirement");
    level = underhallLevel();
    // Here realm only selects the wording of the level message in countRefusal.
    realm = true;
    if (level == 0) return refusedKey("base_builderr_noashstate", {{"v1", 0}});
  }
  if (auto refusal = countRefusal(*rec, type, level, realm)) return *refusal;

  const CostLevel* cost = rec->costFrom(0);
  // The first unmet requirement ends the check with one general text; stepCheck lists them by name
  // instead. This still runs with skipCost, which only leaves out the price.
  if (cost)
    for (const Requirement& r : cost->re)
      if (!requirementMet(r, true)) return refusedKey("requirements_notmet");

  BuildCheckResult out;
  if (cost && !skipCost && inBuildMode()) {
    // The type, not the yard, decides which balance has to cover the price.
    const bool ashdeep = isAshdeepBuilding(type);
    const Shortfall s = shortOf(*cost, ashdeep ? _iresources() : _resources());
    if (s.resource) {
      out.error = true;
      out.needResource = s.resource;
      out.errorMessage =
          "You need " + GLOBAL::FormatNumber(s.amount) + " more " + resourceName(s.resource, ashdeep);
    }
  }
  return out;
}

// The current level serves as the step index. A type without a record or costs passes a null list,
// which stepCheck reports as fully upgraded, provided a town hall stands.
BuildCheckResult BASE::CanUpgrade(const BFOUNDATION& building) {
  if (building._class == "mushroom") return {};
  const BuildingProps* rec = recordOf(building._type);
  const std::vector<CostLevel>* steps = rec && rec->costs ? &*rec->costs : nullptr;
  return stepCheck(building, steps, building._lvl.Get(), kUpgradeKeys, isAshdeepBuilding(building._type));
}

// Works like CanUpgrade with the fortification level as the step, but the price is held against
// _resources() for any type.
BuildCheckResult BASE::CanFortify(const BFOUNDATION& building) {
  if (building._class == "mushroom") return {};
  const BuildingProps* rec = recordOf(building._type);
  // A type that cannot be fortified is refused with an empty text, so a caller should not count on
  // a message being there.
  if (!rec || !rec->canFortify()) return {true, "", CostLevel{}, 0};
  const std::vector<CostLevel>* steps = rec->fortify_costs ? &*rec->fortify_costs : nullptr;
  return stepCheck(building, steps, building._fortification.Get(), kFortifyKeys, false);
}

// Stricter than the build and upgrade checks: it reads the Ashdeep town hall by its stat and also
// switches on the descent condition.
bool BASE::HasRequirements(const CostLevel& cost) {
  return catalogue::hasRequirements(cost, yardContext(true, true));
}

// Counts buildings of the type at minLevel or above. With stopAtFirst the result is at most 1, so
// it then answers only whether one stands.
int BASE::hasNumBuildings(int type, int minLevel, bool stopAtFirst) {
  int n = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || b->_type != type || b->_lvl.Get() < minLevel) continue;
    ++n;
    if (stopAtFirst) break;
  }
  return n;
}

// --- the town-hall level the yard implies ---

namespace {

// Where a rule reads its number from.
enum class Source {
  Quest,    // a quest progress counter (main yard only)
  Level,    // the gathered level of a type (highest or last, by the type)
  Count,    // the number of the yard's towers of a type
  Harvest,  // the highest level over the four harvesters
  Trap,     // 1 when a booby trap stands
};
struct Condition {
  Source source;
  int type;           // building type for Level and Count
  const char* quest;  // counter name for Quest
  int atLeast;        // "> 0" is written as at least 1
};
// One met condition is enough for the rule; the others need not hold.
struct Rule {
  int level;
  std::vector<Condition> any;
};

Condition Q(const char* name, int n) { return {Source::Quest, 0, name, n}; }
Condition L(int type, int n) { return {Source::Level, type, nullptr, n}; }
Condition C(int type, int n) { return {Source::Count, type, nullptr, n}; }
Condition H(int n) { return {Source::Harvest, 0, nullptr, n}; }
Condition T() { return {Source::Trap, 0, nullptr, 1}; }

// Building types read from the yard's list: by their highest level, or by the level of the
// last one listed.
constexpr int kHighestTypes[] = {6, 13, 15, 17, 21, 26, 128, 129, 130, 132};
// The order of the yard's list matters for these: two of one type listed at level 5 and then 2 are
// read as 2. A type in neither list reads as level 0, so a new Level condition needs its type
// added to one of them.
constexpr int kLastTypes[] = {5, 8, 9, 10, 16, 19, 22, 23, 25, 51, 115};
// A new Count condition needs its type here, or its count stays 0.
constexpr int kTowerCountTypes[] = {20, 21, 129, 130, 132};

// Rules must stay in rising order, because the caller keeps the last one that matches. A type 8 at
// level 4 meets rules 2 to 5 and so implies level 5.
const std::vector<Rule>& surfaceRules() {
  static const std::vector<Rule> rules = {
      {2, {Q("brlvl", 4), Q("b6lvl", 2), L(9, 2), T(), L(5, 2), L(8, 1)}},
      {3,
       {Q("brlvl", 6), Q("b6lvl", 4), Q("b15lvl", 2), L(13, 2), L(15, 2), L(5, 3), C(20, 4), C(21, 4),
        L(8, 1), L(16, 1), L(51, 1), L(10, 1), L(22, 1), L(26, 1)}},
      {4,
       {Q("brlvl", 8), Q("b6lvl", 7), Q("b15lvl", 3), Q("b23lvl", 1), Q("b25lvl", 1), Q("b19lvl", 1),
        L(15, 3), L(26, 2), L(22, 2), C(20, 5), C(21, 5), L(19, 1), L(25, 1), L(115, 1), L(23, 1), L(13, 3),
        L(8, 4), L(5, 4)}},
      {5, {L(8, 4), L(5, 5), L(15, 4), L(19, 4), L(26, 3), L(22, 3)}},
      {6, {L(15, 5), L(19, 5), L(26, 4)}},
      {7, {L(15, 7), L(19, 6), L(26, 5), L(21, 7)}},
      {8, {L(15, 8), L(19, 7)}},
      {9, {L(15, 9), L(22, 4)}},
      {10, {L(15, 10), L(22, 5)}},
  };
  return rules;
}

// Same ordering rule as the surface table, but it ends at 6 and reads no quest counters.
const std::vector<Rule>& realmRules() {
  static const std::vector<Rule> rules = {
      {2, {L(128, 2), L(8, 2), T(), L(21, 2), L(130, 2), L(17, 1), H(4), L(6, 4), C(21, 3), C(130, 3)}},
      {3,
       {L(128, 3), L(8, 3), L(26, 1), L(13, 2), L(21, 3), L(130, 3), L(129, 1), L(132, 1), L(17, 2), H(6),
        L(6, 5)}},
      {4,
       {L(128, 4), L(8, 4), L(26, 2), L(13, 3), L(21, 4), L(130, 4), L(129, 2), L(132, 2), L(17, 3), H(8),
        L(6, 7), C(21, 4), C(130, 4)}},
      {5, {L(128, 5), L(26, 3), L(21, 6), L(130, 6), L(129, 4), L(132, 4), H(10), L(6, 9), C(129, 4)}},
      {6,
       {L(128, 6), L(26, 4), L(21, 7), L(130, 7), L(129, 6), L(132, 4), L(6, 10), C(21, 6), C(130, 6),
        C(129, 4), C(132, 3)}},
  };
  return rules;
}

// What the rules read, gathered once.
struct Gathered {
  std::map<int, std::int64_t> levels, counts;
  std::int64_t harvesters = 0;
  bool trap = false;
  bool quests = false;  // the progress counters count (main yard)

  // Anything not gathered reads as 0, which fails the conditions in both tables since they ask for
  // at least 1.
  std::int64_t read(const Condition& c) const {
    switch (c.source) {
      case Source::Quest:
        // Outside the main yard the counters are taken as 0, so only buildings can satisfy a rule
        // there.
        return quests ? QUESTS::counter(c.quest) : 0;
      case Source::Level:
        return levels.contains(c.type) ? levels.at(c.type) : 0;
      case Source::Count:
        return counts.contains(c.type) ? counts.at(c.type) : 0;
      case Source::Harvest:
        return harvesters;
      case Source::Trap:
        return trap ? 1 : 0;
    }
    return 0;
  }
};

// Walks the yard's list once for levels, harvesters and the trap, then the tower instances for the
// counts, so judging the rules needs no further search.
Gathered gather() {
  Gathered g;
  g.quests = BASE::isMainYard();
  const auto listed = [](const int* begin, const int* end, int type) {
    return std::find(begin, end, type) != end;
  };
  for (BFOUNDATION* b : BASE::buildings()) {
    if (!b) continue;
    const std::int64_t level = b->_lvl.Get();
    if (b->_type >= 1 && b->_type <= 4) g.harvesters = std::max(g.harvesters, level);
    // The level is not tested, so a trap at level 0 counts too.
    if (b->_type == 24) g.trap = true;
    if (listed(std::begin(kHighestTypes), std::end(kHighestTypes), b->_type)) {
      // The map creates a missing entry as 0, so the first building of a type always compares
      // against 0.
      std::int64_t& held = g.levels[b->_type];
      held = std::max(held, level);
    } else if (listed(std::begin(kLastTypes), std::end(kLastTypes), b->_type)) {
      g.levels[b->_type] = level;
    }
  }
  for (BTOWER* t : InstanceManager::getInstancesByClass<BTOWER>())
    if (t && listed(std::begin(kTowerCountTypes), std::end(kTowerCountTypes), t->_type)) ++g.counts[t->_type];
  return g;
}

}  // namespace

// Gathers the yard once and tests the whole table without stopping at a rule that fails. A lone
// type 21 at level 7 on the surface meets none of rules 2 to 6 but does meet rule 7, so the result
// is 7.
int BASE::CaluclateExpectedTownHallLevel() {
  const Gathered g = gather();
  // A yard that meets no rule, even an empty one, stands for level 1.
  int level = 1;
  for (const Rule& rule : isAshdeepMainYardOrOutpost() ? realmRules() : surfaceRules())
    if (std::any_of(rule.any.begin(), rule.any.end(),
                    [&](const Condition& c) { return g.read(c) >= c.atLeast; }))
      level = rule.level;
  return level;
}

bool BASE::isShopPromoValid() {
  // The promotion ran in 2011 only, by the game's date in universal time (the game clock, so
  // tests and replays decide it too).
  const std::time_t now = static_cast<std::time_t>(GLOBAL::Timestamp());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // tm_year counts from 1900, so a value of 111 is the one that passes.
  return utc.tm_year + 1900 == 2011;
}

}  // namespace qf
