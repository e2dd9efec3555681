#include "shell/GLOBAL.hpp"

#include "shell/GameContext.hpp"

namespace qf {

namespace {
struct GameEvents {
  GameEventDispatcher dispatcher;
};
}  // namespace

GameEventDispatcher& GLOBAL::eventDispatcher() {
  return GameContext::current().service<GameEvents>().dispatcher;
}

const EnumBaseMode& GLOBAL::e_BASE_MODE() {
  static const EnumBaseMode modes;
  return modes;
}

}  // namespace qf
