#pragma once
// A yard's hatchery and housing state as a map cell carries it: the received object (plain
// numbers, the one the zone cache holds and requests send back) and its working form with
// the counters in whole-number holders. Every change goes to both.
//
// The production replay: one step a game second (producing hatcheries count down, a
// finished monster moves into housing when it fits, a free hatchery takes the next monster
// from its own queue or from the shared queue), and the catch-up from the record's save time
// to now, which jumps over the seconds in which only countdowns run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/utils/HolderSet.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

// The production time and housing size of monster kinds, looked up once per kind.
class CreatureStatCache {
 public:
  using Lookup = double (*)(const std::string& id, std::string_view stat);
  explicit CreatureStatCache(Lookup lookup = nullptr);
  std::int64_t time(const std::string& id) { return entry(id).time; }
  std::int64_t storage(const std::string& id) { return entry(id).storage; }

 private:
  struct Entry {
    std::string id;
    std::int64_t time = 0, storage = 0;
  };
  const Entry& entry(const std::string& id);
  Lookup lookup_;
  std::vector<Entry> entries_;
};

struct HousingRecord {
  using Json = value::Json;
  struct Stack {
    std::string id;
    SecNum count;
  };
  struct Hatchery {
    bool present = false;  // h[i] holds an entry
    std::string id;        // "" when nothing is in production
    SecNum left;           // seconds of production left
    bool hasQueue = false;
    std::vector<Stack> queue;
  };

  std::int64_t saved = 0;
  bool hasHcount = false;
  std::int64_t hcount = 0;
  SecNum space, overdrivepower, overdrivetime;
  std::optional<double> finishtime;
  std::vector<Hatchery> h;
  std::vector<SecNum> hstage;
  std::vector<Stack> hcc;
  HolderSet housed;

  // Whether the object holds the four keys a housing record needs.
  static bool valid(const Json& m);
  // The empty record: nothing produces, saved five seconds before `now`.
  static Json empty(std::int64_t now);
  // Builds the working form of a received record, first putting the received object in
  // order: missing "overdrivetime", "saved" and "space" become 0, counts are cut to whole
  // numbers, housed entries without a positive count and queue entries of fewer than two
  // elements go.
  static HousingRecord apply(Json& m);

  // One step at game time `t`; true when it found nothing to do (the record has settled).
  bool step(Json& m, std::int64_t t, std::int64_t now, CreatureStatCache& stats);
  // Steps from `from` while before `now`, ending after the first settled step; gives the
  // number of steps it stood for.
  std::int64_t catchUp(Json& m, std::int64_t from, std::int64_t now, CreatureStatCache& stats);

  // The working form written out in the received form's shape, for comparing the two.
  Json toJson() const;

 private:
  std::int64_t stage(std::size_t i) const { return i < hstage.size() ? hstage[i].Get() : 0; }
  void setStage(Json& m, std::size_t i, std::int64_t s);
  void setSaved(Json& m, std::int64_t t);
  std::int64_t usedSpace(CreatureStatCache& stats) const;
  void start(Json& m, std::size_t i, std::string id, std::int64_t time, bool ownQueue);
  void startFromOwnQueue(Json& m, std::size_t i, CreatureStatCache& stats);
  void emptyHatchery(Json& m, std::size_t i);
  void house(Json& m, const std::string& id);
  // How many of the coming steps change nothing but countdowns, the overdrive clock and
  // the save time (0 when the next one may do more).
  std::int64_t quietSteps(CreatureStatCache& stats) const;
  // The seconds a producing hatchery loses over the next n steps.
  std::int64_t countdownOver(std::int64_t n) const;
  void skip(Json& m, std::int64_t t, std::int64_t n);
};

}  // namespace qf
