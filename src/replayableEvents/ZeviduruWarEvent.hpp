#pragma once
// The war against the Zeviduru: 25 waves and five event yards on one fixed date for everybody,
// never offered of itself. Four yards come with the server's list; the fifth is a copy the
// server makes when the last wave is near. Three of its quotas grant the spurtz cannon.
#include "replayableEvents/AttackDefend.hpp"
#include "replayableEvents/ReplayableEventQuota.hpp"

namespace qf {

class ZeviduruWarEvent : public AttackDefend {
 public:
  static constexpr std::uint32_t ID = 5;
  static constexpr double k_START_DATE = 1342724400;  // 19 July 2012, 19:00 UTC
  static constexpr std::uint32_t k_DURATION = 432000;
  static constexpr std::uint32_t k_WAVES = 25, k_YARDS = 5, k_WAVES_BEFORE_ATTACK = 5;
  // From this score the last wave is near: the copied yard is asked for.
  static constexpr double k_COPY_FROM_SCORE = 4024;
  // Four yards and every wave: the final attack goes to the copy.
  static constexpr double k_FINAL_ATTACK_SCORE = 4025;

  ZeviduruWarEvent();
  bool doesQualify() override { return false; }
  std::string imageURL() const override;
  std::string titleImage() const override;
  std::string buttonCopy() const override;
  // The plain bar before the war starts, the bar with the quota ribbons from its start.
  IReplayableEventUIPtr createNewUI() override;
  using AttackDefend::score;
  void score(double v) override;

 protected:
  const std::vector<Wave>& getWaveArray() const override;
  void setupNextWave() override;
  void loadedBaseList(const Json& reply) override;
  void copyBaseCallback(const Json& reply);

 private:
  void askForCopyWhenFinalAttackNears();
  void copyBase();
};

// The spurtz cannon prizes: the second and third take back the one before them first.
class SpurtzCannonQuota1 : public ReplayableEventQuota {
 public:
  SpurtzCannonQuota1();
};
class SpurtzCannonQuota2 : public ReplayableEventQuota {
 public:
  SpurtzCannonQuota2();
  void metQuota() override;
};
class SpurtzCannonQuota3 : public ReplayableEventQuota {
 public:
  SpurtzCannonQuota3();
  void metQuota() override;
};

}  // namespace qf
