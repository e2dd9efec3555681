#include "ai/ResourceBombs.hpp"

#include "ai/ATTACK.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {
namespace {

struct BombRow {
  const char* id;
  int group, resource;
  std::int64_t cost;
  int radius, catapultLevel;
};

// Within a group the cost rises with the id's digit (the second map's attack window walks
// a group's ids in order relying on it).
constexpr BombRow kBombRows[] = {
    {"tw0", 0, 1, 10000, 200, 1},     {"tw1", 0, 1, 100000, 200, 1},    {"tw2", 0, 1, 5000000, 200, 1},
    {"pb0", 1, 2, 10000, 200, 2},     {"pb1", 1, 2, 100000, 300, 2},    {"pb2", 1, 2, 2000000, 350, 2},
    {"pb3", 1, 2, 10000000, 400, 2},  {"pu0", 2, 3, 10000, 150, 3},     {"pu1", 2, 3, 100000, 150, 3},
    {"pu2", 2, 3, 5000000, 300, 3},   {"pu3", 2, 3, 10000000, 500, 3},
};
// Dearer bombs are never preselected; the player picks them in the catapult window.
constexpr std::int64_t kMostPreselected = 2000000;

std::int64_t attackersStock(int resource) {
  const auto& stock = GLOBAL::_attackersResources();
  return stock ? stock->get("r" + std::to_string(resource)) : 0;
}

}  // namespace

void ResourceBombs::Data() {
  _bombs().clear();
  for (const BombRow& row : kBombRows) {
    CatapultBomb bomb;
    bomb.group = row.group;
    bomb.resource = row.resource;
    bomb.cost = row.cost;
    bomb.radius = row.radius;
    bomb.dropTarget = row.resource == 3 ? 3 : 2;
    bomb.catapultLevel = row.catapultLevel;
    _bombs()[row.id] = bomb;
  }
}

void ResourceBombs::Clear() { launchedBomb() = false; }

void ResourceBombs::Setup() {
  launchedBomb() = false;
  _bombid() = "tw0";
  if (GLOBAL::mode() != "attack") return;
  std::int64_t best = -1;
  for (const BombRow& row : kBombRows) {
    if (attackersStock(row.resource) < row.cost || GLOBAL::_attackersCatapult() < row.catapultLevel ||
        row.cost > kMostPreselected || row.cost <= best)
      continue;
    best = row.cost;
    _bombid() = row.id;
  }
}

void ResourceBombs::BombRemove() {
  if (_state() != 1) return;
  ATTACK::RemoveDropZone();
  _state() = 0;
}

}  // namespace qf
