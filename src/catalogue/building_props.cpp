/*
 * Answers questions about one building record by reading its optional lists at a level: prices,
 * count limits, refunds, points, build times and texts. Absent lists give a null pointer, an empty
 * optional, zero, no limit or a plain fallback, so callers need not test the fields first. The
 * count test runs as a chain: gatingLevel picks the level, countLimit reads the allowance there
 * and countVerdict compares it with the buildings standing. The requirement tests see the yard
 * through a context, apart from the underhall level, which comes from a stat.
 */
#include "catalogue/building_props.hpp"

#include <algorithm>
#include <cmath>

#include "catalogue/hooks.hpp"

namespace qf::catalogue {

const LayerEntry* PictureSet::find(std::string_view layer) const {
  for (const auto& [name, entry] : layers) {
    if (name == layer) return &entry;
  }
  return nullptr;
}

int BuildingProps::levelCount() const { return costs ? static_cast<int>(costs->size()) : 0; }

std::optional<int> BuildingProps::atLevel(const std::optional<IntList>& list, int level) {
  if (!list) return std::nullopt;
  // Levels 0 and 1 both read entry 0, so a level 0 building shows its level 1 values.
  const auto i = static_cast<std::size_t>(levelIndex(level));
  if (i >= list->size()) return std::nullopt;
  return (*list)[i];
}

const CostLevel* BuildingProps::costFrom(int level) const {
  // Null at the top level means there is no next step: with 5 entries, levels 0 to 4 have a price
  // and level 5 has none.
  if (!costs || level < 0 || static_cast<std::size_t>(level) >= costs->size()) return nullptr;
  return &(*costs)[static_cast<std::size_t>(level)];
}

const CostLevel* BuildingProps::fortifyCostFrom(int fortification) const {
  if (!fortify_costs || fortification < 0 || static_cast<std::size_t>(fortification) >= fortify_costs->size())
    return nullptr;
  return &(*fortify_costs)[static_cast<std::size_t>(fortification)];
}

bool BuildingProps::buildNeedsUnderhall() const {
  const CostLevel* first = costFrom(0);
  return first && !first->re.empty() && first->re.front().type == kUnderhallId;
}

int BuildingProps::gatingLevel(std::optional<int> coreLevel, bool descentPassed) const {
  // No core building gives 0 before anything else is looked at, so the stat and the rewarded
  // exception count only once a core stands.
  if (!coreLevel) return 0;
  if (buildNeedsUnderhall()) {
    if (descentPassed) return statGet(kUnderhallLevelStat);
    return isRewarded() ? 9 : 0;
  }
  return *coreLevel;
}

CountLimit BuildingProps::countLimit(int gatingLevel) const {
  CountLimit out;
  if (!quantity || quantity->empty()) {
    out.none = true;
    return out;
  }
  const IntList& q = *quantity;
  const std::size_t n = static_cast<std::size_t>(std::max(gatingLevel, 0));
  const auto at = [&](std::size_t i) { return i < q.size() ? q[i] : 0; };
  if (isDecoration()) {
    out.limit = out.next = q.front();
  } else {
    // With [0, 1, 3], level 1 gives limit 1 and next 3; level 2 gives limit 3 and next 0, as no
    // entry follows; level 7 holds at the last entry for both.
    out.limit = n < q.size() ? q[n] : q.back();
    out.next = n < q.size() ? at(n + 1) : out.limit;
  }
  if (out.limit == 0) {
    // neededLevel is the index of the first positive entry: [0, 0, 1] at level 0 gives 2. Without
    // one it equals the list's size and has no meaning.
    const auto first = std::find_if(q.begin(), q.end(), [](int v) { return v > 0; });
    if (first == q.end()) out.none = true;  // no level ever allows one: no limit applies
    out.neededLevel = static_cast<int>(first - q.begin());
  } else if (out.limit < 0) {
    out.none = true;
  }
  return out;
}

CountVerdict BuildingProps::countVerdict(int gatingLevel, int standing) const {
  const CountLimit c = countLimit(gatingLevel);
  // This test goes first because a result without a limit can also carry limit 0, which would
  // otherwise read as NeedsLevel.
  if (c.none) return CountVerdict::Allowed;
  if (c.limit == 0) return CountVerdict::NeedsLevel;
  if (standing < c.limit) return CountVerdict::Allowed;
  return c.next > c.limit ? CountVerdict::AtLimitMoreLater : CountVerdict::AtLimit;
}

RecycleValue BuildingProps::recycleValue(int level) const {
  RecycleValue v;
  if (isRewarded() || !costs || costs->empty()) return v;
  // A level 0 building gives back its whole first price, unhalved. From level 1 the paid steps are
  // summed and then halved: r1 steps of 100 and 201 give 301, so 150 at level 2.
  if (level <= 0) {
    const CostLevel& c = costs->front();
    return {c.r1, c.r2, c.r3, c.r4, c.r5.value_or(0)};
  }
  const std::size_t upto = std::min(static_cast<std::size_t>(level), costs->size());
  for (std::size_t i = 0; i < upto; ++i) {
    const CostLevel& c = (*costs)[i];
    v.r1 += c.r1;
    v.r2 += c.r2;
    v.r3 += c.r3;
    v.r4 += c.r4;
    v.r5 += c.r5.value_or(0);
  }
  // Each resource halved on its own, rounded down (amounts are never negative).
  for (std::int64_t* r : {&v.r1, &v.r2, &v.r3, &v.r4, &v.r5}) *r /= 2;
  return v;
}

std::int64_t BuildingProps::constructionPoints() const {
  const CostLevel* c = costFrom(0);
  if (!c) return 0;
  // time / 2 + (r1 + r2 + r3 + r4) / 10, rounded down as one value.
  const std::int64_t sum = std::int64_t{c->r1} + c->r2 + c->r3 + c->r4;
  // Rounding once matters: time 15 with 25 resources gives 7.5 + 2.5 = 10, while rounding each
  // part would give 9.
  const double exact = static_cast<double>(c->time) / 2.0 + static_cast<double>(sum) / 10.0;
  return static_cast<std::int64_t>(std::floor(exact)) + (id == 14 ? 100 : 0);
}

std::int64_t BuildingProps::stepPoints(const CostLevel& step) {
  const std::int64_t sum = std::int64_t{step.time} + step.r1 + step.r2 + step.r3 + step.r4;
  return static_cast<std::int64_t>(std::floor(static_cast<double>(sum) / 3.0));
}

std::int64_t BuildingProps::prefabBuildTime(int level) const {
  std::int64_t total = 0;
  if (!costs) return 0;
  const std::size_t upto = std::min(static_cast<std::size_t>(std::max(level, 0)), costs->size());
  for (std::size_t i = 0; i < upto; ++i) total += (*costs)[i].time;
  return total;
}

int BuildingProps::resourcesPerSecond(int cellLevel, bool thirdGenerationCell) const {
  if (!thirdGenerationCell || !rps) return 0;
  // Index cell level x 0.1 - 1, cut toward zero (cell levels 1-19 read entry 0).
  const double index = std::trunc(static_cast<double>(cellLevel) * 0.1 - 1.0);
  // Cell level 5 gives -0.5, cut to -0.0, which is not below 0 and so reads entry 0; level 25
  // gives 1.5, so entry 1.
  if (cellLevel <= 0 || index < 0 || index >= static_cast<double>(rps->size())) return 0;
  return (*rps)[static_cast<std::size_t>(index)];
}

std::optional<std::string> BuildingProps::additionalUpgradeInfoAt(int level) const {
  if (!additionalUpgradeInfo || level < 1) return std::nullopt;
  const auto i = static_cast<std::size_t>(level - 1);
  if (i >= additionalUpgradeInfo->size()) return std::nullopt;
  return (*additionalUpgradeInfo)[i];
}

const std::string& BuildingProps::nameForLevel(int level) const {
  if (names && names->size() > 1) {
    const auto i = static_cast<std::size_t>(levelIndex(level));
    if (i < names->size()) return (*names)[i];
  }
  return name;
}

std::optional<std::string> BuildingProps::descriptionForLevel(int level) const {
  if (descriptions && descriptions->size() > 1) {
    const auto i = static_cast<std::size_t>(levelIndex(level));
    if (i < descriptions->size()) return (*descriptions)[i];
  }
  return description;
}

bool requirementMet(const Requirement& r, const RequirementContext& ctx) {
  if (r.type == 0 && r.count == 0 && r.minLevel == 0) return true;
  if (r.type == kUnderhallId && ctx.underhallByStat) {
    if (ctx.rewardedMeets999) return true;
    if (ctx.needDescentFor999 && !ctx.descentPassed) return false;
    // The Ashdeep town hall counts as one building once the stat reaches the level.
    return (statGet(kUnderhallLevelStat) >= r.minLevel ? 1 : 0) >= r.count;
  }
  // Without a counting function nothing is standing, so a count above 0 fails.
  const int have = ctx.countStanding ? ctx.countStanding(r.type, r.minLevel) : 0;
  return have >= r.count;
}

bool hasRequirements(const CostLevel& step, const RequirementContext& ctx) {
  // An empty list is met, and triples do not use buildings up: one building can satisfy several.
  return std::all_of(step.re.begin(), step.re.end(),
                     [&](const Requirement& r) { return requirementMet(r, ctx); });
}

RequirementLine requirementLine(const Requirement& r) {
  if (r.count > 1) return r.minLevel > 1 ? RequirementLine::CountAtLevel : RequirementLine::NameTimesCount;
  return r.minLevel > 1 ? RequirementLine::NameAtLevel : RequirementLine::Name;
}

bool isRealmType(int type) {
  switch (type) {
    case 129:
    case 132:
    case 133:
    case 134:
    case 136:
    case 137:
      return true;
    default:
      return false;
  }
}

}  // namespace qf::catalogue
