#pragma once
// The loaded yard: which yard it is and whose, where its load stands, its buildings,
// resources, save state, base value and level, and the predicates and finders the rest of
// the game branches on. One yard is loaded at a time; every member is static and its state
// lives in the game context.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monsters/champions/GuardianRecord.hpp"
#include "platform/core/value.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/utils/SecNum.hpp"
#include "yard/BaseTypes.hpp"
#include "yard/BuildCheckResult.hpp"

namespace qf {

class BFOUNDATION;

namespace base {
// Keys of a letter and an id ("b2", "b10") in the ids' numeric order: "b2" before "b10".
struct IdKeyOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    const std::size_t da = a.find_first_of("0123456789"), db = b.find_first_of("0123456789");
    const std::string_view pa(a.data(), std::min(da, a.size())), pb(b.data(), std::min(db, b.size()));
    if (pa != pb) return pa < pb;
    const std::string_view na = std::string_view(a).substr(pa.size()), nb = std::string_view(b).substr(pb.size());
    if (na.size() != nb.size()) return na.size() < nb.size();
    return na < nb;
  }
};
using Text = std::string;
using Json = value::Json;
using Reals = std::vector<double>;
using Buildings = std::vector<BFOUNDATION*>;
using Owned = std::vector<std::unique_ptr<BFOUNDATION>>;
using BuildingMap = std::map<std::string, BFOUNDATION*, IdKeyOrder>;
using StoredMap = std::map<std::string, SecNum>;
using JsonList = std::vector<Json>;
using Int64 = std::int64_t;
using U32 = std::uint32_t;
using OptPoint = std::optional<Point>;
using Guardians = GuardianRecords;
using Purchase = std::optional<PendingPurchase>;
}  // namespace base

// X(type, name, start value)
#define QF_BASE_MEMBERS(X)                                 \
  /* identity */                                           \
  X(base::Int64, _baseID, 0)                               \
  X(std::int32_t, _loadedBaseID, 0)                        \
  X(std::int32_t, _loadedFriendlyBaseID, 0)                \
  X(base::U32, _loadedYardType, 0)                         \
  X(base::U32, m_yardType, EnumYardType::MAIN_YARD)        \
  X(std::int32_t, _userID, 0)                              \
  X(double, _loadedFBID, 0)                                \
  X(base::Text, _ownerName, )                              \
  X(base::Text, _ownerPic, )                               \
  X(base::Text, _baseName, )                               \
  X(std::int32_t, _baseSeed, 0)                            \
  X(std::int32_t, _wmID, 0)                                \
  X(std::int32_t, _allianceID, 0)                          \
  X(std::int32_t, _attackID, 0)                            \
  X(base::Int64, _lastSaveID, 0)                           \
  X(base::Json, loadObject, base::Json::object())          \
  X(base::Reals, s_eventBases, )                           \
  /* load progress */                                      \
  X(bool, _loading, false)                                 \
  X(base::JsonList, _loadBase, )                           \
  X(base::JsonList, _addtionalLoadArguments, )             \
  X(bool, _loadedSomething, false)                         \
  X(bool, _firstBaseLoaded, true)                          \
  X(bool, s_processing, false)                             \
  X(base::Int64, _lastProcessed, 0)                        \
  X(base::Int64, _currentTime, 0)                          \
  X(base::Int64, _lastProcessedB, 0)                       \
  X(double, _catchupTime, 0)                               \
  X(base::Int64, _timer, 0)                                \
  X(double, _tmpPercent, 0)                                \
  /* save and page state */                                \
  X(std::int32_t, _saveCounterA, 0)                        \
  X(std::int32_t, _saveCounterB, 0)                        \
  X(bool, _saving, false)                                  \
  X(bool, _paging, false)                                  \
  X(base::Int64, _lastSaved, 0)                            \
  X(base::Int64, _loadTime, 0)                             \
  X(base::Int64, _lastSaveRequest, 0)                      \
  X(std::int32_t, _saveOver, 0)                            \
  X(bool, _returnHome, false)                              \
  X(std::int32_t, _saveProtect, 0)                         \
  X(std::int32_t, _saveErrors, 0)                          \
  X(std::int32_t, _pageErrors, 0)                          \
  X(bool, _blockSave, false)                               \
  X(std::int32_t, _lastPaged, 0)                           \
  X(bool, _ashdeepSaveLoad, false)                         \
  X(base::Purchase, _pendingPurchase, )                    \
  X(std::int32_t, _pendingPromo, 0)                        \
  X(std::int32_t, _pendingFBPromo, 0)                      \
  X(base::JsonList, _pendingFBPromoIDs, )                  \
  X(std::int32_t, _percentDamaged, 0)                      \
  X(base::Json, _oldSiegeData, base::Json::object())       \
  /* resources */                                          \
  X(ResourceSet, _resources, )                             \
  X(ResourceSet, _iresources, )                            \
  X(DeltaResources, _deltaResources, )                     \
  X(DeltaResources, _ideltaResources, )                    \
  X(DeltaResources, _savedDeltaResources, )                \
  X(DeltaResources, _isavedDeltaResources, )               \
  X(SecNum, _credits, 0)                                   \
  X(SecNum, _hpCredits, 0)                                 \
  X(double, _bankedValue, 0)                               \
  X(ResourceSet, _GIP, )                                   \
  X(base::Json, _processedGIP, base::Json::object())       \
  X(base::Json, _rawGIP, base::Json::object())             \
  X(base::Int64, _lastProcessedGIP, 0)                     \
  X(base::Json, s_resourceCells, base::Json::object())     \
  /* base value and level (thresholds exceed 32 bits) */   \
  X(std::int32_t, _baseLevel, 0)                           \
  X(double, _baseValue, 0)                                 \
  X(double, _basePoints, 0)                                \
  X(double, _outpostValue, 0)                              \
  X(double, _angle, 0.8)                                   \
  /* buildings */                                          \
  X(base::Buildings, buildings, )                          \
  X(base::Owned, ownedBuildings, )                         \
  X(base::BuildingMap, _buildingsAll, )                    \
  X(base::BuildingMap, _buildingsWalls, )                  \
  X(base::BuildingMap, _buildingsTowers, )                 \
  X(base::BuildingMap, _buildingsMain, )                   \
  X(base::BuildingMap, _buildingsGifts, )                  \
  X(base::BuildingMap, _buildingsBunkers, )                \
  X(base::BuildingMap, _buildingsMushrooms, )              \
  X(base::Buildings, _buildingsHousing, )                  \
  X(base::StoredMap, _buildingsStored, )                   \
  X(std::int64_t, _buildingCount, 0)                       \
  X(base::Json, _buildingData, base::Json::object())       \
  X(base::Json, _buildingHealthData, base::Json::object()) \
  X(base::Json, _rawMonsters, base::Json::object())        \
  X(base::JsonList, _mushroomList, )                       \
  X(base::Int64, _lastSpawnedMushroom, 0)                  \
  X(base::Guardians, _guardianData, )                      \
  /* status sent by the server */                          \
  X(base::Int64, _isProtected, 0)                          \
  X(base::Int64, _isReinforcements, 0)                     \
  X(base::Int64, _isSanctuary, 0)                          \
  X(std::int32_t, _isFan, 0)                               \
  X(std::int32_t, _isBookmarked, 0)                        \
  X(std::int32_t, _installsGenerated, 0)                   \
  X(double, _damagedBaseWarnTime, 0)                       \
  X(std::int32_t, _takeoverFirstOpen, 0)                   \
  X(base::Text, _takeoverPreviousOwnersName, )             \
  /* attacks and social items of the load */               \
  X(base::JsonList, _attackerArray, )                      \
  X(base::JsonList, _attackerNameArray, )                  \
  X(base::Json, _tempLoot, base::Json::object())           \
  X(base::JsonList, _tempGifts, )                          \
  X(base::JsonList, _tempSentGifts, )                      \
  X(base::JsonList, _tempSentInvites, )                    \
  /* screen */                                             \
  X(std::int32_t, _shakeCountdown, 0)                      \
  X(bool, _showingWhatsNew, false)                         \
  X(bool, _needCurrentCell, false)                         \
  X(base::OptPoint, _currentCellLoc, )

class BASE {
 public:
  BASE() = delete;

  // The most building records a load reply may bring. A yard's 800 by 800 ground holds 1,600
  // of the smallest footprint (20 by 20); this leaves room for any yard, and keeps the work a
  // load does bounded.
  static constexpr std::int64_t k_MAX_BUILDING_RECORDS = 4'000;

  struct State {
    State();
    ~State();
// Direct initialisation: braces would make a JSON start value a list holding it.
#define QF_BASE_FIELD(type, name, ...) type name __VA_OPT__(= type(__VA_ARGS__));
    QF_BASE_MEMBERS(QF_BASE_FIELD)
#undef QF_BASE_FIELD
    // Buildings cleared since the last frame, waiting to be freed.
    base::Owned removedBuildings;
    // Raised by every Cleanup: a save reply started before it belongs to a yard that is gone.
    std::uint64_t yardEpoch = 0;
    // The load flow: the request on the wire (the retry after an unreadable reply sends it
    // again) and whether this load already flipped the base root for "Incorrect map version".
    struct LoadRequest {
      std::string url;
      double userid = 0, baseid = 0;
      int type = -1;
      double cellId = 0;
    };
    LoadRequest lastLoad;
    bool rootFlipped = false;
    // Side effects of building a save record, held until a save reply confirms them, so a
    // failed post sends them again with the next record.
    struct SaveInFlight {
      std::optional<PendingPurchase> purchase;
      std::int64_t timePlayed = 0;
      value::Json achieved = value::Json::array();
      bool purchaseComplete = false;
      std::optional<value::Json> fbpromos;
      value::Json monsterUpdate = value::Json::array();  // map-cell updates by base id
    };
    SaveInFlight saveInFlight;
    bool overPosted = false;  // the end-of-attack save is on the wire
    // Saves a waiting load has sent after the one it first waited for (what changed while
    // that one was on the wire); bounded, so a yard that keeps changing still leaves.
    int loadSaveRounds = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }

#define QF_BASE_ACCESSOR(type, name, ...) \
  static type& name() { return state().name; }
  QF_BASE_MEMBERS(QF_BASE_ACCESSOR)
#undef QF_BASE_ACCESSOR

  // --- the four getters ---
  static std::uint32_t& yardType() { return m_yardType(); }
  static bool firstBaseLoaded() { return _firstBaseLoaded(); }
  static bool processing() { return s_processing(); }
  static const value::Json& resourceCells() { return s_resourceCells(); }

  // --- life cycle ---
  // Resets the save, page and status state; ends by forgetting the hub's yard pointers.
  static void Setup();
  // Empties the yard: every building, monster, layer and the per-load view state.
  static void Cleanup();

  // --- loads ---
  // Asks for a yard: loads now, after the save in flight, or not at all (false: refused).
  // userid and baseid both 0 name the player's own yard; type -1 keeps the yard type;
  // keyValuePair is one extra form field [key, value] for the request.
  static bool LoadBase(const std::string& url = "", double userid = 0, double baseid = 0,
                       const std::string& mode = "build", bool reloadOnError = false, int type = -1,
                       double cellId = 0, const value::Json& keyValuePair = nullptr);
  // Empties the yard and posts "load" in the current load mode.
  static void Load(const std::string& url = "", double userid = 0, double baseid = 0, int type = -1,
                   double cellId = 0);
  // The "load" reply and its transport failure.
  static void handleBaseLoadSuccessful(const value::Json& reply);
  static void handleBaseLoadError(const std::string& failure = "");
  // Loads the next outpost (the HUD's next-outpost button on the second-generation map).
  static void LoadNext();

  // --- building the yard from its record, catch-up and opening ---
  // Turns the held building records into buildings (or starter buildings) and starts the catch-up.
  static void Build();
  // Starts the catch-up of the offline time; ProcessB runs it on every frame.
  static void Process();
  static void ProcessB();
  // One catch-up step towards the target (game seconds).
  static void ProcessC(std::int64_t target);
  // Opens the simulated yard.
  static void ProcessD();
  // Repair and heal helpers behind the windows of the opening.
  static void repairAllBuildingsToMinimumPercentage(double fraction);
  static void startHealAllHelper();
  static void startHealWithRadud(std::int64_t price, double yardCost, double ashdeepCost,
                                 const std::vector<std::string>& groups);
  static void healRadudNowHelper();
  // Restores or raises the town hall to the level the yard's other buildings imply.
  static void RebuildTH();

  // --- save scheduling and purchases ---
  // Marks a save as due; immediate (or a pending purchase) takes it at once.
  static void Save(int saveOver = 0, bool returnHome = false, bool immediate = false,
                   bool ashdeepRoute = false);
  // Takes a save now; true when a request was posted.
  static bool SaveB();
  // Puts a purchase into the next save and saves at once; true when accepted.
  static bool Purchase(const std::string& itemCode, std::int64_t quantity, const std::string& source,
                       bool toInventory = false);
  // A purchase still waits for its save. Every Radud road asks first and does nothing while
  // one waits, so none runs into Purchase's refusal, which halts the game.
  static bool purchasePending();
  // Save scheduling, paging, auto-bank, housing cull and the shake; once a game second.
  static void Tick();
  // The periodic poll of the server ("updatesaved").
  static void Page();
  // --- the save record ---
  using SaveRecord = std::vector<std::pair<std::string, value::Json>>;
  // Prepares and builds the record a save sends (with the side effects that belong to it).
  static SaveRecord BuildSaveRecord();
  // The record's [name, value] pairs in the record's order, skipping names it does not hold.
  static SaveRecord getOrderedSaveVariablesFromObject(const value::Json& record);
  // Index in _guardianData of the first record of that type, -1 when none.
  static int getGuardianIndex(int type);
  static int _guardianDataNumNormal();
  // Starts the yard load that waited for the save.
  static void LoadBaseB();
  // Nothing is outstanding: no save due and none on the wire.
  static bool saveSettled() { return _saveCounterA() == _saveCounterB() && !_saving(); }

  // --- resources ---
  static std::int64_t Charge(int resource, double amount, bool testOnly = false, bool ashdeep = false);
  static double Fund(int resource, double amount, bool ignoreCap = false, BFOUNDATION* source = nullptr,
                     bool ashdeep = false, bool save = true);
  static void SaveDeltaResources();
  static void CleanDeltaResources();
  static void CalcResources();
  static double getEmpireResources(int resource);
  static void Shake(int frames) { _shakeCountdown() = frames; }
  static void ShakeB();

  // --- base value, level and footprint geometry ---
  static double CalcBaseValue();
  static void PointsAdd(double points);
  static BaseLevelInfo BaseLevel();
  static const std::array<std::int64_t, 100>& s_levels();
  static void GetBuildingOverlap(double x, double y, double size, std::vector<BFOUNDATION*>& out);
  static bool BuildingOverlap(Point p, int size, bool skipTraps, bool skipDestroyed = false,
                              bool skipDecorations = false, bool skipImmovable = false);
  static double EllipseEdgeDistance(double angle, double width, double height);
  static double EllipseEdgeDistanceSqrd(double angle, double width, double height);

  // --- yard-type predicates ---
  static bool isMainYard() { return is({EnumYardType::MAIN_YARD, EnumYardType::PLAYER}); }
  static bool isMainYardAshdeepOnly() { return is({EnumYardType::ASHDEEP_YARD}); }
  static bool isMainYardOrAshdeepMainYard() {
    return is({EnumYardType::MAIN_YARD, EnumYardType::ASHDEEP_YARD, EnumYardType::PLAYER});
  }
  static bool isAshdeepMainYardOrOutpost() {
    return is({EnumYardType::ASHDEEP_YARD, EnumYardType::ASHDEEP_OUTPOST});
  }
  static bool isOutpost() {
    return is({EnumYardType::OUTPOST, EnumYardType::RESOURCE, EnumYardType::STRONGHOLD,
               EnumYardType::FORTIFICATION});
  }
  static bool isOutpostMapRoom2Only() { return is({EnumYardType::OUTPOST}); }
  static bool isOutpostAshdeepOnly() { return is({EnumYardType::ASHDEEP_OUTPOST}); }
  static bool isOutpostOrAshdeepOutpost() { return isOutpost() || isOutpostAshdeepOnly(); }
  static bool isOutpostResource() { return is({EnumYardType::RESOURCE}); }
  static bool isOutpostStronghold() { return is({EnumYardType::STRONGHOLD}); }
  static bool isOutpostFortification() { return is({EnumYardType::FORTIFICATION}); }

  // --- finders and queries ---
  static bool isAshdeepBuilding(int type);
  static bool isAshdeepCreep(const std::string& code) { return !code.empty() && code[0] == 'I'; }
  static void addEventBaseException(double baseID);
  static bool isEventBaseId(double baseID);
  static BFOUNDATION* getBuildingByID(std::uint32_t id);
  static BFOUNDATION* findBuilding(int type);
  static double getEstimatedRepairDuration();
  static int getNumHousingHealsPerTick();
  static BFOUNDATION* FindClosestHousingToPoint(int x, int y, const BFOUNDATION* exclude = nullptr,
                                                bool skipUnfinished = true, bool skipDestroyed = true);

  // --- planner hooks ---
  static std::vector<BFOUNDATION*> getYardPlannerBuildings();
  static bool isBuildingIgnoredInYardPlannerSave(const BFOUNDATION& building);
  static BaseTemplate getTemplate();
  static void applyTemplate(BaseTemplate& plan);

  // --- the yard's building lists ---
  // Takes ownership of a building made for this yard (the building adds itself to the
  // registry and the maps when it is set up).
  static BFOUNDATION& adopt(std::unique_ptr<BFOUNDATION> building);
  // A cleared building leaves the yard's ownership; it is freed at the next frame, when no
  // code of its own can be running.
  static void release(BFOUNDATION& building);
  static void freeRemovedBuildings();
  // --- build, upgrade and fortify rules (BaseRules.cpp) ---
  static BuildCheckResult CanBuild(int type, bool skipCost = false);
  static BuildCheckResult CanUpgrade(const BFOUNDATION& building);
  static BuildCheckResult CanFortify(const BFOUNDATION& building);
  // Every requirement of the step is met (the Ashdeep town hall also needs the descent).
  static bool HasRequirements(const catalogue::CostLevel& cost);
  // The yard's buildings of the type at the level or higher; stops at 1 with the flag.
  static int hasNumBuildings(int type, int minLevel = 0, bool stopAtFirst = false);
  // The town-hall level the yard's other buildings imply (1..10, 1..6 in the realm).
  static int CaluclateExpectedTownHallLevel();
  static bool isShopPromoValid();

  // --- adding and selecting buildings (BaseAdding.cpp) ---
  // Starts placing a new building of the type; the building following the pointer, or none.
  static BFOUNDATION* addBuildingB(int type, bool skipCost = false);
  // The one building factory: a new, unplaced building of the type's class, owned by the
  // yard and registered; none for a type without a class.
  static BFOUNDATION* addBuildingC(int type);
  static void ShowFootprints();
  static void HideFootprints();
  static void BuildingSelect(BFOUNDATION& building, bool noInfo = false);
  static void BuildingDeselect();
  // "overlap" when the building's footprint at its display position is blocked, else "".
  static std::string BuildBlockers(const BFOUNDATION& building, bool outsideYard = false);
  // Lists a set-up building in the yard's maps by its kind.
  static void addToYardMaps(BFOUNDATION& building);
  static void removeFromYardMaps(BFOUNDATION& building);

 private:
  static bool is(std::initializer_list<std::uint32_t> types) {
    for (std::uint32_t t : types)
      if (yardType() == t) return true;
    return false;
  }
  static void onSaveReply(const value::Json& reply);
  static void onSaveFailure();
  static void onPageReply(const value::Json& reply);
  static void onPageFailure();
  static value::Json getChampionSaveData();
  static value::Json getAttackingPlayerGuardianSaveData();
  static value::Json getHousingSaveData();
  static value::Json getMR2MonsterUpdateSaveData();
  static bool guardianFlung();
  static void shakeStep();
};

}  // namespace qf
