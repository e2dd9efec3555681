/*
 * Runs a raid that the player calls onto the own yard, from the saved choice to the retreat. One
 * shared state holds the queue, the side, the musk and the countdown: the window edits queue and
 * side there, PrepAttack starts the countdown, and Tick counts it down until Launch turns the
 * queue into spawn rows. The spawned groups stay in that state so that End can send them back.
 * Setup and Export carry the queue, side and musk through a save.
 */
#include "ai/MONSTERBAITER.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITERPOPUP.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterBase.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

constexpr double kBaiterFocusSeconds = 2;

// The arrows' directions in window order: the four diagonals first, then the straight sides.
constexpr double kBaiterSideDegrees[MONSTERBAITER::kSides] = {180, 270, 0, 90, 225, 315, 45, 135};

// An old save names the big-eyed kind by its older id.
Json queueWithOldKindRenamed(const Json& queue) {
  // A count already under C12 is replaced by the one from C100, not added to it.
  if (!queue.is_object() || !queue.contains("C100")) return queue;
  Json out = queue;
  out["C12"] = out["C100"];
  out.erase("C100");
  return out;
}

bool baiterSavedNonZero(const Json& saved, const char* key) {
  return saved.contains(key) && !value::looseEqualsZero(saved[key]);
}

void baiterBanner(const std::string& text) {
  if (const auto& warning = UI2::_warning()) warning->Update(text, MONSTERBAITER::kBannerSize);
}

const char* baiterPanicMusic() { return BASE::isAshdeepMainYardOrOutpost() ? "musicipanic" : "musicpanic"; }

}  // namespace

// The result is polar, with x the distance and y the degrees: index 5 gives (400, 315). An index
// out of range counts as side 0.
Point MONSTERBAITER::SidePoint(int index) {
  if (index < 0 || index >= kSides) index = 0;
  return {kSideDistance, kBaiterSideDegrees[index]};
}

int MONSTERBAITER::Level() {
  const BFOUNDATION* baiter = GLOBAL::_bBaiter();
  return baiter ? static_cast<int>(baiter->_lvl.Get()) : 0;
}

void MONSTERBAITER::Setup(const value::Json& saved) {
  if (!saved.is_object()) return;
  State& s = state();
  if (saved.contains("queue") && saved["queue"].is_object())
    s.queue = queueWithOldKindRenamed(saved["queue"]);
  if (baiterSavedNonZero(saved, "attackDir")) {
    s.attackDir = value::toInt32(value::toNumber(saved["attackDir"]));
    // Export writes the index alone, so the point has to be worked out again here.
    s.attackPt = SidePoint(s.attackDir);
  }
  if (baiterSavedNonZero(saved, "musk")) s.musk = value::toInt32(value::toNumber(saved["musk"]));
}

value::Json MONSTERBAITER::Export() {
  const State& s = state();
  return Json{{"queue", s.queue}, {"attackDir", s.attackDir}, {"musk", s.musk}};
}

void MONSTERBAITER::Update() {
  CallTrace::note("MONSTERBAITER.Update");
  const BFOUNDATION* baiter = GLOBAL::_bBaiter();
  if (!baiter) return;
  const catalogue::BuildingProps* record = GLOBAL::catalogue().liveRecord(TYPE);
  if (!record) return;
  const int level = static_cast<int>(baiter->_lvl.Get());
  if (auto limit = catalogue::BuildingProps::atLevel(record->capacity, level)) state().muskLimit = *limit;
  if (auto rate = catalogue::BuildingProps::atLevel(record->produce, level)) state().muskRate = *rate;
}

void MONSTERBAITER::Fill() { state().musk = state().muskLimit; }

int MONSTERBAITER::UnitCost(const std::string& id) {
  const double space = CREATURES::GetProperty(id, "cStorage");
  // An unreadable housing space costs 0, which the window takes as a kind that cannot be chosen.
  return std::isnan(space) ? 0 : value::toInt32(space);
}

int MONSTERBAITER::Cost(const value::Json& queue) {
  if (!queue.is_object()) return 0;
  // Summed in 64 bits and capped at the largest int, so a huge saved count cannot wrap round to a
  // small cost. Three monsters of 10 and two of 20 cost 70.
  long long cost = 0;
  for (const auto& [id, count] : queue.items())
    cost += static_cast<long long>(value::toInt32(value::toNumber(count))) * UnitCost(id);
  return static_cast<int>(std::min<long long>(cost, std::numeric_limits<int>::max()));
}

bool MONSTERBAITER::RaidRunning() {
  const State& s = state();
  // The first two cover a called raid from its send onwards; the other two also catch raids begun
  // elsewhere.
  return s.attacking != 0 || s.attPrep != 0 || WMATTACK::_inProgress() || CUSTOMATTACKS::_started();
}

void MONSTERBAITER::Tick() {
  CallTrace::note("MONSTERBAITER.Tick");
  if (!GLOBAL::_bBaiter()) return;
  State& s = state();
  // Refilled before the window refreshes, so its bar and buttons are worked out from the full
  // musk.
  s.musk = s.muskLimit;
  if (s.mc) s.mc->Update();
  // From a kCountdown of 4 the ticks show 3, 2 and 1, and the fourth tick shows the message and
  // launches.
  if (s.attPrep > 1) {
    baiterBanner(std::to_string(s.attPrep - 1));
    SOUNDS::PlayMusic(baiterPanicMusic());
    --s.attPrep;
  } else if (s.attPrep == 1) {
    baiterBanner(KEYS::Get("msg_dontpanic"));
    s.attPrep = 0;
    Launch();
  }
}

void MONSTERBAITER::Launch() {
  State& s = state();
  std::vector<RaidSpawnRow> rows;
  if (s.queue.is_object())
    for (const auto& [id, count] : s.queue.items()) {
      const int n = value::toInt32(value::toNumber(count));
      // The window stores a 0 for each row left unchosen, and those make no spawn row.
      if (n > 0) rows.push_back(RaidSpawnRow{id, "bounce", n, kSideDistance, s.attackPt.y, 0, 0});
    }
  WMATTACK::_type() = WMATTACK::TYPE_DAMAGE;
  s.currentAttackers = CUSTOMATTACKS::CustomAttack(rows);
  for (const SpawnGroup& group : s.currentAttackers)
    for (const MonsterHandle& m : group)
      if (MonsterBase* monster = m.get()) monster->_hitLimit = std::numeric_limits<std::int32_t>::max();
}

void MONSTERBAITER::Show() {
  State& s = state();
  if (s.mc) return;
  SOUNDS::Play("click1");
  // Hide removes this blocker, so the two calls have to stay paired; the early return above keeps
  // a second Show from adding another.
  GLOBAL::BlockerAdd();
  s.mc = MONSTERBAITERPOPUP::create();
  if (const DisplayObjectContainerPtr& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  s.mc->Setup(s.queue, s.attackDir);
  s.mc->Resize();
  POPUPSETTINGS::ScaleUp(s.mc);
}

void MONSTERBAITER::Hide() {
  State& s = state();
  if (!s.mc) return;
  SOUNDS::Play("close");
  GLOBAL::BlockerRemove();
  s.mc->removeFromParent();
  s.mc.reset();
}

void MONSTERBAITER::PrepAttack() {
  State& s = state();
  s.scaredAway = true;
  s.attPrep = kCountdown;
  s.attacking = 1;
  if (const BFOUNDATION* baiter = GLOBAL::_bBaiter())
    MAP::FocusTo(baiter->_position.x, baiter->_position.y, kBaiterFocusSeconds);
  UI2::Show("warning");
  BASE::Save();
  UI2::Hide("top");
  UI2::Hide("bottom");
}

void MONSTERBAITER::End() {
  State& s = state();
  s.scaredAway = true;
  UI2::Hide("scareAway");
  UI2::Hide("warning");
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicibuild" : "musicbuild");
  // The retreat is ordered before the list is cleared, since these handles are the way back to the
  // monsters; one that no longer resolves is skipped.
  for (const SpawnGroup& group : s.currentAttackers)
    for (const MonsterHandle& m : group)
      if (MonsterBase* monster = m.get()) monster->changeModeRetreat();
  s.attacking = 0;
  s.currentAttackers.clear();
}

void MONSTERBAITER::YardCleared() {
  State& s = state();
  s.scaredAway = false;
  s.attPrep = 0;
  s.attacking = 0;
  s.currentAttackers.clear();
  s.mc.reset();  // its layer went with the yard
}

}  // namespace qf
