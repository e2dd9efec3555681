#include "ai/CUSTOMATTACKS.hpp"

#include <cmath>

#include "ai/MONSTERBAITER.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING27.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr double kScriptedFocusSeconds = 2;

// The tutorial's raid on the east side: one row of grunts per group.
struct TutorialGroup {
  int count;
  double distance, direction;
};
constexpr TutorialGroup kTutorialGroups[] = {
    {1, 180, -10}, {2, 190, -5}, {2, 190, 10}, {1, 250, 5}, {2, 190, 0}};

const MonsterBase* firstSpawned(const std::vector<SpawnGroup>& groups) {
  if (groups.empty() || groups.front().empty()) return nullptr;
  return groups.front().front().get();
}

// Every raid started here may be scared away; the panel is listened to once.
void connectScareAway() {
  UI2::Show("scareAway");
  const std::shared_ptr<UI_BAITERSCAREAWAY> panel = UI2::state()._scareAway;
  if (!panel || CUSTOMATTACKS::state().connected.lock() == panel) return;
  CUSTOMATTACKS::state().connected = panel;
  panel->addEventListener(UI_BAITERSCAREAWAY::k_SCARE_AWAY, [](Event&) { MONSTERBAITER::End(); });
}

}  // namespace

void CUSTOMATTACKS::TrojanHorse() {
  if (BUILDING27::_exists() || BASE::isAshdeepMainYardOrOutpost()) return;
  // On the north edge of the yard, whatever its height.
  const double x = -70;
  const double y = -800 - value::toInt32((GLOBAL::_mapHeight() - 800) / 2.0);
  BFOUNDATION* horse = BASE::addBuildingC(BUILDING27::TYPE);
  if (!horse) return;
  ++BASE::_buildingCount();
  horse->Setup(value::Json{{"t", BUILDING27::TYPE}, {"X", x}, {"Y", y}, {"id", BASE::_buildingCount()}});
  const Point spot = GRID::ToISO(x, y, 0);
  MAP::FocusTo(spot.x, spot.y, kScriptedFocusSeconds);
  BASE::Save(0, false, true);
}

std::vector<SpawnGroup> CUSTOMATTACKS::Start(const std::vector<RaidSpawnRow>& rows) {
  _started() = true;
  WMATTACK::_isAI() = false;
  WMATTACK::AttackB();
  connectScareAway();
  return WMATTACK::SpawnA(rows);
}

std::vector<SpawnGroup> CUSTOMATTACKS::CustomAttack(const std::vector<RaidSpawnRow>& rows) {
  std::vector<SpawnGroup> groups = Start(rows);
  // Nothing spawned: the camera stays and the raid ends at the scheduler's next frame tick.
  if (const MonsterBase* first = firstSpawned(groups))
    MAP::FocusTo(first->x(), first->y(), kScriptedFocusSeconds);
  return groups;
}

std::vector<SpawnGroup> CUSTOMATTACKS::WMIAttack(const std::vector<RaidSpawnRow>& rows) {
  return Start(rows);
}

void CUSTOMATTACKS::TutorialAttack() {
  _started() = true;
  const MonsterBase* last = nullptr;
  for (const TutorialGroup& g : kTutorialGroups) {
    const std::vector<SpawnGroup> groups =
        WMATTACK::SpawnA({RaidSpawnRow{"C2", "bounce", g.count, g.distance, g.direction, 0, 1}});
    last = firstSpawned(groups);
  }
  const BFOUNDATION* tower = GLOBAL::_bTower();
  // Without a tower (or a last group) there is nothing to glide to: the raid starts all the same.
  const bool glide = tower && last;
  const int seconds = glide ? value::toInt32(value::toInt32(std::hypot(last->x() - tower->_position.x,
                                                                       last->y() - tower->_position.y)) /
                                             100.0)
                            : 0;
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicipanic" : "musicpanic");
  WMATTACK::AttackB();
  WMATTACK::AttackC();
  if (glide) MAP::FocusTo(tower->_position.x, tower->_position.y, seconds, 0, 0, false);
  for (const auto& [id, monster] : CREEPS::_creeps()) {
    if (!monster || !monster->maxHealthProperty) continue;
    monster->maxHealthProperty->setValue(1);
    monster->setHealth(1);
  }
  WMATTACK::_isAI() = false;
  WMATTACK::_inProgress() = true;
}

}  // namespace qf
