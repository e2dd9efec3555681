#pragma once
// A champion, as far as the clocks and the registries need it so far: a monster whose step
// reports when it has finished, built from its construction arguments.
#include <memory>
#include <optional>

#include "monsters/MonsterBase.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class BFOUNDATION;

// A champion's construction arguments, in the constructor's order.
struct ChampionArgs {
  std::string behaviour;
  Point position;
  double rotation = 0;
  std::optional<Point> targetCenter;
  bool friendly = false;
  BFOUNDATION* house = nullptr;
  int level = 1;
  int feeds = 0;
  double feedTime = 0;  // 0: now + the level's feed time
  int type = 1;
  std::int32_t health = 20000;
  int foodBonus = 0;
  int powerLevel = 0;
};

class ChampionBase : public MonsterBase {
 public:
  static constexpr int k_CHAMPION_STATUS_NORMAL = 0;
  ChampionBase() = default;
  explicit ChampionBase(const ChampionArgs& args);
  // The longest catch-up step that passes none of its events: 1 while it roams the yard.
  virtual int tickLimit() const { return 1; }
  // Stand-in until the champions' behaviours: the base step, never finished by it.
  bool tickState(int n = 1) override {
    MonsterBase::tickState(n);
    return false;
  }
  SecNum _level{1};  // 1 to 6
  int _type = 1;
  std::string _spriteID;  // its sheet in the sprite table
  int _feeds = 0;
  double _feedTime = 0;
  int _foodBonus = 0;
  int _powerLevel = 0;
  // The aura of the level: its buff value (0 when none) and radius. Stand-ins until the
  // champions' tables fill them.
  double _buff = 0;
  double _buffRadius = 0;
  std::optional<std::string> _name;  // given by the player

  // Writes its state into its save records (the record's `export`; the word is taken in C++).
  // `yard`: it counts as the loaded yard's own (its friendliness on every step).
  void exportRecord(bool yard = true);
};

using ChampionMaker = std::unique_ptr<ChampionBase> (*)(const ChampionArgs&);

}  // namespace qf
