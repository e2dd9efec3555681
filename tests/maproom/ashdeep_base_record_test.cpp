// The realm map's record of one base: the owner's name, the realm's 32-bit counts beside the
// id and level it keeps whole, the tribe's fixed fields, the destroyed mark, and which fields a
// later item refreshes.
#include "maproom_ashdeep/BaseObject.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;

// The cut is made at the first "'s": "A's B's" gives "A", and "'s x" has it at the very start and
// gives an empty owner. A name without one is the owner's name as a whole.
TEST(AshdeepBaseRecord, TheOwnerIsTheNameBeforeItsFirstApostropheS) {
  struct Case {
    const char* basename;
    const char* owner;
  } cases[] = {{"A's yard", "A"}, {"A's B's", "A"}, {"'s x", ""}, {"Cinder Hollow", "Cinder Hollow"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basename);
    EXPECT_EQ(BaseObject(Json{{"basename", c.basename}}).ownerName, c.owner);
  }
}

TEST(AshdeepBaseRecord, CountsWrapTo32BitsWhileTheIdAndLevelStayWholeAndMissingOrUnreadableIsZero) {
  const double past32 = 4294967296.0 + 7;  // 2^32 + 7
  const BaseObject r(Json{{"baseid", past32}, {"level", 12.6}, {"attacksto", past32}, {"helpsfrom", "x"},
                          {"userid", 2147483648.0}, {"saved", 1000.9}, {"truceexpire", past32}});
  EXPECT_EQ(r.baseid.Get(), 4294967303) << "no 32-bit wrap";
  EXPECT_EQ(r.level.Get(), 13) << "the holder rounds";
  EXPECT_EQ(r.attacksto.Get(), 7);
  EXPECT_EQ(r.userid.Get(), -2147483648LL);
  EXPECT_EQ(r.saved.Get(), 1000);
  EXPECT_EQ(r.truceexpire, 7);
  EXPECT_EQ(r.helpsfrom.Get(), 0);
  EXPECT_EQ(r.attacksfrom.Get(), 0);
  EXPECT_EQ(r.retaliatecount, 0);
  EXPECT_EQ(r.trucestate, "");
  EXPECT_EQ(r.attacker, "");
}

// The item gives each fixed field a value other than the expected one, such as attackpermitted 3
// against 1, so a field copied by mistake would show.
TEST(AshdeepBaseRecord, ATribesItemKeepsItsFixedFieldsWhateverItHolds) {
  const BaseObject t(Json{{"baseid", 123}, {"wm", 1}, {"basename", "Zoviza"}, {"attackpermitted", 3}, {"friend", 1},
                          {"saved", 99999}, {"trucestate", "accepted"}, {"truceexpire", 60}, {"userid", 5},
                          {"attacksfrom", 4}, {"baseseed", 8}, {"type", 7}, {"description", "Deep dwellers"}});
  EXPECT_TRUE(t.isWildMonster());
  EXPECT_EQ(t.attackpermitted.Get(), 1);
  EXPECT_EQ(t.friend_.Get(), 0);
  EXPECT_EQ(t.saved.Get(), 0);
  EXPECT_EQ(t.trucestate, "");
  EXPECT_EQ(t.truceexpire, 0);
  EXPECT_EQ(t.userid.Get(), 0);
  EXPECT_EQ(t.attacksfrom.Get(), 0);
  EXPECT_EQ(t.baseseed.Get(), 0);
  EXPECT_EQ(t.type, 7);
  EXPECT_EQ(t.description, "Deep dwellers");

  // Type and description are taken for tribes alone; without wm the same keys are ignored.
  const BaseObject p(Json{{"baseid", 5}, {"type", 7}, {"description", "not a tribe"}});
  EXPECT_EQ(p.type, 0);
  EXPECT_EQ(p.description, "");
}

// The string "1" counts as true as well, while an object counts as not destroyed.
TEST(AshdeepBaseRecord, DestroyedIsOneForTrueOrANumberOtherThanZero) {
  struct Case {
    Json value;
    int destroyed;
  } cases[] = {{Json(), 0}, {Json(0), 0}, {Json(false), 0}, {Json(true), 1}, {Json(1), 1}, {Json(2), 1},
               {Json("1"), 1}, {Json::object(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    Json item{{"baseid", 3}};
    // A null value stands for a missing key, so that case leaves the field out instead of sending
    // null.
    if (!c.value.is_null()) item["destroyed"] = c.value;
    EXPECT_EQ(BaseObject(item).destroyed, c.destroyed);
    item["wm"] = 1;
    EXPECT_EQ(BaseObject(item).destroyed, c.destroyed) << "a tribe's too";
  }
}

// The seven are saved, trucestate, truceexpire, attacksfrom, attacker, attackpermitted and friend.
// The others keep their first values.
TEST(AshdeepBaseRecord, UpdateRefreshesSevenFieldsOfAPlayersBaseThenSaysSoAndLeavesATribeAlone) {
  BaseObject r(Json{{"baseid", 5}, {"basename", "Moss's Pit"}, {"level", 9}, {"attacksto", 2}, {"saved", 100},
                    {"pic", "p.png"}, {"destroyed", 0}});
  int changes = 0;
  std::string truceSeen;
  r.addEventListener(BaseObject::kChange, [&](Event&) {
    ++changes;
    truceSeen = r.trucestate;  // the fields are in place when the change is told
  });
  // Apart from baseid, each key differs from what the record holds, including those that must not
  // be taken: level 30 against 9, helpsto 3 against 0. A field refreshed by mistake would
  // therefore be seen.
  r.Update(Json{{"baseid", 5},         {"basename", "Other's Pit"}, {"level", 30},         {"attacksto", 8},
                {"saved", 900},        {"trucestate", "requested"}, {"truceexpire", 60},   {"attacksfrom", 4},
                {"attacker", "Pike"},  {"attackpermitted", 7},      {"friend", 1},         {"pic", "q.png"},
                {"destroyed", 1},      {"helpsto", 3}});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(truceSeen, "requested");
  EXPECT_EQ(r.saved.Get(), 900);
  EXPECT_EQ(r.truceexpire, 60);
  EXPECT_EQ(r.attacksfrom.Get(), 4);
  EXPECT_EQ(r.attacker, "Pike");
  EXPECT_EQ(r.attackpermitted.Get(), 7);
  EXPECT_EQ(r.friend_.Get(), 1);
  EXPECT_EQ(r.level.Get(), 9);
  EXPECT_EQ(r.attacksto.Get(), 2);
  EXPECT_EQ(r.helpsto.Get(), 0);
  EXPECT_EQ(r.basename, "Moss's Pit");
  EXPECT_EQ(r.pic, "p.png");
  EXPECT_EQ(r.destroyed, 0);

  // For a tribe Update is a complete no-op: no field moves and no change is announced, so
  // listeners are not woken for nothing.
  BaseObject t(Json{{"baseid", 6}, {"wm", 1}, {"level", 4}});
  int tribeChanges = 0;
  t.addEventListener(BaseObject::kChange, [&](Event&) { ++tribeChanges; });
  t.Update(Json{{"saved", 900}, {"friend", 1}, {"level", 30}});
  EXPECT_EQ(tribeChanges, 0);
  EXPECT_EQ(t.saved.Get(), 0);
  EXPECT_EQ(t.friend_.Get(), 0);

  // Clear empties the fields and also drops the listeners. Update may still be called afterwards,
  // but whoever wants to hear of it has to register again.
  r.Clear();
  EXPECT_EQ(r.baseid.Get(), 0);
  EXPECT_EQ(r.destroyed, 0);
  r.Update(Json{{"saved", 5}});
  EXPECT_EQ(changes, 1) << "a cleared record has no listeners left";
}

}  // namespace
}  // namespace qf::maproom_ashdeep
