#pragma once
// An attack and defend event: the player defends the home yard against a run of waves (the
// wave engine), then attacks one of the event's yards, then defends again, until every wave is
// beaten and every event yard destroyed. One score records both: each won wave adds 1, each
// destroyed event yard 1000. The server keeps the score too; a lower one there is raised.
#include <cstdint>
#include <optional>
#include <vector>

#include "replayableEvents/MonsterInvasion.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class AttackEvent;

class AttackDefend : public MonsterInvasion {
 public:
  static constexpr int SCORE_PER_WAVE = 1;
  static constexpr int SCORE_PER_YARD = 1000;
  static constexpr const char* k_NEEDS_MESSAGE =
      "You need a working Maproom, Flinger, Housing and some monsters to participate in this next phase.";

  struct Settings {
    std::uint32_t wavesTotal = 0;
    std::uint32_t yardsToDestroy = 0;
    std::uint32_t wavesBeforeAttack = 1;
    std::uint32_t duration = _DEFAULT_EVENT_DURATION;
    double originalStartDate = 0;
  };
  AttackDefend(std::uint32_t id, std::string name, std::int32_t priority, const Settings& settings);

  using MonsterInvasion::score;
  void score(double v) override;
  // The counts follow the score alone: what a saved record says of them changes nothing.
  void wavesDestroyed(std::uint32_t) override {}
  using MonsterInvasion::wavesDestroyed;
  void onInitialize() override;
  void pressedActionButton() override;
  void verifyScoreFromServer(const Json& reply) override;
  Json exportData() override;
  void onEventComplete() override {}

  std::uint32_t yardsDestroyed() const { return _yardsDestroyed; }
  std::uint32_t yardsToDestroy() const { return _yardsToDestroy; }
  std::uint32_t wavesBeforeAttack() const { return _wavesBeforeAttack; }
  // Every event yard of the server's list in its order, destroyed ones too, and the copies
  // added since; none until the first list arrives.
  const std::optional<std::vector<Json>>& intactBaseList() const { return _intactBaseList; }
  bool listeningForAttackEnd() const { return attackOver_.active(); }
  // The next press attacks a yard (else it defends a wave).
  bool readyToAttackNextYard() const;

 protected:
  virtual void loadedBaseList(const Json& reply);
  void finishedAttack(const AttackEvent& event);
  void serverScoreCallback(const Json& reply);
  // Adds a yard to the list and makes it known as an event yard.
  void addEventYard(Json yard);

  std::uint32_t _yardsToDestroy;
  std::uint32_t _yardsDestroyed = 0;
  std::optional<std::vector<Json>> _intactBaseList;
  std::uint32_t _wavesBeforeAttack;
  std::uint32_t _maxWaves;

 private:
  void attackYard(const Json& yard);
  // The amount the server's score falls short of ours by, as far as it can be told.
  double correctionFor(double serverScore) const;
  ListenerHandle attackOver_;
};

}  // namespace qf
