#pragma once
// The own yard in build mode with the real creature table, a fake clock and the camera's
// moves recorded: what raid spawning and the warning window are tested on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

struct CameraMove {
  double x, y, time;
};

// Sets up the raided yard inside whatever fixture owns the context.
inline void openRaidedYard(const std::shared_ptr<FakeClock>& clock, std::vector<CameraMove>& camera) {
  GLOBAL::setClock(clock);
  resetRandomStreams(7);
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  GLOBAL::player() = std::make_shared<Player>();
  CREATURELOCKER::Setup();
  Targeting::init();
  MAP::state().focus = [&camera](double x, double y) { camera.push_back({x, y, 0}); };
  MAP::state().focusTo = [&camera](double x, double y, double time, double, double, bool, std::function<void()>) {
    camera.push_back({x, y, time});
  };
}

// A monster's place on the flat yard grid.
inline Point gridPlace(const MonsterBase& m) { return GRID::FromISO(m._tmpPoint->x, m._tmpPoint->y); }
inline double gridDistance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace qf::test
