#include "shell/LOGIN.hpp"

#include "shell/GameContext.hpp"

namespace qf {

namespace {
struct LoginState {
  std::int64_t playerID = 0;
};
}  // namespace

std::int64_t& LOGIN::_playerID() { return GameContext::current().service<LoginState>().playerID; }

}  // namespace qf
