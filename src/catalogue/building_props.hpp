#pragma once
// The building property record: the fixed data of one building type in one table.
// Every field but id and name is optional; an absent field differs from 0/false/empty.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf::catalogue {

// [building type, count, minimum level].
struct Requirement {
  int type = 0;
  int count = 0;
  int minLevel = 0;
  bool operator==(const Requirement&) const = default;
};

// The price and duration of one level step (or one fortification step).
struct CostLevel {
  int r1 = 0, r2 = 0, r3 = 0, r4 = 0;
  std::optional<int> r5;  // Radud part, only on records that carry it
  int time = 0;           // seconds
  std::vector<Requirement> re;
  bool operator==(const CostLevel&) const = default;
};

// Weapon values of one level; each key only where the record gives it.
struct StatLevel {
  std::optional<double> range, damage, rate, speed, splash, shots, duration, radius;
  bool operator==(const StatLevel&) const = default;
};

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// One layer of a picture set: a file and, where the data gives it, its geometry (the rest
// comes from the art-data table by picture key).
struct LayerEntry {
  std::string file;
  std::optional<Point> point;  // still picture: top-left corner relative to the position
  std::optional<Rect> rect;    // strip: frame rectangle relative to the position
  std::optional<int> frames;   // strip: frame count
  bool operator==(const LayerEntry&) const = default;
};

// Layer name ("top", "animdamaged", "front", ...) to entry, in the order of the data.
struct PictureSet {
  std::vector<std::pair<std::string, LayerEntry>> layers;
  const LayerEntry* find(std::string_view layer) const;
  bool operator==(const PictureSet&) const = default;
};

// imageData / fortImgData: a directory and one set per level key.
struct ImageData {
  std::string baseurl;
  std::map<int, PictureSet> sets;
  bool operator==(const ImageData&) const = default;
};

// One set of upgradeImgData / thumbImgData.
struct ButtonSet {
  std::string img;
  std::optional<std::string> silhouette_img;
  bool operator==(const ButtonSet&) const = default;
};
struct ButtonImageData {
  std::string baseurl;
  std::map<int, ButtonSet> sets;
  bool operator==(const ButtonImageData&) const = default;
};

using IntList = std::vector<int>;
using TextList = std::vector<std::string>;

// Count limit read from `quantity` at one gating level.
struct CountLimit {
  int limit = 0;        // allowed at this level
  int next = 0;         // decides "raise the town hall" versus "only build x"
  bool none = false;    // no limit at all (no list, no positive entry, a negative allowance)
  int neededLevel = 0;  // limit 0 with a non-zero entry further on: the first such index
};

// Outcome of the count test of the build check.
enum class CountVerdict {
  Allowed,
  NeedsLevel,        // limit 0: "base_builderr_thlevelreqd" / "..._uhlevelreqd" with neededLevel
  AtLimitMoreLater,  // limit reached, a higher level allows more: "base_builderr_uth" / "_uuh"
  AtLimit,           // limit reached for good: "base_builderr_onlybuildx" with the limit
};

// Resources of a recycle (r5 carried but not paid out).
struct RecycleValue {
  std::int64_t r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
  bool operator==(const RecycleValue&) const = default;
};

// What a requirement test can see of the yard.
struct RequirementContext {
  // Buildings of the type standing with at least this level (level 0 and stored ones excluded).
  std::function<int(int type, int minLevel)> countStanding;
  // The silhouette test also asks for the descent to be passed for type 999.
  bool needDescentFor999 = false;
  bool descentPassed = false;
  // The options window counts type 999 as met for a rewarded record.
  bool rewardedMeets999 = false;
  // Type 999 is the Ashdeep town hall read from the stat; off (fortification), it is counted
  // like any other type.
  bool underhallByStat = true;
};

struct BuildingProps {
  int id = 0;
  std::string name;

  std::optional<int> group, subgroup, order, buildStatus;
  std::optional<std::string> type;
  std::optional<TextList> names;
  std::optional<std::string> description;
  std::optional<TextList> descriptions;
  std::optional<int> size, cycle, attackgroup, attackType, tutstage, sale;
  std::optional<bool> isNew, block, locked, rewarded;
  std::optional<std::string> cls, hitCls;
  std::optional<std::vector<CostLevel>> costs;
  std::optional<IntList> quantity, hp, repairTime, capacity, produce, cycleTime;
  std::optional<std::vector<StatLevel>> stats;
  std::optional<IntList> damage;
  std::optional<bool> can_fortify;
  std::optional<std::vector<CostLevel>> fortify_costs;
  std::optional<std::vector<std::optional<std::string>>> additionalUpgradeInfo;
  std::optional<std::string> recycleconfirmationoverride;
  std::optional<bool> isImmobile, isUntargetable, isNoMoreInfoButton;
  std::optional<int> lifespan;
  std::optional<IntList> rps;
  std::optional<ImageData> imageData;
  std::optional<ButtonImageData> upgradeImgData, thumbImgData;
  std::optional<ImageData> fortImgData;
  std::optional<TextList> buildingbuttons;
  std::optional<std::string> lockedButtonOverlay;

  // --- flags with their "when missing" meaning ---
  bool isBlocked() const { return block.value_or(false); }
  bool isLocked() const { return locked.value_or(false); }
  bool isRewarded() const { return rewarded.value_or(false); }
  bool canFortify() const { return can_fortify.value_or(false); }
  bool isDecoration() const { return type && *type == "decoration"; }

  // --- levels ---
  // Number of levels: the length of `costs` (0 without costs).
  int levelCount() const;
  // Index of a per-level list for a building at `level` (level - 1, 0 at level 0).
  static int levelIndex(int level) { return level > 0 ? level - 1 : 0; }
  // Entry of a per-level list at `level`; none when the list is absent or too short.
  static std::optional<int> atLevel(const std::optional<IntList>& list, int level);
  // `costs` entry l: the price of going from level l to l + 1 (0 builds it).
  const CostLevel* costFrom(int level) const;
  // `fortify_costs` entry f: fortification f to f + 1.
  const CostLevel* fortifyCostFrom(int fortification) const;

  // --- requirements ---
  // The first requirement of `costs` entry 0 names the Ashdeep town hall (999).
  bool buildNeedsUnderhall() const;
  // Gating level (GetBuildingTownHallLevel): 0 without a core building; the stat
  // "underhalLevel" for records whose first build requirement is 999 once the descent is
  // passed, before that 9 for a rewarded record and 0 otherwise; else the core's level.
  int gatingLevel(std::optional<int> coreLevel, bool descentPassed) const;

  // --- count limit ---
  CountLimit countLimit(int gatingLevel) const;
  // `standing` counts the type's buildings in the yard (any level), not the one placed.
  CountVerdict countVerdict(int gatingLevel, int standing) const;

  // --- value of a building ---
  RecycleValue recycleValue(int level) const;
  // Points for finishing the construction (costs entry 0), 100 more for the town hall.
  std::int64_t constructionPoints() const;
  // Points for finishing the upgrade or fortification step `step`.
  static std::int64_t stepPoints(const CostLevel& step);
  // Seconds to build a prefabricated building placed at level p.
  std::int64_t prefabBuildTime(int level) const;

  // Resource outpost income per second on a third-generation cell of `cellLevel`.
  int resourcesPerSecond(int cellLevel, bool thirdGenerationCell) const;
  // Town hall: the language key added to its upgrade text at `level`, if any.
  std::optional<std::string> additionalUpgradeInfoAt(int level) const;
  // Name and description for a level (per-level lists of the totem).
  const std::string& nameForLevel(int level) const;
  std::optional<std::string> descriptionForLevel(int level) const;

  // Recycle question key.
  std::string recycleQuestionKey() const {
    return recycleconfirmationoverride.value_or("msg_recycleconfirm");
  }
};

// One triple against the yard; [0, 0, 0] is always met, 999 reads the stat.
bool requirementMet(const Requirement& r, const RequirementContext& ctx);
// Every triple of the step, each on its own (HasRequirements).
bool hasRequirements(const CostLevel& step, const RequirementContext& ctx);

// Which of the four requirement line texts a triple takes.
enum class RequirementLine {
  Name,            // count 1, level 1: the building's name
  NameAtLevel,     // count 1, level > 1: "bdg_buildingrequirement" v1 level, v2 name
  NameTimesCount,  // count > 1, level 1: name + " x" + count
  CountAtLevel,    // count > 1, level > 1: "bdg_buildingsrequirement" v1 level, v2 name, v3 count
};
RequirementLine requirementLine(const Requirement& r);
// The name key of a requirement line: "#bi_townhall#" for 999, else the record's name.
inline constexpr std::string_view kUnderhallRequirementName = "#bi_townhall#";

// Realm types paid in the realm's resources outside the Ashdeep yards.
bool isRealmType(int type);

}  // namespace qf::catalogue
