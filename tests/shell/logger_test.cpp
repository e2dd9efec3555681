/*
 * Checks what the logger sends and where: diagnostic lines to a server, statistic events and
 * portal statistics to the page. The DiagnosticLog tests run a local server and read back the
 * lines it received, after draining the requests still under way. The Statistics tests use a
 * recording page bridge and inspect its calls to the page's functions. Both kinds depend on shared
 * state such as flags, mode, yard type and token, so each test sets that state before it logs.
 */
#include "shell/LOGGER.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/page_bridge.hpp"
#include "shell/LOGIN.hpp"
#include "shell/debug/Console.hpp"
#include "shell_net_fixture.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using test::DevServer;
using Json = value::Json;

struct DiagnosticLog : test::ShellFixture {
  DevServer server;
  void SetUp() override {
    ShellFixture::SetUp();
    useServer(server);
  }
  // In arrival order at the server, which is not the order of sending.
  Json sent() {
    // Posts are asynchronous; reading the server's lines before the drain could miss some.
    EXPECT_TRUE(drain());
    return debugLines(server);
  }
  // Sorted, so that tests can compare whole lists although the arrival order varies.
  std::vector<std::string> sentValues() {
    std::vector<std::string> out;
    for (const auto& l : sent()) out.push_back(l["value"]);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(DiagnosticLog, PostsTheLineWithModeYardAndSaveId) {
  // Logged before mode and yard are set, so the line shows "null" and 0. The second shows that
  // these values are read at each call.
  LOGGER::Log("err", "early");
  GLOBAL::_loadmode() = "build";
  BASE::_baseID() = 1234;
  BASE::_lastSaveID() = 77;
  LOGGER::Log("err", "OOPS");
  auto lines = sent();
  ASSERT_EQ(lines.size(), 2u);
  Json early{{"key", "err"}, {"value", "[v128r0] early [mode: null baseid:0]"}, {"saveid", "0"}};
  Json oops{{"key", "err"}, {"value", "[v128r0] OOPS [mode: build baseid:1234]"}, {"saveid", "77"}};
  // Both requests may be under way at once, so either arrival order is accepted.
  EXPECT_TRUE((lines[0] == early && lines[1] == oops) || (lines[0] == oops && lines[1] == early))
      << lines.dump();
  EXPECT_EQ(requestsTo(server, "player/recorddebugdata")[1]["bearer"], false);
}

// Memory is per type and message: "same" goes out once each for err, log and hak, and "other"
// still passes as err. The types info and fed repeat, and LOGGER::info adds a third info line,
// which makes nine lines in all.
TEST_F(DiagnosticLog, RememberedTypesGoOncePerRunOthersEveryTime) {
  for (int i = 0; i < 2; ++i) {
    for (const char* type : {"err", "log", "hak", "info", "fed"}) LOGGER::Log(type, "same");
  }
  LOGGER::Log("err", "other");
  LOGGER::info("same");
  std::vector<std::string> keys;
  for (const auto& l : sent())
    keys.push_back(l["key"].get<std::string>() + " " + l["value"].get<std::string>());
  std::sort(keys.begin(), keys.end());
  auto line = [](const char* type, const char* message) {
    return std::string(type) + " " + LOGGER::formatLine(message);
  };
  EXPECT_EQ(keys,
            (std::vector<std::string>{line("err", "other"), line("err", "same"), line("fed", "same"),
                                      line("fed", "same"), line("hak", "same"), line("info", "same"),
                                      line("info", "same"), line("info", "same"), line("log", "same")}));
}

TEST_F(DiagnosticLog, ServerFlagGatesUnforcedLinesWithoutRememberingThem) {
  GLOBAL::_flags() = Json{{"gamedebug", 0}};
  // Held back by the flag and not remembered, otherwise a later line with the same text would be
  // lost as a repeat.
  LOGGER::Log("err", "gated");
  EXPECT_TRUE(sent().empty());
  LOGGER::Log("err", "gated", true);
  GLOBAL::_flags() = Json{{"gamedebug", 1}};
  LOGGER::Log("err", "gated");  // remembered by the forced one
  LOGGER::Log("err", "open");
  // A missing flag counts as off, so "closed" is not sent and only "gated" and "open" arrive.
  GLOBAL::_flags() = Json::object();  // flags without gamedebug
  LOGGER::Log("info", "closed");
  EXPECT_EQ(sentValues(),
            (std::vector<std::string>{LOGGER::formatLine("gated"), LOGGER::formatLine("open")}));
}

TEST_F(DiagnosticLog, OwnAddressIsNeverLoggedAndATokenNeverLeaves) {
  // A failed post to the logger's own address must not be logged, even when forced, since that
  // would cause another post to the same address.
  LOGGER::Log("err", "URLLoader Load Error http://x/player/recorddebugdata", true);
  std::string token = server.newPlayer("ann");
  LOGIN::token() = token;
  GLOBAL::_aiDesignMode() = true;
  // The token is replaced inside the message as well, both in the posted line and on the console.
  LOGGER::Log("info", "reply {\"token\":\"" + token + "\"}");
  auto lines = sent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["value"], LOGGER::formatLine("reply {\"token\":\"[token]\"}"));
  EXPECT_EQ(requestsTo(server, "player/recorddebugdata")[0]["bearer"], true);
  for (const auto& l : Console::lines()) EXPECT_EQ(l.text.find(token), std::string::npos) << l.text;
  // Without this, the loop above would pass on an empty console and prove nothing.
  EXPECT_FALSE(Console::lines().empty());
}

// Statistic events reach a recording page; no server is needed (the API root is unset, so
// diagnostic lines only reach the console).
struct Statistics : test::ShellFixture {
  // A plain pointer for reading the calls; the bridge is kept alive by the shared pointer given to
  // GLOBAL, so it is valid only while that bridge stays set.
  RecordingPageBridge* page = nullptr;
  void SetUp() override {
    ShellFixture::SetUp();
    auto bridge = std::make_shared<RecordingPageBridge>();
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    // All three gates are open here; tests of a closed gate overwrite the flags.
    GLOBAL::_flags() = Json{{"gamestatsb", 1}, {"gameportal", 1}, {"gamedebug", 1}};
    GLOBAL::_aiDesignMode() = true;
    BASE::_basePoints() = 14700;  // level 7
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#"};
    test::useEnglish();
    // The records' own name keys, without loading a yard's tables.
    auto& names = LOGGER::statNames();
    // An empty result means the name is unknown, and then the event is logged instead of sent.
    // Only type 16 is known here.
    names.buildingNameKey = [](int type) -> std::optional<std::string> {
      if (type == 16) return "#b_hcc#";
      return std::nullopt;
    };
    names.creatureNameKey = [](const std::string& id) -> std::optional<std::string> {
      if (id == "C3") return "#m_bolt#";
      if (id == "IC3") return "#m_malphus#";
      return std::nullopt;
    };
    names.guardianName = [](const std::string& id) -> std::optional<std::string> {
      if (id == "G2") return "Rurid";
      return std::nullopt;
    };
  }
  // The [name, event] of each "kq.recordEvent" call.
  std::vector<Json> events(const char* function = "kq.recordEvent") {
    std::vector<Json> out;
    for (const auto& call : page->callsTo("callFunc")) {
      // A call without an argument is kept as null, so it still counts as a call.
      if (call[0] == function) out.push_back(call.size() > 1 ? call[1] : Json());
    }
    return out;
  }
  bool consoleHas(const std::string& text) {
    for (const auto& l : Console::lines()) {
      if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(Statistics, CodesBuildTheirEvents) {
  struct Case {
    // The first entry is the statistic's code and the rest are its arguments, whose meaning
    // depends on the code. Codes 0, 20, 73 and 100 send nothing.
    Json data;
    // Chooses the prefix of some groups: "outpost-" for outposts and strongholds, "ashdeep-" for
    // an ashdeep yard, none for an ashdeep outpost. It also chooses the creature: 3 means C3 in
    // the main yard but IC3 in an ashdeep outpost.
    std::uint32_t yardType;
    Json expected;  // [name, event] or null for nothing sent
  };
  const std::uint32_t main = EnumYardType::MAIN_YARD;
  // Names are lowercased and only the first space becomes an underscore, hence "hatchery_control
  // centre". Values lose their fraction, so 20.9 is sent as 20, and a value of 0 is left out, as
  // code 17 shows. Resources count from 1: number 2 is the second name, pebbles.
  const Case cases[] = {
      {{67, 16, 3, 1, 50},
       main,
       {"speedup",
        {{"st1", "buildings"},
         {"st2", "fortifying"},
         {"st3", "hatchery_control centre"},
         {"value", 50},
         {"level", 7}}}},
      {{67, 16, 3, 1, 50},
       EnumYardType::OUTPOST,
       {"speedup",
        {{"st1", "outpost-buildings"},
         {"st2", "fortifying"},
         {"st3", "hatchery_control centre"},
         {"value", 50},
         {"level", 7}}}},
      {{5, 16},
       EnumYardType::STRONGHOLD,
       {"build_start",
        {{"st1", "outpost-buildings"}, {"st2", "build"}, {"st3", "hatchery_control centre"}, {"level", 7}}}},
      {{5, 16},
       EnumYardType::ASHDEEP_YARD,
       {"build_start",
        {{"st1", "ashdeep-buildings"}, {"st2", "build"}, {"st3", "hatchery_control centre"}, {"level", 7}}}},
      {{5, 16},
       EnumYardType::ASHDEEP_OUTPOST,
       {"build_start", {{"st1", "buildings"}, {"st2", "build"}, {"st3", "hatchery_control centre"}, {"level", 7}}}},
      {{11, 3, 20.9},
       main,
       {"start",
        {{"st1", "monsters"}, {"st2", "train"}, {"st3", "bolt"}, {"value", 20}, {"level", 7}}}},
      {{11, 3, 4},
       EnumYardType::ASHDEEP_OUTPOST,
       {"start",
        {{"st1", "monsters"}, {"st2", "train"}, {"st3", "malphus"}, {"value", 4}, {"level", 7}}}},
      {{47, "C3", 2},
       main,
       {"instant",
        {{"st1", "monsters"}, {"st2", "train"}, {"st3", "bolt"}, {"value", 2}, {"level", 7}}}},
      {{17, 2, 0}, main, {"quantity", {{"st1", "looting"}, {"st2", "pebbles"}, {"level", 7}}}},
      {{27, 2, 3, 40}, main, {"huge", {{"st1", "catapult"}, {"st2", "pebble"}, {"value", 40}, {"level", 7}}}},
      {{28, "Fling", 9, 12}, main, {"Fling", {{"st1", "flinger"}, {"value", 9}, {"n2", 12}, {"level", 7}}}},
      {{37, 2}, main, {"player", {{"st1", "takeover"}, {"value", 1}, {"level", 7}}}},
      {{53, "G2", 30, 4},
       main,
       {"level4",
        {{"st1", "champion"}, {"st2", "attack_win"}, {"st3", "rurid"}, {"value", 30}, {"level", 7}}}},
      {{69, 2, 3},
       main,
       {"Level3",
        {{"st1", "champion"}, {"st2", "freeze"}, {"st3", "rurid"}, {"value", 1}, {"level", 7}}}},
      {{72, 5, 16, 3},
       main,
       {"upgrade_instant",
        {{"st1", "buildings"},
         {"st2", "upgrade"},
         {"st3", "hatchery_control centre_level3"},
         {"value", 5},
         {"level", 7}}}},
      {{61, "Pebble Crate", 300},
       EnumYardType::ASHDEEP_YARD,
       {"cost-var", {{"st1", "ashdeep-storeash"}, {"st2", "pebble_crate"}, {"value", 300}, {"level", 7}}}},
      {{88, "view", 2}, main, {"view", {{"st1", "loadmode"}, {"st2", "ashdeep_yard"}, {"level", 7}}}},
      {{88, "view", 9}, main, {"view", {{"st1", "loadmode"}, {"st2", "none"}, {"level", 7}}}},
      {{96, 4, 1000},
       main,
       {"Goo", {{"st1", "banking"}, {"st2", "autobank"}, {"value", 1000}, {"level", 7}}}},
      {{99, "loadbase", 310, 42},
       main,
       {"loadbase", {{"st1", "performance"}, {"st2", "mem"}, {"value", 310}, {"n2", 42}, {"level", 7}}}},
      // A granted gift; a share of 0 (an empty storage) leaves n2 unset.
      {{19, 2, 1500, 7}, main, {"received", {{"st1", "gift"}, {"st2", "pebbles"}, {"value", 1500}, {"n2", 7}, {"level", 7}}}},
      {{19, 2, 0, 0}, main, {"received", {{"st1", "gift"}, {"st2", "pebbles"}, {"level", 7}}}},
      {{20, 1}, main, nullptr},
      {{73}, main, nullptr},
      {{0}, main, nullptr},
      {{100}, main, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.dump());
    // The bridge collects calls over the whole test, so each case must start empty for the count
    // of 1 to hold.
    page->clearCalls();
    BASE::yardType() = c.yardType;
    LOGGER::Stat(c.data);
    auto got = events();
    if (c.expected.is_null()) {
      EXPECT_TRUE(got.empty());
    } else {
      // Stops here when nothing was sent, because the next line reads the first element.
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], c.expected);
    }
  }
}

// Without a lookup of its own, a fresh start names buildings from the loaded yard's table.
TEST(StatisticNames, BuildingNamesComeFromTheYardsTableFromTheStart) {
  // There is no fixture here, so the test clears the shared context itself, at the start and again
  // at the end, to keep its bridge and flags from other tests.
  GameContext::reset();
  auto bridge = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(bridge);
  GLOBAL::_flags() = Json{{"gamestatsb", 1}};
  GLOBAL::_aiDesignMode() = true;
  BASE::yardType() = EnumYardType::MAIN_YARD;
  // Fills the building table that the default lookup reads; no name functions are set in this
  // test.
  GLOBAL::SetBuildingProps();
  test::useEnglish();
  LOGGER::Stat(Json{5, 12});
  LOGGER::Stat(Json{5, 9999});  // no such type: nothing is sent
  const std::vector<Json> calls = bridge->callsTo("callFunc");
  // Exactly one call shows that type 9999 sent nothing.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][0], "kq.recordEvent");
  EXPECT_EQ(calls[0][1][0], "build_start");
  EXPECT_EQ(calls[0][1][1]["st3"], "general_store");
  GameContext::reset();
}

// Each code asks for a name that does not exist: building 99, creature 8, guardian G9 and resource
// 9 of only four. The console line lists the data joined by commas, so the failing call can be
// recognised.
TEST_F(Statistics, MissingNamesLogInsteadOfSending) {
  LOGGER::Stat(Json{5, 99});
  LOGGER::Stat(Json{9, 8});
  LOGGER::Stat(Json{52, "G9", 1});
  LOGGER::Stat(Json{17, 9, 1});
  EXPECT_TRUE(events().empty());
  for (const char* line :
       {"LOGGER.Stat 5,99", "LOGGER.Stat 9,8", "LOGGER.Stat 52,G9,1", "LOGGER.Stat 17,9,1"}) {
    EXPECT_TRUE(consoleHas(line)) << line;
  }
}

TEST_F(Statistics, DailyBonusCodesAlsoLogForced) {
  // With this flag off an unforced line would be held back, so finding the text shows that it was
  // forced. The statistic event is sent as well.
  GLOBAL::_flags()["gamedebug"] = 0;
  LOGGER::Stat(Json{43, 25});
  EXPECT_TRUE(consoleHas("db:win 25"));
  EXPECT_EQ(events().size(), 1u);
}

TEST_F(Statistics, NothingReachesThePageWithoutItsFlag) {
  // Both 0 and an empty text count as off. Further down the flags are null, as before they are
  // loaded, and that sends nothing either.
  GLOBAL::_flags() = Json{{"gamestatsb", 0}, {"gameportal", ""}};
  LOGGER::Stat(Json{67, 16, 3, 1, 50});
  LOGGER::StatB(Json{{"st1", "frontpage"}}, "view");
  LOGGER::PortalStat(Json{5, 13});
  GLOBAL::_flags() = nullptr;
  LOGGER::StatB(Json{{"st1", "frontpage"}}, "view");
  EXPECT_TRUE(page->calls().empty());
}

TEST_F(Statistics, StatBAddsTheLevelInPlace) {
  // A named variable, because StatB writes the level into the caller's own object; the event the
  // page receives has the same level.
  Json event{{"st1", "frontpage"}};
  LOGGER::StatB(event, "view");
  EXPECT_EQ(event["level"], 7);
  EXPECT_EQ(events(), (std::vector<Json>{Json{"view", {{"st1", "frontpage"}, {"level", 7}}}}));
}

TEST_F(Statistics, PortalStatsByKind) {
  struct Case {
    Json data;
    Json expected;  // the argument list, or null for no call
  };
  // Two cases look alike but differ. Kind 9 still calls the page, with null as its only argument,
  // while creature 16 of kind 5 makes no call and leaves a console line.
  const Case cases[] = {
      {{5, 13}, Json::array({{{"train_wormzer", 1}}})},
      {{1, 1}, Json::array({{{"unlock_pokey", 1}}})},
      {{2, 6}, Json::array({{{"Townhall", 6}}})},
      {{3, 1500}, Json::array({{{"looted", 1500}}})},
      {{9, 1}, Json::array({nullptr})},
      {{5, 16}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.dump());
    page->clearCalls();
    LOGGER::PortalStat(c.data);
    auto got = events("kq.gp_statsUpdate");
    if (c.expected.is_null()) {
      EXPECT_TRUE(got.empty());
    } else {
      // Comparing with a list of one also checks that the page was called exactly once.
      EXPECT_EQ(got, std::vector<Json>{c.expected});
    }
  }
  EXPECT_TRUE(consoleHas("LOGGER.PortalStat 5,16"));
}

}  // namespace
}  // namespace qf
