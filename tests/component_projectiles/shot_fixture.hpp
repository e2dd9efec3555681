#pragma once
// Component shots among real monsters and buildings: monsters that record every health
// change they are asked for, shots counted by their hit events, and the frame clock's step.
#include <memory>
#include <vector>

#include "monsters/creep_fixture.hpp"
#include "platform/core/random.hpp"
#include "projectiles/Projectilev2.hpp"
#include "rendering/MAP.hpp"
#include "shell/events/ProjectileEvent.hpp"

namespace qf::test {

// Records what its monster is asked to change and by whom; changes nothing itself.
class HealthChangeRecorder : public Component, public IDefendingComponent {
 public:
  double onDefend(IAttackable*, double amount, ITargetable* source) override {
    amounts.push_back(amount);
    sources.push_back(source);
    return amount;
  }
  std::vector<double> amounts;
  std::vector<const ITargetable*> sources;
};

// The hit events a shot sent, with the target each carried and where it stood then.
struct HitLog {
  std::vector<const ITargetable*> targets;
  std::vector<Point> at;
  ListenerHandle listenTo(Projectilev2& shot) {
    return shot.listen<ProjectileEvent>(ProjectileEvent::k_hit, [this](const ProjectileEvent& e) {
      targets.push_back(e.m_targetCreep);
      at.push_back(e.m_targetCreep ? Point{e.m_targetCreep->x(), e.m_targetCreep->y()} : Point{});
    });
  }
};

class ShotTest : public CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    GLOBAL::_render() = true;
    clock->setAutoAdvance(0);
  }

  // An attacking monster on the ground whose health changes are recorded.
  struct Recorded {
    std::unique_ptr<MonsterBase> monster;
    std::shared_ptr<HealthChangeRecorder> recorder;
  };
  static Recorded recordedMonster(Point at, double health = 1000) {
    Recorded r{monster(health, health, false, at), std::make_shared<HealthChangeRecorder>()};
    r.monster->addComponent(r.recorder);
    return r;
  }

  // Runs the frame clock for `frames` frames of two steps each.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock->advance(25);
      GLOBAL::TickFast();
    }
  }

  static bool registered(const Projectilev2& shot) {
    for (ITickable* t : GLOBAL::fastTickables())
      if (t == &shot) return true;
    return false;
  }
};

}  // namespace qf::test
