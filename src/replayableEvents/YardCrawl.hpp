#pragma once
// A yard crawl: the server keeps a list of event yards for the player to destroy one after the
// other. Each attack starts from the event bar (or the start message) as an ordinary
// wild-monster attack on the first intact yard; the score is the number of yards the server's
// list marks destroyed, read at each home initialisation.
#include <cstdint>
#include <optional>
#include <vector>

#include "replayableEvents/ReplayableEvent.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class AttackEvent;

class YardCrawl : public ReplayableEvent {
 public:
  static constexpr const char* k_NEEDS_MESSAGE =
      "You need a working Maproom, Flinger, Housing and some monsters to participate in this event";

  using ReplayableEvent::ReplayableEvent;
  using ReplayableEvent::score;
  void score(double v) override;
  void onInitialize() override;
  void pressedActionButton() override;

  std::uint32_t yardsToDestroy() const { return _yardsToDestroy; }
  std::uint32_t yardsDestroyed() const { return _yardsDestroyed; }
  // The intact yards, lowest id first; none until the first list arrives.
  const std::optional<std::vector<Json>>& intactBaseList() const { return _intactBaseList; }
  bool listeningForAttackEnd() const { return attackOver_.active(); }

 protected:
  void loadedBaseList(const Json& reply);
  void finishedAttack(const AttackEvent& event);
  Json attackStatistic() const;

  std::uint32_t _yardsToDestroy = 0;
  std::uint32_t _yardsDestroyed = 0;
  std::optional<std::vector<Json>> _intactBaseList;

 private:
  ListenerHandle attackOver_;
};

}  // namespace qf
