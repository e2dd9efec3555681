#pragma once
// The Ashdeep housing bunker (type 128): the housing building of Ashdeep yards, which in
// battle also sends the creatures housed in it at attackers in range. It has no door and no
// store of its own; it sends each housed creature at most once a yard load.
#include <cstdint>
#include <vector>

#include "buildings/Bunker.hpp"

namespace qf {

class HOUSINGBUNKER : public Bunker {
  QF_REGISTRY_CLASS(HOUSINGBUNKER, Bunker)

 public:
  static constexpr int kType = 128;

  HOUSINGBUNKER() {
    _footprint = {Rect{0, 0, 160, 160}};
    // Its wall is open on the right between 60 and 100.
    _gridCost = {{Rect{10, 10, 140, 20}, 400}, {Rect{10, 30, 20, 120}, 400}, {Rect{30, 130, 120, 20}, 400},
                 {Rect{130, 30, 20, 30}, 400}, {Rect{130, 100, 20, 30}, 400}};
    _spoutPoint = {0, 0};
    _spoutHeight = 40;
  }

  std::int64_t _capacity = 0;
  // The housed creatures it has sent into battle.
  std::vector<MonsterHandle> _dispatchedMonsters;

  void TickAttack() override;
  void FindTargets(int max, int priority = 1) override;
  // A defender of it died: off the third-generation map's main yards one creature of the type
  // leaves the roster; the housing totals are recounted and a save is due.
  void RemoveCreature(const std::string& id) override;
  // Hits loot nothing and show no figure; one at 0 health still logs the damage line.
  double modifyHealth(double delta, ITargetable* source = nullptr) override;

  void StopMoveB() override;
  void Description() override;
  void Constructed() override;
  void Upgraded() override;
  void RecycleC() override;
  void Destroyed(bool byAttack = true) override;
  void Setup(const Json& record) override;

 private:
  void readLevelStats();
  bool dispatched(const MonsterBase* m) const;
  bool housesInterceptor() const;
  void release();
  void send(MonsterBase& creature, MonsterBase& target);
};

}  // namespace qf
