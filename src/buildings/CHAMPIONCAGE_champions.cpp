// The cage as a building, and the champions it makes from their save records.
#include <algorithm>
#include <memory>
#include <string>

#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CHAMPIONCHAMBER.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterArena.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/GRID.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kCageSpawnSpread = 20;  // screen pixels either way around the cage
const std::string kCageOpenState = "open";

// The first record of the type that is not normal becomes normal; its log says so.
void markFirstNonNormal(GuardianRecords& list, int type) {
  for (const GuardianRecordPtr& g : list) {
    if (!g || g->t != type || g->normal()) continue;
    g->status = GuardianRecord::k_CHAMPION_STATUS_NORMAL;
    // The log is a comma-separated list of statuses: an empty one becomes "0", and "1,3" becomes
    // "1,3,0". The return that follows leaves later records of the type alone.
    g->log = g->log.empty() ? "0" : g->log + ",0";
    return;
  }
}

bool anyChampionInYard() {
  const std::vector<ChampionBase*>& list = CREATURES::_guardianList();
  // The list can hold null entries, so its size alone doesn't tell whether a champion is out.
  return std::any_of(list.begin(), list.end(), [](const ChampionBase* c) { return c != nullptr; });
}

}  // namespace

GuardianRecord* CHAMPIONCAGE::GetGuardianData(int type) {
  // A yard record wins whatever its status is; the chamber is asked only when the yard has no
  // record of the type. The pointer is borrowed from the list that holds the record.
  if (GuardianRecord* g = guardians::find(BASE::_guardianData(), type)) return g;
  const CHAMPIONCHAMBER* chamber = CHAMPIONCHAMBER::yardChamber();
  return chamber ? guardians::find(chamber->_frozen, type) : nullptr;
}

std::map<int, GuardianRecord*> CHAMPIONCAGE::GetAllGuardianData() {
  std::map<int, GuardianRecord*> out;
  for (const GuardianRecordPtr& g : BASE::_guardianData())
    if (g && g->normal() && getGuardianClassType(g->t) == CLASS_TYPE_BASIC) out[g->t] = g.get();
  // The chamber is walked second so that its record overwrites the yard's under the same type.
  // Frozen records are taken without the status and class tests made above.
  if (const CHAMPIONCHAMBER* chamber = CHAMPIONCHAMBER::yardChamber())
    for (const GuardianRecordPtr& g : chamber->_frozen)
      if (g) out[g->t] = g.get();
  return out;
}

std::int64_t CHAMPIONCAGE::GetFeedTime() {
  const ChampionBase* g = CREATURES::_guardian();
  return g ? g->_feedTime.Get() : 0;
}

std::int64_t CHAMPIONCAGE::GetNumFeeds() {
  const ChampionBase* g = CREATURES::_guardian();
  return g ? g->_feeds.Get() : 0;
}

bool CHAMPIONCAGE::canSpawnGuardian(int type) {
  const GuardianRecord* first = guardians::find(BASE::_guardianData(), type);
  return !first || first->normal();
}

void CHAMPIONCAGE::SpawnGuardian(int level, int feeds, std::int64_t feedTime, int type, std::int32_t health,
                                 const std::string& name, int foodBonus, int powerLevel) {
  Random& random = simulationRandom();
  // These draws come before the test whether a champion may be made, so a refused call also moves
  // the simulation's random sequence on.
  const double dx = random.rangeReal(-kCageSpawnSpread, kCageSpawnSpread);
  const double dy = random.rangeReal(-kCageSpawnSpread, kCageSpawnSpread);
  // The cage's x and y are screen coordinates. They are turned into a yard point here because
  // PointInCage adds its offsets in the yard and converts back to the screen itself.
  const Point centre = GRID::FromISO(x + dx, y + dy);
  // Only an exact 0 asks for a fresh period: at time 1000, with a table feed time of 3600, the
  // champion is next due at 4600. Any other value is kept, even one already past.
  if (feedTime == 0)
    feedTime = GLOBAL::Timestamp() +
               static_cast<std::int64_t>(GetGuardianProperty("G" + std::to_string(type), level, "feedTime").number());

  if (!CREATURES::getGuardian(type) && canSpawnGuardian(type)) {
    // The unique_ptr owns the champion until the arena adopts it. If addGuardian below turns a
    // champion down, it is destroyed at the end of this block and no record is exported.
    std::unique_ptr<ChampionBase> made =
        getGuardianSpawnClass(type)(ChampionArgs{.behaviour = "pen",
                                                 .position = PointInCage(centre),
                                                 .rotation = 0,
                                                 .targetCenter = centre,
                                                 .friendly = true,
                                                 .house = this,
                                                 .level = level,
                                                 .feeds = feeds,
                                                 .feedTime = static_cast<double>(feedTime),
                                                 .type = type,
                                                 .health = health,
                                                 .foodBonus = foodBonus,
                                                 .powerLevel = powerLevel});
    ChampionBase* champion = nullptr;
    // A basic champion takes the single _guardian() slot, so it is adopted first and the slot then
    // points at it. Any other kind has to be accepted by addGuardian before the arena takes it
    // over.
    if (getGuardianClassType(type) == CLASS_TYPE_BASIC) {
      champion = MonsterArena::instance().adopt(std::move(made));
      CREATURES::_guardian() = champion;
      markFirstNonNormal(BASE::_guardianData(), type);
      if (inBuildMode()) markFirstNonNormal(GLOBAL::_playerGuardianData(), type);
    } else if (CREATURES::addGuardian(made.get())) {
      champion = MonsterArena::instance().adopt(std::move(made));
    }
    if (champion) {
      champion->exportRecord();
      if (!name.empty()) champion->_name = name;
    }
  }
  QUESTS::Check("hatch_champ" + std::to_string(type), 1);
}

void CHAMPIONCAGE::RemoveGuardian(int type, int status) {
  CREATURES::removeGuardianType(type);
  guardians::changeStatus(type, status, true);
}

void CHAMPIONCAGE::RefundGuardian(int type, int level, int feeds, int powerLevel) {
  const auto takeOut = [](ChampionBase* champion) {
    CREATURES::removeGuardianType(champion->_type);
    champion->clear();
  };
  if (ChampionBase* out = CREATURES::getGuardian(type)) {
    // With the type not out, the chamber is used instead: a basic champion in the yard is frozen
    // rather than lost, and the type's own frozen record is let out.
    takeOut(out);
  } else if (CHAMPIONCHAMBER* chamber = CHAMPIONCHAMBER::yardChamber()) {
    if (ChampionBase* basic = CREATURES::_guardian()) chamber->freezeOut(*basic);
    // Out of the chamber as normal: the refunded champion replaces it right away.
    chamber->release(type);
  }
  // Catches a basic champion still out after either branch, for instance in a yard without a
  // chamber. A basic champion made below needs that one slot empty.
  if (ChampionBase* basic = CREATURES::_guardian()) takeOut(basic);
  auto* cage = dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get());
  if (cage && level > 0) {
    const std::string id = "G" + std::to_string(type);
    // Passing the present time rather than 0 keeps SpawnGuardian from granting a fresh feed
    // period, which is what makes the refunded champion hungry at once.
    cage->SpawnGuardian(level, feeds, GLOBAL::Timestamp(), type,
                        value::toInt32(GetGuardianProperty(id, level, "health").number()), guardianName(id), 0,
                        powerLevel);
  }
  // Runs also when nothing was spawned, since at level 0 or without a cage the removals above
  // still have to be saved.
  BASE::Save();
}

// --- the building ---

void CHAMPIONCAGE::StopMoveB() {
  BFOUNDATION::StopMoveB();
  // Worked out after the base class has ended the move, so it is the pen's new place. Each
  // champion gets it as its centre before its cage mode starts again.
  const Point home = GRID::FromISO(x, y);
  for (ChampionBase* champion : CREATURES::_guardianList()) {
    if (!champion) continue;
    champion->_targetCenter = home;
    champion->changeModeCage();
  }
}

void CHAMPIONCAGE::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // A copy: the champions' records may be replaced in the list while it is walked.
  const GuardianRecords records = BASE::_guardianData();
  for (const GuardianRecordPtr& g : records) {
    // Type 0 marks a record without a champion, and one that isn't normal, such as a frozen one,
    // must not come back into the pen on load.
    if (!g || g->t == 0 || !g->normal()) continue;
    SpawnGuardian(static_cast<int>(g->l.Get()), static_cast<int>(g->fd), g->ft, g->t,
                  static_cast<std::int32_t>(g->hp.Get()), g->nm, static_cast<int>(g->fb.Get()),
                  static_cast<int>(g->pl.Get()));
    const ChampionBase* basic = CREATURES::_guardian();
    if (basic && g->l.Get() == 6) ACHIEVEMENTS::Check("upgrade_champ" + std::to_string(basic->_type), 1);
  }
}

void CHAMPIONCAGE::Tick(int seconds) {
  BFOUNDATION::Tick(seconds);
  // While the game catches up on elapsed time the picture is left alone; the base tick above and
  // the window's tick below still run.
  if (!GLOBAL::_catchup()) {
    const bool underAttack = WMATTACK::_inProgress() || MONSTERBAITER::_attacking();
    // The || binds before the ?:, so the cage is drawn open outside build mode and, during an
    // attack, in build mode too. The default state is left for build mode in peace.
    Render(!inBuildMode() || underAttack ? kCageOpenState : k_STATE_DEFAULT);
  }
  // The open flag also covers the selection window, during which the popup pointer is null, so
  // both are tested.
  if (_open() && _popup()) _popup()->Tick();
}

void CHAMPIONCAGE::PlaceB() {
  BFOUNDATION::PlaceB();
  // Placing and finishing construction both point the yard's slot at this cage, after the base
  // class has done its part. Code such as Show and RefundGuardian reaches the cage through that
  // slot.
  GLOBAL::_bCage() = this;
}

void CHAMPIONCAGE::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bCage() = this;
}

void CHAMPIONCAGE::Recycle() {
  // Champions are made with this cage as their house, so it can't go while one is out.
  if (anyChampionInYard()) {
    GLOBAL::Message(KEYS::Get("msg_cage_recycle"));
    return;
  }
  BFOUNDATION::Recycle();
}

void CHAMPIONCAGE::RecycleC() {
  // The slot is cleared only if it names this cage; recycling one that isn't registered must not
  // unhook the one that is.
  if (GLOBAL::_bCage().is(this)) GLOBAL::_bCage() = nullptr;
  BFOUNDATION::RecycleC();
}

// The base class is not called, so a positive delta is dropped just like a negative one.
double CHAMPIONCAGE::modifyHealth(double /*delta*/, ITargetable* /*source*/) { return 0; }

}  // namespace qf
