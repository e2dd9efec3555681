// The neighbour map's record of one yard: the owner's name, player or tribe, and which fields
// a later entry refreshes.
#include "maproom/model/BaseObject.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qf::maproom::model {
namespace {

using Json = value::Json;

// Builds a yard's record straight from JSON and reads its fields back, with no board or server
// involved. The constructor decides from "wm" whether the record is a player's or a tribe's, and
// that choice also rules what a later Update may change. A change is announced through kChange,
// which the later tests count with a listener.
TEST(NeighbourRecord, TheOwnersNameIsTheYardsNameUpToItsFirstApostropheS) {
  struct Case {
    const char* basename;
    const char* owner;
  } cases[] = {
      {"Mara's Yard", "Mara"},
      {"Ann's cat's yard", "Ann"},
      {"Stronghold", "Stronghold"},
      {"'s", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basename);
    // In "Ann's cat's yard" the first "'s" is at index 3, which leaves "Ann"; the second has no
    // effect. A match at index 0 leaves an empty name, and with no match the whole name stays.
    EXPECT_EQ(BaseObject(Json{{"basename", c.basename}}).ownerName, c.owner);
  }
}

TEST(NeighbourRecord, OnlyWmOneMakesATribesRecordWithItsFixedFields) {
  const Json player{{"baseid", 12},    {"basename", "Ivo's Yard"}, {"userid", 12.9}, {"attackpermitted", 3},
                    {"friend", 1},     {"saved", 4000},           {"truceexpire", 50}, {"trucestate", "accepted"},
                    {"attacksfrom", 2}, {"baseseed", 99}};
  // The null value stands for an entry without the key. The text "0" and the number 2 show that
  // other values, not just a missing key, also leave a player's record.
  for (const Json& wm : {Json(), Json(0), Json("0"), Json(2)}) {
    Json entry = player;
    if (!wm.is_null()) entry["wm"] = wm;
    SCOPED_TRACE(entry.dump());
    const BaseObject r(entry);
    EXPECT_FALSE(r.isWildMonster());
    EXPECT_EQ(r.wm.Get(), 0);
    EXPECT_EQ(r.userid.Get(), 12) << "cut to a whole number";
    EXPECT_EQ(r.attackpermitted.Get(), 3);
    EXPECT_EQ(r.friend_.Get(), 1);
    EXPECT_EQ(r.saved.Get(), 4000);
    EXPECT_EQ(r.trucestate, "accepted");
    EXPECT_EQ(r.baseseed.Get(), 99);
  }
  // The tribe reuses the player's entry with its values of 3, 1, 4000 and 50, so the fixed fields
  // below prove that those were set aside and not merely absent.
  Json tribe = player;
  tribe["wm"] = 1;
  tribe["type"] = 4;
  const BaseObject t(tribe);
  EXPECT_TRUE(t.isWildMonster());
  EXPECT_EQ(t.attackpermitted.Get(), 1) << "a tribe can always be attacked";
  EXPECT_EQ(t.friend_.Get(), 0);
  EXPECT_EQ(t.saved.Get(), 0);
  EXPECT_EQ(t.truceexpire, 0);
  EXPECT_EQ(t.trucestate, "");
  EXPECT_EQ(t.type, 4);
  EXPECT_EQ(t.baseid.Get(), 12);
}

TEST(NeighbourRecord, UpdateRefreshesTheMovingFieldsOfAPlayersYardWithOneChange) {
  BaseObject r(Json{{"baseid", 5}, {"basename", "Moss's Yard"}, {"level", 9}, {"saved", 100}, {"trucestate", ""}});
  int changes = 0;
  const ListenerId id = r.addEventListener(BaseObject::kChange, [&](Event&) { ++changes; });
  // Many fields change in this one call, yet the listener must hear of it once. The new name and
  // level are there to show that they are ignored.
  r.Update(Json{{"baseid", 5},       {"basename", "Other's Yard"}, {"level", 30},        {"saved", 900},
                {"trucestate", "requested"}, {"truceexpire", 7.8}, {"attacksfrom", 4}, {"attacker", "Pike"},
                {"attackpermitted", 7},      {"friend", 1}});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r.trucestate, "requested");
  EXPECT_EQ(r.saved.Get(), 900);
  // 7.8 is cut to 7, not rounded to 8.
  EXPECT_EQ(r.truceexpire, 7);
  EXPECT_EQ(r.attacksfrom.Get(), 4);
  EXPECT_EQ(r.attacker, "Pike");
  EXPECT_EQ(r.attackpermitted.Get(), 7);
  EXPECT_EQ(r.friend_.Get(), 1);
  EXPECT_EQ(r.basename, "Moss's Yard") << "the rest keeps its first value";
  EXPECT_EQ(r.level.Get(), 9);

  r.removeEventListener(id);
  r.Update(Json{{"trucestate", "rejected"}});
  EXPECT_EQ(changes, 1);

  BaseObject tribe(Json{{"baseid", 6}, {"wm", 1}, {"level", 3}});
  int tribeChanges = 0;
  tribe.addEventListener(BaseObject::kChange, [&](Event&) { ++tribeChanges; });
  // All three fields would be taken by a player's record; a tribe's keeps its own values and stays
  // silent.
  tribe.Update(Json{{"trucestate", "requested"}, {"attackpermitted", 5}, {"saved", 4}});
  EXPECT_EQ(tribeChanges, 0);
  EXPECT_EQ(tribe.attackpermitted.Get(), 1);
  EXPECT_EQ(tribe.trucestate, "");
}

TEST(NeighbourRecord, ClearDropsTheFieldsAndTheListeners) {
  BaseObject r(Json{{"baseid", 5}, {"basename", "Moss's Yard"}});
  int changes = 0;
  r.addEventListener(BaseObject::kChange, [&](Event&) { ++changes; });
  r.Clear();
  // An update announces a change to its listeners, so a count still at 0 shows that Clear removed
  // the listener too.
  r.Update(Json{{"trucestate", "requested"}});
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(r.baseid.Get(), 0);
  EXPECT_EQ(r.ownerName, "");
}

}  // namespace
}  // namespace qf::maproom::model
