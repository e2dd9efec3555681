#pragma once
// The monster bunker (type 22): a store of the owner's monsters let out one at a time,
// through a door, at attackers in range. The store has two forms: on the third-generation
// map in a main yard it is the owner's roster records whose owner is this bunker (saved with
// the roster), elsewhere a count per creature id (saved in the building record under "m").
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buildings/Bunker.hpp"

namespace qf {

class CreepInfo;

class BUILDING22 : public Bunker {
  QF_REGISTRY_CLASS(BUILDING22, Bunker)

 public:
  // Share of full health below which a stored record stays inside.
  static constexpr double kPercentAllowed = 0.1;
  static constexpr int kDoorOpen = 15;

  BUILDING22();

  std::int64_t _capacity = 0;
  bool _logged = false;
  // The record form; set at load.
  bool _recordForm = false;

  // Monsters of the type held (out ones included): the records owned by the bunker, or the count.
  std::int64_t numMonsters(const std::string& id) const;
  // Records of the type that may leave: not live, not queued for healing, at 10 % of full
  // health or more. In the count form the stored count.
  std::int64_t releasable(const std::string& id) const;
  // The door: 0 shut to 15 fully open; the animation strip shows it as its frame.
  int& door() { return _door; }
  int door() const { return _door; }
  // Whether the door works: the pictures of the bunker's level and state have the door's
  // strip. Known from the image data, so the door moves alike whether or not they are shown.
  bool doorWorks() const { return showsFirstStrip(); }

  void TickAttack() override;
  // The door moves on the battle cadence, not on the display frame.
  void TickFast() override {}
  void CadenceTick() override;
  void AnimFrame(bool advance = true) override;
  void FindTargets(int max, int priority = 1) override;
  // A decoy's pull: with the door fully open, one monster of each type still inside comes out
  // in "decoy" on the side facing the point.
  void EjectCreeps(Point point);
  // Trims the store to the capacity, one monster of every stored type per pass.
  void Cull();
  // Writes the "unleashed" line ahead (a battle's warm-up), so the first release only files
  // it while the store still holds what the line tells.
  void PrepareUnleashed();

  void Setup(const Json& record) override;
  std::optional<Json> Export() override;
  void Constructed() override;
  void Upgraded() override;
  void Destroyed(bool byAttack = true) override;
  void Recycle() override;
  void RecycleC() override;
  void Description() override;

 private:
  void readLevelStats();
  void recountUsed();
  bool poweredUp(const std::string& id) const;
  bool reachesFlyers() const;
  bool qualifies(const std::string& id) const;
  // The type rules 1 to 5 pick, or "" for none.
  std::string chooseType() const;
  void releaseOne();
  CreepInfo* recordToRelease(const std::string& id) const;
  void logUnleashed();
  std::string unleashedLine() const;
  // Whether the store holds what the prepared line tells.
  bool preparedLineHolds() const;
  std::string _unleashed;
  std::vector<std::pair<std::string, std::int64_t>> _unleashedCounts;
  // Where a monster leaves for a point: the door side facing it.
  Point doorPoint(Point towards) const;
  bool decoyNear() const;
  int _door = 0;
};

}  // namespace qf
