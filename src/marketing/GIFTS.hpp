#pragma once
// Gifts and invitations, as far as the yard save needs them so far: what was accepted.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class GIFTS {
 public:
  GIFTS() = delete;
  struct State {
    value::Json giftsAccepted = value::Json::array();
    value::Json sentGiftsAccepted = value::Json::array();
    value::Json sentInvitesAccepted = value::Json::array();
  };
  static State& state() { return GameContext::current().service<State>(); }
  static value::Json& _giftsAccepted() { return state().giftsAccepted; }
  static value::Json& _sentGiftsAccepted() { return state().sentGiftsAccepted; }
  static value::Json& _sentInvitesAccepted() { return state().sentInvitesAccepted; }
};

}  // namespace qf
