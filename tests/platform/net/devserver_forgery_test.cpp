// Forged requests against the devserver over loopback, each refused with nothing stored
// changed, beside the honest roads they resemble: who may write which yard, the test controls'
// secret, the bounds of diagnostics and of request bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/devserver_process.hpp"

namespace {

using qf::test::DevServer;
using qf::test::FormPairs;
using qf::test::RawReply;
using qf::test::formEncode;
using qf::test::rawHttp;
using Json = qf::json::Json;

class DevServerForgery : public ::testing::Test {
 protected:
  RawReply send(const std::string& path, const FormPairs& form, const std::string& token) {
    FormPairs headers;
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    return rawHttp(server.port(), "POST", path, formEncode(form), headers);
  }
  Json post(const std::string& path, const FormPairs& form, const std::string& token) {
    const RawReply r = send(path, form, token);
    EXPECT_EQ(r.status, 200) << path << ": " << r.body;
    try {
      return qf::json::decode(r.body);
    } catch (const std::exception&) {
      return Json();
    }
  }
  // Opens the owner's main yard for the caller in that mode, as the client's load from the
  // board does: no user id, the owner's id as the base id.
  void visit(const std::string& token, const std::string& mode) {
    const Json reply =
        post("/base/load", {{"userid", ""}, {"baseid", std::to_string(owner.id)}, {"type", mode}}, token);
    ASSERT_EQ(reply["error"], 0) << reply.dump();
  }
  Json saveUpdate(const std::string& token, const Json& record) {
    return post("/base/saveupdate",
                {{"baseid", "0"}, {"data", Json::array({record}).dump()}, {"lastupdate", "0"}, {"help", "false"}}, token);
  }
  // What the owner's next own load is handed: its timed records and its stored yard.
  Json ownersYard() {
    Json reply = post("/base/load", {}, owner.token);
    return Json{{"updates", reply["updates"]}, {"buildingdata", reply["buildingdata"]}, {"credits", reply["credits"]}};
  }

  DevServer server;
  DevServer::Player owner = server.addPlayer("Wren");
  DevServer::Player mallory = server.addPlayer("Mallory");
};

// Every record a client could forge into another player's yard, the two forged callers, and
// every yard write sent with no login: a save, the page refresh and an attack's save.
TEST_F(DevServerForgery, WritesIntoAnotherYardAreRefusedWithNothingStored) {
  const Json before = ownersYard();
  const auto update = [](const Json& record) {
    return FormPairs{{"baseid", "0"}, {"data", Json::array({record}).dump()}, {"lastupdate", "0"}, {"help", "false"}};
  };
  const std::string buildings = Json{{"0", {{"id", 0}, {"t", 14}, {"X", 0}, {"Y", 0}}}}.dump();
  struct Case {
    const char* what;
    std::string mode;  // the visit the server opened for Mallory ("" for none)
    std::string token;
    std::string path;
    FormPairs form;
  } cases[] = {
      {"no token at all", "", "", "/base/saveupdate", update(Json::array({1, "BU", 1}))},
      {"a no-token load, then no token", "none", "", "/base/saveupdate", update(Json::array({1, "RA", "extraTiles"}))},
      {"a save with no token", "", "", "/base/save",
       {{"baseid", "0"}, {"basesaveid", "0"}, {"buildingdata", buildings}, {"credits", "100000"}}},
      {"a realm save with no token", "", "", "/api/v1.0.7-beta/qf/base/save",
       {{"baseid", "0"}, {"basesaveid", "0"}, {"buildingdata", buildings}}},
      {"the page refresh with no token", "", "", "/base/updatesaved", {{"baseid", "0"}, {"lastupdate", "0"}}},
      {"an attack's save with no token", "", "", "/base/save",
       {{"baseid", std::to_string(owner.id)}, {"basesaveid", "0"}, {"attackid", "1"},
        {"attackloot", Json{{"r1", 1000000}}.dump()}}},
      {"an attack's last save, naming no attack, with no token", "", "", "/base/save",
       {{"baseid", std::to_string(owner.id)}, {"basesaveid", "0"}, {"over", "1"}, {"buildingdata", buildings}}},
      {"another player's token: an upgrade start in a view", "view", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BU", 1}))},
      {"an upgrade cancel", "view", mallory.token, "/base/saveupdate", update(Json::array({1, "BUC", 1}))},
      {"a fortification start", "help", mallory.token, "/base/saveupdate", update(Json::array({1, "BF", 1}))},
      {"a fortification cancel", "help", mallory.token, "/base/saveupdate", update(Json::array({1, "BFC", 1}))},
      {"monsters out of housing", "view", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BMU", Json::object({{"C1", 5}})}))},
      {"a champion given", "help", mallory.token, "/base/saveupdate", update(Json::array({1, "CMR", 1}))},
      {"a reward granted", "help", mallory.token, "/base/saveupdate",
       update(Json::array({1, "RA", "spurtzCannonReward"}))},
      {"a reward taken", "view", mallory.token, "/base/saveupdate", update(Json::array({1, "RR", "extraTiles"}))},
      {"a reward value", "view", mallory.token, "/base/saveupdate", update(Json::array({1, "RV", "extraTiles", 2}))},
      {"buildings stored", "help", mallory.token, "/base/saveupdate", update(Json::array({1, "BS", Json::array({1})}))},
      {"a building placed that is no sign", "view", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BP", 1, Json::object({{"id", 900}, {"X", 0}, {"Y", 0}})}))},
      {"help outside a help visit", "view", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BH", 1, mallory.id}))},
      {"help in another player's name", "help", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BH", 1, owner.id + 100}))},
      {"a damage warning outside a help visit", "view", mallory.token, "/base/saveupdate",
       update(Json::array({1, "DBU"}))},
      {"help during an attack", "attack", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BH", 1, mallory.id}))},
      {"a sign during an attack", "attack", mallory.token, "/base/saveupdate",
       update(Json::array({1, "BP", 52, Json::object({{"id", 901}, {"X", 0}, {"Y", 0}})}))},
  };
  // What the store keeps as the yards of no player: a call with no login once wrote there.
  const auto nobodysYards = [this] {
    return Json::array({server.control("storedyard", {{"userid", "0"}}),
                        server.control("storedyard", {{"userid", "0"}, {"root", "ashdeep"}}),
                        server.control("storedyard", {{"userid", "0"}, {"baseid", std::to_string(owner.id)}})});
  };
  const Json nobodys = nobodysYards();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode == "none") {
      post("/base/load", {{"userid", std::to_string(owner.id)}, {"type", "help"}}, "");
    } else if (!c.mode.empty()) {
      visit(c.token, c.mode);
    }
    const Json reply = post(c.path, c.form, c.token);
    EXPECT_NE(reply["error"], 0) << reply.dump();
    if (c.token.empty()) EXPECT_EQ(reply["error"], "Not logged in.") << "refused as every write without a login is";
    // The owner's own records, as the owner alone may send them, were never the target here.
    EXPECT_EQ(ownersYard(), before);
    EXPECT_EQ(nobodysYards(), nobodys);
    if (!c.token.empty()) visit(c.token, "build");  // back home, away from the owner's yard
  }
  // Records of the server's own kinds are refused in the own yard too.
  EXPECT_NE(saveUpdate(owner.token, Json::array({1, "RA", "spurtzCannonReward"}))["error"], 0);
  EXPECT_EQ(ownersYard(), before);
}

// The honest roads beside them: the owner's own records, a visitor's help and warning during a
// help visit, and a sign during a view.
TEST_F(DevServerForgery, OwnRecordsAndAVisitorsHelpAndSignsStillPass) {
  EXPECT_EQ(saveUpdate(owner.token, Json::array({1, "BU", 1}))["error"], 0);

  visit(mallory.token, "help");
  EXPECT_EQ(saveUpdate(mallory.token, Json::array({2, "BH", 1, mallory.id}))["error"], 0);
  EXPECT_EQ(saveUpdate(mallory.token, Json::array({3, "DBU"}))["error"], 0);
  visit(mallory.token, "view");
  EXPECT_EQ(saveUpdate(mallory.token, Json::array({4, "BP", 52, Json::object({{"id", 902}, {"X", 10}, {"Y", 10}})}))["error"],
            0);

  const Json yard = ownersYard();
  std::vector<std::string> codes;
  for (const Json& entry : yard["updates"])
    for (const Json& r : qf::json::decode(entry["data"].get<std::string>())) codes.push_back(r[1].get<std::string>());
  EXPECT_EQ(codes, (std::vector<std::string>{"BU", "BH", "DBU"}));
  EXPECT_TRUE(yard["buildingdata"].contains("902")) << yard["buildingdata"].dump();
}

// The controls answer only a caller that sends this run's secret, which only its user can read.
TEST_F(DevServerForgery, ControlsNeedTheRunsSecret) {
  const auto secretFile = server.dataDir() / "test-control.secret";
  ASSERT_TRUE(std::filesystem::exists(secretFile));
  EXPECT_EQ(std::filesystem::status(secretFile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const Json before = ownersYard();
  const std::string credit = formEncode({{"token", owner.token}, {"amount", "1000"}});
  struct Case {
    const char* what;
    FormPairs headers;
  } cases[] = {
      {"no secret", {}},
      {"a wrong secret", {{"X-Test-Control", std::string(64, '0')}}},
      {"an empty secret", {{"X-Test-Control", ""}}},
      {"the secret's first half", {{"X-Test-Control", server.controlHeaders()[0].second.substr(0, 32)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rawHttp(server.port(), "POST", "/__test/credit", credit, c.headers).status, 403);
    const RawReply token = rawHttp(server.port(), "POST", "/__test/token",
                                   formEncode({{"userid", std::to_string(owner.id)}}), c.headers);
    EXPECT_EQ(token.status, 403);
    EXPECT_EQ(token.body.find("token\""), std::string::npos) << token.body;
  }
  EXPECT_EQ(ownersYard(), before);
  // With it, the same call works.
  EXPECT_EQ(rawHttp(server.port(), "POST", "/__test/credit", credit, server.controlHeaders()).status, 200);
  EXPECT_EQ(ownersYard()["credits"], before["credits"].get<std::int64_t>() + 1000);
  // Each run has a secret of its own.
  const std::string first = server.controlHeaders()[0].second;
  server.restart();
  EXPECT_NE(server.controlHeaders()[0].second, first);
  EXPECT_EQ(rawHttp(server.port(), "POST", "/__test/credit", credit, {{"X-Test-Control", first}}).status, 403);
}

// Diagnostic lines need a token; a long one is still taken. The log file holds each form value
// only up to its bound, while the tests' in-memory log keeps it whole.
TEST_F(DevServerForgery, DiagnosticsNeedATokenAndTheLogFileCutsLongValues) {
  const Json anonymous = post("/api/v1.0.7-beta/player/recorddebugdata", {{"key", "err"}, {"value", "x"}}, "");
  EXPECT_NE(anonymous["error"], 0);
  const Json long_ = post("/api/v1.0.7-beta/player/recorddebugdata",
                          {{"key", std::string(1000, 'k')}, {"value", std::string(100000, 'v')}, {"saveid", "1"}},
                          owner.token);
  EXPECT_EQ(long_["error"], 0);

  const Json kept = server.log().back();
  EXPECT_EQ(kept["form"][1]["value"].get<std::string>().size(), 100000u);
  const std::string file = qf::test::readFile(server.logFile());
  const std::string line = file.substr(file.rfind('\n', file.size() - 2) + 1);
  EXPECT_NE(line.find("recorddebugdata"), std::string::npos) << line.substr(0, 200);
  EXPECT_LT(line.size(), 16000u);
  EXPECT_NE(line.find("...(100000 bytes)"), std::string::npos);
}

// A body far past the largest honest save is refused whole, with a clear error, and the server
// goes on answering.
TEST_F(DevServerForgery, AHundredMegabyteBodyIsRefused) {
  const Json before = ownersYard();
  const std::string body = "baseid=0&lastupdate=0&data=" + std::string(100u << 20, 'x');
  const RawReply r = rawHttp(server.port(), "POST", "/base/saveupdate", body,
                             {{"Authorization", "Bearer " + owner.token}});
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(qf::json::decode(r.body)["error"], "request too large");
  EXPECT_EQ(ownersYard(), before);
  // What the server kept of it in memory is the refusal, not the body.
  EXPECT_LT(server.log().dump().size(), 1u << 20);
}

}  // namespace
