#pragma once
// The wild-monster tribes, as far as the yard save needs them so far: a tribe by yard id.
#include <map>
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

class TRIBES {
 public:
  TRIBES() = delete;
  struct Tribe {
    std::string name;
    std::string behaviour;  // "juice": what is sent to the tribe's yard walks into its juicer
    int id = 0;
    std::string splash, streampostpic;  // the well-defended window's picture and the feed post's
    std::string process;  // the planner class that composes its raids ("PROCESS3", ...)
    int type = 0;         // its raid kind (the scheduler's TYPE_ constants)
    std::string taunt;
    // False for the "no tribe" answer.
    explicit operator bool() const { return id > 0; }
  };
  struct State {
    std::map<int, Tribe> byBaseID;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The tribe of a wild-monster yard; a nameless one when the id is unknown.
  static Tribe TribeForBaseID(int baseID) {
    auto it = state().byBaseID.find(baseID);
    return it == state().byBaseID.end() ? Tribe{} : it->second;
  }
};

}  // namespace qf
