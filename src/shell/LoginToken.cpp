/*
 * Keeps the login's token in the current game context, empty until something assigns it.
 */
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"

namespace qf {

namespace {
struct LoginToken {
  std::string token;
};
}  // namespace

std::string& LOGIN::token() { return GameContext::current().service<LoginToken>().token; }

}  // namespace qf
