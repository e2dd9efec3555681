#pragma once
// The wild-monster tribes: the four main tribes of the world map, the tribe of the Ashdeep
// descent and the tribe of the attack-defend events, and which tribe a wild-monster base
// belongs to. The tables live in fixed storage, so a record found once stays valid across
// every later Setup (which only refreshes the texts in the loaded language).
#include <array>
#include <span>
#include <string>
#include <vector>

#include "shell/GameContext.hpp"

namespace qf {

class TRIBES {
 public:
  TRIBES() = delete;

  struct Tribe {
    int id = 0;               // unique within its table; 0 only in the "no tribe" record
    std::string key;          // the tribe's letter in its table ("l", "k", "a", "d", "b")
    std::string name;
    std::string process;      // the planner class that composes its raids ("PROCESS3", ...)
    int type = 0;             // its raid kind (the scheduler's TYPE_ constants)
    std::string taunt, splash, description, succ, succ_stream, fail, profilepic, streampostpic;
    std::string behaviour;    // "juice": the tribe's hatcheries work for its juicer
    // False for the "no tribe" answer.
    explicit operator bool() const { return id > 0; }
  };
  using TribeRecord = Tribe;

  // Base ids of the first- and second-generation world maps, by main tribe.
  static const std::vector<int> L_IDS, K_IDS, A_IDS, D_IDS;
  // The digits of a third-generation base id, counted from the units upward.
  static constexpr int k_DIGIT_LEVEL = 0, k_DIGIT_TRIBE = 1, k_DIGIT_CELLTYPE = 2;

  struct State {
    State();
    std::array<Tribe, 4> main;
    std::array<Tribe, 1> ashdeep;
    std::array<Tribe, 1> event;
    std::vector<int> eventBaseIds;  // B_IDS: only ever appended to
  };
  static State& state() { return GameContext::current().service<State>(); }

  // The attack-defend events' base ids, in the order the events learnt them.
  static std::vector<int>& B_IDS() { return state().eventBaseIds; }
  static std::span<const Tribe> _tribes() { return state().main; }
  static std::span<const Tribe> _ashdeeptribes() { return state().ashdeep; }
  static std::span<const Tribe> _eventtribes() { return state().event; }

  // Builds the three tables, their texts from the language loaded now.
  static void Setup();
  // The tribe of a wild-monster base; the "no tribe" record (false) when it has none.
  static const Tribe& TribeForBaseID(int baseID, int unused = 0);
  // The tribe with that number in the chosen table (see ChooseTribesTable).
  static const Tribe& TribeForID(int tribeID, int table = 0);
  // 1 or above: the main table, except 2 the Ashdeep table; 0 or below: the Ashdeep table in
  // an Ashdeep yard or outpost, else the main one.
  static std::span<const Tribe> ChooseTribesTable(int table = 0);
  // Digit `digit` of a positive id, units first; -1 when the id has no such digit.
  static int Digit(int id, int digit);
  // The answer for a base or number with no tribe.
  static const Tribe& None();
};

}  // namespace qf
