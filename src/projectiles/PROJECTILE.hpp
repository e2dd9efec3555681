#pragma once
// A tower shell: homes on a monster or the vacuum hose and, on landing, hits it or splashes.
#include <cstdint>

#include "projectiles/ProjectileBase.hpp"

namespace qf {

class PROJECTILE : public ProjectileBase {
 public:
  ShotTarget _target;
  std::int32_t _splashTargetFlags = 0;
  bool _rocket = false;

  // One simulation step; the shell removes itself once it lands or its target is gone.
  void Tick();
};

}  // namespace qf
