// The production replay of a yard's housing record on the map: the step's rules case by
// case, both forms kept equal, and the catch-up that jumps over quiet seconds against the
// plain second-by-second replay.
#include "maproom_advanced/HousingRecord.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/random.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Kinds of a small made-up table: A takes 3 s and 1 unit, B 5 s and 2 units, L 40 s and
// 3 units; any other kind is unknown (no time, no room).
double stat(const std::string& id, std::string_view name) {
  // Any property name other than "cTime" is answered with the room taken, so the two figures the
  // replay needs both come through this one function.
  const bool time = name == "cTime";
  if (id == "A") return time ? 3 : 1;
  if (id == "B") return time ? 5 : 2;
  if (id == "L") return time ? 40 : 3;
  return 0;
}

// The second-by-second replay the catch-up must equal: one step per second.
std::int64_t plainReplay(HousingRecord& w, Json& m, std::int64_t from, std::int64_t now) {
  CreatureStatCache stats(stat);
  std::int64_t steps = 0;
  // The seconds run from the start up to but not including now, so a start equal to now takes no
  // step. The step that reports the record settled is counted before the loop ends.
  for (std::int64_t t = from; t < now; ++t) {
    ++steps;
    if (w.step(m, t, now, stats)) break;
  }
  return steps;
}

// The received form's keys the working form holds (hid and finishtime travel unchanged).
Json comparable(const Json& m) {
  Json out = m;
  out.erase("hid");
  out.erase("finishtime");
  return out;
}

// Equal whatever the order of the keys.
::testing::AssertionResult sameRecord(const Json& a, const Json& b) {
  // A plain nlohmann::json keeps object keys sorted, so a dump and a parse drop the order of
  // insertion. Arrays keep theirs, so the order of hatcheries and queue entries still counts.
  if (nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.dump() << "\n  vs " << b.dump();
}

// Keys that only the record has go unchecked, so a case names just what it is about. A wanted key
// the record lacks reads as null and fails against the value.
void expectSubset(const Json& want, const Json& got) {
  for (const auto& [k, v] : want.items()) EXPECT_EQ(got.value(k, Json()), v) << k;
}

struct ReplayCase {
  const char* name;
  const char* record;  // saved is 1000
  std::int64_t now;
  // What catchUp returns: the step that finds the record settled is included.
  std::int64_t steps;
  const char* expect;  // keys of the record afterwards
};

TEST(HousingReplay, StepRulesAndBothForms) {
  // With work left, saved ends on the last replayed second: now 1003 gives 1002. A yard with
  // hatcheries that settles gets now itself, 1010 after only four steps. Overdrive time is counted
  // down before the speed is chosen, so time 5 at power 10 takes 4 * 10 + 1 = 41 off, and 100
  // becomes 59.
  const ReplayCase cases[] = {
      {"saved at now: no step", R"({"saved":1000,"hcount":1,"h":[["A",3]],"hstage":[1],"hcc":[],"housed":{},
         "space":10,"overdrivepower":1})", 1000, 0, R"({"saved":1000,"h":[["A",3]]})"},
      {"three seconds left, room: housed on the third step, settled on the fourth",
       R"({"saved":1000,"hcount":1,"h":[["A",3]],"hstage":[1],"hcc":[],"housed":{},"space":10,
         "overdrivepower":1})", 1010, 4, R"({"saved":1010,"h":[[]],"hstage":[0],"housed":{"A":1}})"},
      {"no room: waits in stage 2", R"({"saved":1000,"hcount":1,"h":[["B",3]],"hstage":[1],"hcc":[],
         "housed":{"A":4},"space":5,"overdrivepower":1})", 1010, 4,
       R"({"saved":1010,"h":[["B",0]],"hstage":[2],"housed":{"A":4}})"},
      {"overdrive time 1 speeds nothing up", R"({"saved":1000,"hcount":1,"h":[["L",30]],"hstage":[1],
         "hcc":[],"housed":{},"space":10,"overdrivepower":10,"overdrivetime":1})", 1003, 3,
       R"({"saved":1002,"h":[["L",27]],"overdrivetime":0})"},
      {"overdrive time 5 speeds up four steps", R"({"saved":1000,"hcount":1,"h":[["L",100]],
         "hstage":[1],"hcc":[],"housed":{},"space":10,"overdrivepower":10,"overdrivetime":5})", 1005, 5,
       R"({"saved":1004,"h":[["L",59]],"overdrivetime":0})"},
      {"two idle hatcheries share one queued monster", R"({"saved":1000,"hcount":2,"h":[],"hstage":[],
         "hcc":[["L",1]],"housed":{},"space":10,"overdrivepower":1})", 1002, 2,
       R"({"saved":1001,"h":[["L",39]],"hstage":[1],"hcc":[]})"},
      {"the own queue's last monster starts and its entry goes",
       R"({"saved":1000,"hcount":1,"h":[["A",1,[["B",1]]]],"hstage":[1],"hcc":[],"housed":{},"space":10,
         "overdrivepower":1})", 1002, 2, R"({"saved":1001,"h":[["B",4,[]]],"hstage":[1],"housed":{"A":1}})"},
      {"no hatcheries: settled at once, housed untouched", R"({"saved":1000,"hcount":0,"h":[],"hstage":[],"hcc":[],
         "housed":{"A":2},"space":10,"overdrivepower":1,"overdrivetime":3})", 1010, 1,
       R"({"saved":1000,"housed":{"A":2},"overdrivetime":3})"},
      {"no hatchery count: the clocks run once, then settled at now",
       R"({"saved":1000,"h":[["A",3]],"hstage":[1],"hcc":[],"housed":{},"space":10,"overdrivepower":1,
         "overdrivetime":3})", 1010, 1, R"({"saved":1010,"h":[["A",3]],"overdrivetime":2})"},
      {"an unknown kind is made at once and takes no room",
       R"({"saved":1000,"hcount":1,"h":[],"hstage":[],"hcc":[["Q9",2]],"housed":{},"space":0,
         "overdrivepower":1})", 1010, 5, R"({"saved":1010,"housed":{"Q9":2},"h":[[]],"hcc":[]})"},
      {"nothing in production takes from the own queue",
       R"({"saved":1000,"hcount":1,"h":[["",0,[["A",2]]]],"hstage":[0],"hcc":[],"housed":{},"space":10,
         "overdrivepower":1})", 1001, 1, R"({"h":[["A",3,[["A",1]]]],"hstage":[1]})"},
  };
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Json m = Json::parse(c.record);
    // apply tidies m in place and builds the working form from it, so both start equal. catchUp
    // then has to write every change into both, which the last check of the loop proves.
    HousingRecord w = HousingRecord::apply(m);
    CreatureStatCache stats(stat);
    EXPECT_EQ(w.catchUp(m, w.saved, c.now, stats), c.steps);
    expectSubset(Json::parse(c.expect), m);
    EXPECT_TRUE(sameRecord(w.toJson(), comparable(m)));
  }
}

TEST(HousingReplay, AWaitingMonsterMovesInOnTheFirstStepWithRoom) {
  // Five A fill 5 of 6 units and B needs 2, so B is finished after one second but stays one unit
  // short of moving in.
  Json m = Json::parse(R"({"saved":1000,"hcount":1,"h":[["B",1]],"hstage":[1],"hcc":[],"housed":{"A":5},
                           "space":6,"overdrivepower":1})");
  HousingRecord w = HousingRecord::apply(m);
  CreatureStatCache stats(stat);
  w.catchUp(m, 1000, 1005, stats);
  EXPECT_EQ(m["hstage"][0], 2);
  // The room is raised in both forms, or the final comparison would find them apart. At 7 units B
  // fits exactly: 5 + 2.
  w.space.Set(7);
  m["space"] = 7;
  // Called directly, since a catch-up whose start equals now takes no step. The result is false
  // because this step still changed something; only a later one could find the record settled.
  EXPECT_FALSE(w.step(m, 1005, 1005, stats));
  EXPECT_EQ(m["housed"]["B"], 1);
  EXPECT_EQ(m["hstage"][0], 0);
  EXPECT_TRUE(sameRecord(w.toJson(), comparable(m)));
}

TEST(HousingReplay, ARecordIsPutInOrderWhenApplied) {
  // Each fault has its own entry: fractions are cut (2.7 to 2, 1.5 to 1), queue entries without a
  // count or wholly empty go, and housed kinds whose count is zero, negative or not a number go.
  Json m = Json::parse(R"({"hcc":[["A",2.7],["B"],["L",1]],"h":[["A",3,[["B",1.5],[]]]],"hstage":[1],"overdrivepower":2.9,
                           "housed":{"A":2.6,"B":0,"L":-1,"C":"x"}})");
  const HousingRecord w = HousingRecord::apply(m);
  EXPECT_EQ(m["hcc"], Json::parse(R"([["A",2],["L",1]])"));
  EXPECT_EQ(m["h"][0][2], Json::parse(R"([["B",1]])"));
  EXPECT_EQ(m["overdrivepower"], 2);
  EXPECT_EQ(m["housed"], Json::parse(R"({"A":2})"));
  // Numbers the record lacks are written into it as 0, so the replay and the comparison below find
  // them in both forms.
  EXPECT_EQ(m["saved"], 0);
  EXPECT_EQ(m["space"], 0);
  EXPECT_EQ(m["overdrivetime"], 0);
  EXPECT_TRUE(sameRecord(w.toJson(), comparable(m)));
  // Only housed is absent here, and that alone makes a record invalid.
  EXPECT_FALSE(HousingRecord::valid(Json::parse(R"({"hcc":[],"h":[],"overdrivepower":1})")));
}

// A record made at random: up to five hatcheries in any stage, with and without own
// queues, a shared queue, overdrive, housing that may be full.
Json randomRecord(Random& r) {
  const char* kinds[] = {"A", "B", "L", "Q9", ""};
  // The upper bound of range is exclusive. The blank kind stands last in the table, so a bound of
  // 4 leaves it out for queues and 5 lets it in for hatcheries.
  auto kind = [&](bool blank) { return std::string(kinds[r.range(0, blank ? 5 : 4)]); };
  auto queue = [&]() {
    Json q = Json::array();
    // Up to three entries with counts from 0 to 4, so used-up entries turn up as well.
    for (std::int64_t n = r.range(0, 4); n > 0; --n) q.push_back(Json::array({kind(false), r.range(0, 5)}));
    return q;
  };
  const std::int64_t hcount = r.range(1, 6);
  Json h = Json::array(), hstage = Json::array();
  for (std::int64_t i = 0; i < hcount; ++i) {
    // Form 0 is an empty hatchery, 1 has no own queue, and 2 and 3 both have one, which makes that
    // the case half the time.
    const std::int64_t form = r.range(0, 4);
    if (form == 0) {
      h.push_back(Json::array());
    } else if (form == 1) {
      h.push_back(Json::array({kind(true), r.range(-2, 60)}));
    } else {
      h.push_back(Json::array({kind(true), r.range(-2, 60), queue()}));
    }
    // Drawn apart from the form, so an empty hatchery may also claim to be producing or waiting.
    hstage.push_back(r.range(0, 3));
  }
  Json housed = Json::object();
  // A kind is left out half the time. Counts run from -1 to 7, so up to 7 + 14 + 21 = 42 units are
  // housed against a space of 0 to 59, and some yards start over-full.
  for (const char* k : {"A", "B", "L"})
    if (r.range(0, 2)) housed[k] = r.range(-1, 8);
  return Json{{"saved", 1000},
              {"hcount", hcount},
              {"h", h},
              {"hstage", hstage},
              {"hcc", queue()},
              {"housed", housed},
              {"space", r.range(0, 60)},
              {"overdrivepower", r.range(0, 12)},
              {"overdrivetime", r.range(0, 90)}};
}

TEST(HousingReplay, TheCatchUpEqualsTheSecondBySecondReplay) {
  // The fixed seed gives the same records on each run, so a failing one can be met again.
  Random r(20261229);
  for (int n = 0; n < 400; ++n) {
    const Json record = randomRecord(r);
    const std::int64_t now = 1000 + r.range(0, 2 * 86400);
    SCOPED_TRACE(record.dump() + " now " + std::to_string(now));
    // Each replay needs its own copy, because apply and the steps write into the record they are
    // given.
    Json fast = record, slow = record;
    HousingRecord wf = HousingRecord::apply(fast), ws = HousingRecord::apply(slow);
    CreatureStatCache stats(stat);
    const std::int64_t steps = wf.catchUp(fast, wf.saved, now, stats);
    // Jumped seconds must be counted as steps too, or the totals would differ even where the
    // records agree.
    ASSERT_EQ(steps, plainReplay(ws, slow, ws.saved, now));
    ASSERT_TRUE(sameRecord(fast, slow));
    ASSERT_TRUE(sameRecord(wf.toJson(), comparable(fast)));
  }
}

}  // namespace
}  // namespace qf
