#pragma once
// The four events of the library: who may be given each and what it says on the front page.
// Their play (waves, yard crawls, the war's attacks, the hex map's points) comes with each kind;
// the war has its own file.
#include "replayableEvents/MonsterInvasion.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/YardCrawl.hpp"
#include "replayableEvents/ZeviduruWarEvent.hpp"

namespace qf {

// A yard crawl through ten event yards, for town halls of level 2 to 4; its prize unlocks the
// Vorg.
class Veruvavover : public YardCrawl {
 public:
  static constexpr std::uint32_t ID = 1;
  static constexpr std::uint32_t k_YARDS = 10;
  Veruvavover();
  bool doesQualify() override;
  void onEventComplete() override;
  void onImport() override;
  // A town hall past the event's range that never had it gets the Vorg anyway.
  bool doesAutomaticalyGetReward() const;
};

// Ten waves against the home yard, for town halls of level 3 to 4; its prize unlocks the
// Slimeattikus.
class MonsterBlitzkrieg : public MonsterInvasion {
 public:
  static constexpr std::uint32_t ID = 2;
  static constexpr std::uint32_t k_WAVES = 10;
  MonsterBlitzkrieg();
  bool doesQualify() override;
  void onEventComplete() override;
  void onImport() override;
  // A town hall past the event's range that never had it gets the Slimeattikus anyway.
  bool doesAutomaticalyGetReward() const;

 protected:
  const std::vector<Wave>& getWaveArray() const override;
};

// Points on the third-generation map, with its own banner over the map.
class RaraZadodoz : public ReplayableEvent {
 public:
  static constexpr std::uint32_t ID = 7;
  RaraZadodoz();
  bool doesQualify() override;
  std::string preEventHUDImageURL() const override { return "events/rarazadodoz/preEventHud.png"; }
  std::string eventHUDImageURL() const override { return "events/rarazadodoz/eventHud.png"; }
  IReplayableEventUIPtr createNewUI() override;
};

}  // namespace qf
