// Signs end to end, the whole client against a devserver with two players: a visitor places
// signs in the owner's yard, writes one, edits it and leaves another unsent; the visitor's home
// pays for both; the owner's next load shows them and opens the mailbox at the written one.
#include <algorithm>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/SIGNPOPUP.hpp"
#include "mailbox/SIGNS.hpp"
#include "mailbox/Thread.hpp"
#include "platform/net/http.hpp"
#include "rendering/MAP.hpp"
#include "shell/JSON.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_VISITOR.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/UPDATES.hpp"

namespace qf {
namespace {

using Json = json::Json;
constexpr std::int64_t kSeedTime = 2000000;
constexpr std::int64_t kEachPrice = 100000;
constexpr std::uint32_t kOwnersTower = 2;

class SignsEndToEnd : public test::GameFixture {
 protected:
  void seed(test::DevServer& server) {
    server.setClock(kSeedTime);
    owner = server.addPlayer("ada");
    server.seedPlayer(owner.id, 1, 205);
    server.seedYard(owner.id, 0,
                    Json{{"savetime", kSeedTime},
                         {"tutorialstage", 205},
                         {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 6}}},
                                               {"2", Json{{"t", 20}, {"id", kOwnersTower}, {"X", 200}, {"Y", 0}, {"l", 1}}}}}}
                        .dump());
    visitor = server.addPlayer("bo");
    server.seedPlayer(visitor.id, 1, 205);
    server.seedYard(visitor.id, 0, home(Json{{"r1", 400000}, {"r2", 400000}, {"r3", 400000}, {"r4", 400000}}));
  }
  static std::string home(const Json& resources) {
    return Json{{"savetime", kSeedTime},
                {"tutorialstage", 205},
                {"resources", resources},
                {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 6}}}}}}
        .dump();
  }
  static bool yardOf(const std::string& mode) {
    return yardOpen() && GLOBAL::mode() == mode && BASE::getBuildingByID(1);
  }
  // The records the client posted, with their forms' base and last update ids.
  struct Posted {
    Json record;
    std::string baseid, lastupdate;
  };
  static std::vector<Posted> posted(test::DevServer& server, const std::string& code) {
    std::vector<Posted> out;
    for (const Json& e : requestsTo(server, "/base/saveupdate")) {
      Posted p;
      for (const Json& f : e["form"]) {
        if (f["name"] == "baseid") p.baseid = f["value"];
        if (f["name"] == "lastupdate") p.lastupdate = f["value"];
        if (f["name"] == "data") p.record = JSON::decode(f["value"].get<std::string>())[0];
      }
      if (p.record[1] == code) out.push_back(p);
    }
    return out;
  }
  static Json form(const Json& entry) {
    Json out = Json::object();
    for (const Json& f : entry["form"]) out[f["name"].get<std::string>()] = f["value"];
    return out;
  }
  // Picks a sign up and lets it go on the first free ground from the corner.
  BFOUNDATION* place(Point from) {
    BFOUNDATION* b = BASE::addBuildingB(52);
    if (!b) return nullptr;
    bool free = false;
    for (double x = from.x; x <= 400 && !free; x += 80)
      for (double y = from.y; y <= 400 && !free; y += 80) {
        hoverYardPoint({x, y});
        frame();
        free = BASE::BuildBlockers(*b).empty();
      }
    if (!free) return nullptr;
    stage->injectMouseUp(stage->stageMouseX(), stage->stageMouseY());
    frame();
    return b;
  }
  // Selects the building as a click on it does and presses one of its window's buttons.
  static bool pressOn(BFOUNDATION& b, const std::string& key) {
    BASE::BuildingSelect(b);
    const auto& entries = BUILDINGINFO::state().entries;
    if (std::none_of(entries.begin(), entries.end(), [&](const BUILDINGINFO::Entry& e) { return e.key == key; }))
      return false;
    BUILDINGINFO::Press(key);
    return true;
  }
  std::vector<std::string> keysOn(BFOUNDATION& b) {
    BASE::BuildingSelect(b);
    std::vector<std::string> keys;
    for (const auto& e : BUILDINGINFO::state().entries) keys.push_back(e.key);
    BUILDINGINFO::Hide();
    return keys;
  }
  void write(const std::string& text) {
    const auto w = SIGNS::_mc();
    w->subject_txt->setText("");
    type(w->subject_txt, text);
    ASSERT_TRUE(runUntil([&] { return w->sendBtn->Enabled(); }));
    press(*w->sendBtn);
  }

  // The visitor's game, home and then the owner's yard on view.
  void visit(test::DevServer& server) {
    runTimers();
    start(settingsFor(server, visitor.token));
    ASSERT_TRUE(runUntil([] { return yardOf("build"); }, 20000));
    ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(owner.id), 0, "view"));
    ASSERT_TRUE(runUntil([] { return yardOf("view") && BASE::getBuildingByID(kOwnersTower); }, 20000));
    ASSERT_TRUE(settle());
  }
  // The owner's own game, once its yard has taken the records left in it.
  void openOwnersYard(test::DevServer& server, std::uint32_t signId) {
    stage->removeChildren();
    GameContext::reset();
    runTimers();
    start(settingsFor(server, owner.token));
    ASSERT_TRUE(runUntil([&] { return yardOf("build") && BASE::getBuildingByID(signId) && UPDATES::_updates().empty(); },
                         20000));
  }

  // On a visit, a sign placed and its window closed at once, its placement held 400 ms on the
  // way to the server.
  void placeAndCloseWhileThePlacementIsOnItsWay(test::DevServer& server, std::uint32_t& signId) {
    seed(server);
    ASSERT_NO_FATAL_FAILURE(visit(server));
    server.inject("base/saveupdate", {.latencyMs = 400, .count = 1});
    BFOUNDATION* sign = place({-320, -320});
    ASSERT_TRUE(sign && SIGNS::_mc());
    signId = sign->_id;
    press(*SIGNS::_mc()->closeBtn);
    ASSERT_FALSE(SIGNS::_mc());
  }

  test::DevServer::Player owner, visitor;
};

TEST_F(SignsEndToEnd, AVisitorsSignReachesTheOwnerAndItsPriceTheVisitorsHome) {
  test::DevServer& server = serve();
  seed(server);
  // The visit: a sign goes up, its window opens and its price is posted for the home.
  ASSERT_NO_FATAL_FAILURE(visit(server));
  // Meanwhile the home spends, as another session of the player would: the prices fall due in
  // what it holds then.
  const double held[5] = {0, 300000, 150000, 100000, 0};
  server.seedYard(visitor.id, 0, home(Json{{"r1", held[1]}, {"r2", held[2]}, {"r3", held[3]}, {"r4", held[4]}}));
  BFOUNDATION* sign = place({-320, -320});
  ASSERT_TRUE(sign);
  ASSERT_FALSE(sign->_placing);
  ASSERT_TRUE(SIGNS::_mc());
  EXPECT_EQ(SIGNS::_mc()->_mode, "create");
  ASSERT_TRUE(runUntil([&] { return posted(server, "BE").size() == 1; }));
  const Posted price = posted(server, "BE")[0];
  EXPECT_EQ(price.record, Json::array({price.record[0], "BE", 0, kEachPrice, kEachPrice, kEachPrice, kEachPrice, 0}));
  EXPECT_EQ(price.baseid, "0");
  EXPECT_EQ(price.lastupdate, "-1");

  // Written and sent: the thread first, then the sign's record.
  write("Nice yard");
  ASSERT_TRUE(runUntil([] { return !SIGNS::_mc(); }));
  const Json sends = requestsTo(server, "player/sendmessage");
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(formNames(sends[0]), (std::vector<std::string>{"threadid", "targetid", "targetbaseid", "type", "subject"}));
  EXPECT_EQ(form(sends[0]), (Json{{"threadid", "0"}, {"targetid", std::to_string(owner.id)}, {"targetbaseid", "0"},
                                  {"type", "subject"}, {"subject", "Nice yard"}}));
  const std::int64_t thread = sign->_threadid;
  ASSERT_GT(thread, 0);
  ASSERT_TRUE(runUntil([&] { return posted(server, "BT").size() == 1; }));
  const Json text = posted(server, "BT")[0].record;
  EXPECT_EQ(text[2], sign->_id);
  EXPECT_EQ(text[3], thread);
  EXPECT_EQ(text[4], "Nice yard");
  EXPECT_EQ(text[5], visitor.id);

  // Its sender edits it through the building window.
  const std::uint32_t signId = sign->_id;
  ASSERT_TRUE(pressOn(*sign, "btn_editmessage"));
  ASSERT_TRUE(SIGNS::_mc());
  EXPECT_EQ(SIGNS::_mc()->_mode, "edit");
  write("Nicer yard");
  ASSERT_TRUE(runUntil([] { return !SIGNS::_mc(); }));
  const Json edits = requestsTo(server, "player/editthread");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(form(edits[0]), (Json{{"threadid", std::to_string(thread)}, {"subject", "Nicer yard"}}));
  ASSERT_TRUE(runUntil([&] { return posted(server, "BT").size() == 2; }));

  // A second sign closed unsent keeps "No Message" and mails nothing.
  BFOUNDATION* unsent = place({-320, -320});
  ASSERT_TRUE(unsent && SIGNS::_mc());
  const std::uint32_t unsentId = unsent->_id;
  press(*SIGNS::_mc()->closeBtn);
  EXPECT_FALSE(SIGNS::_mc());
  EXPECT_EQ(unsent->_subject, SIGNPOPUP::kNoMessage);
  ASSERT_TRUE(runUntil([&] { return posted(server, "BT").size() == 3 && posted(server, "BE").size() == 2; }));
  EXPECT_EQ(requestsTo(server, "player/sendmessage").size(), 1u);

  // A sign's record aimed at the tower: the server refuses it (and the owner's yard would
  // ignore it).
  Json aimed = Json::array({"BT", kOwnersTower, thread, "Mine now", visitor.id, "bo", ""});
  UPDATES::Create(aimed);
  ASSERT_TRUE(runUntil([&] { return posted(server, "BT").size() == 4; }));
  ASSERT_TRUE(settle());

  // Another visitor may not rewrite bo's sign, nor one the owner's save names as someone else's.
  const auto other = server.addPlayer("cy");
  const auto post = [&](const std::string& target, const std::string& body) {
    return JSON::decode(test::rawHttp(server.port(), "POST", target, body,
                                      {{"Authorization", "Bearer " + other.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  };
  ASSERT_EQ(post("/base/load", "baseid=0&type=view&userid=" + std::to_string(owner.id)).value("error", Json(1)), 0);
  for (std::uint32_t target : {signId, kOwnersTower, 999u}) {
    const Json rewrite = Json::array({1, "BT", target, 0, "Mine now", other.id, "cy", ""});
    const Json reply = post("/base/saveupdate", "baseid=0&lastupdate=0&data=" + net::urlEncode(Json::array({rewrite}).dump()));
    EXPECT_EQ(reply["error"], "Invalid sign") << target << reply.dump();
  }

  // Home again, an hour on: both prices are taken, never below nothing.
  server.setClock(kSeedTime + 3600);
  ASSERT_TRUE(BASE::LoadBase("", 0, 0, "build"));
  ASSERT_TRUE(runUntil([] { return yardOf("build") && UPDATES::_updates().empty(); }, 20000));
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(static_cast<double>(BASE::_resources().get(n)), std::max(0.0, held[n] - 2 * kEachPrice));
  }
  ASSERT_TRUE(settle());

  // The owner's next load shows both signs; the written one opens the mailbox at its thread.
  ASSERT_NO_FATAL_FAILURE(openOwnersYard(server, signId));
  BFOUNDATION* shown = BASE::getBuildingByID(signId);
  EXPECT_EQ(shown->_subject, "Nicer yard");
  EXPECT_EQ(shown->_threadid, thread);
  EXPECT_EQ(shown->_senderid, visitor.id);
  EXPECT_EQ(shown->_senderName, "bo");
  ASSERT_TRUE(BASE::getBuildingByID(unsentId));
  EXPECT_EQ(BASE::getBuildingByID(unsentId)->_subject, SIGNPOPUP::kNoMessage);
  EXPECT_EQ(BASE::getBuildingByID(unsentId)->_threadid, 0);
  BFOUNDATION* tower = BASE::getBuildingByID(kOwnersTower);
  EXPECT_EQ(tower->_senderid, 0) << "a tower takes no sender";
  EXPECT_EQ(tower->_subject, "");
  EXPECT_EQ(tower->_threadid, 0);
  const std::vector<std::string> keys = keysOn(*tower);
  EXPECT_TRUE(std::find(keys.begin(), keys.end(), "btn_viewmessage") == keys.end());

  ASSERT_TRUE(pressOn(*shown, "btn_viewmessage"));
  ASSERT_TRUE(runUntil([&] {
    const auto& open = MailBox::currentThread();
    return open && open->thread && static_cast<std::int64_t>(open->thread->threadid) == thread;
  }, 10000));
}

// The sign's window closed at once, while the sign's placement is still on its way to the
// server: its text goes after it, so the server takes it and the owner finds it.
TEST_F(SignsEndToEnd, ASignClosedWhileItsPlacementIsOnTheWayKeepsItsText) {
  test::DevServer& server = serve();
  std::uint32_t signId = 0;
  ASSERT_NO_FATAL_FAILURE(placeAndCloseWhileThePlacementIsOnItsWay(server, signId));
  ASSERT_TRUE(runUntil([&] { return posted(server, "BT").size() == 1; }));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(errors().empty()) << errors().front().message;
  // The server took them as they were made: the delayed placement, its price, its text.
  std::vector<std::string> taken;
  for (const Json& e : requestsTo(server, "/base/saveupdate"))
    taken.push_back(JSON::decode(form(e)["data"].get<std::string>())[0][1]);
  EXPECT_EQ(taken, (std::vector<std::string>{"BP", "BE", "BT"}));

  ASSERT_NO_FATAL_FAILURE(openOwnersYard(server, signId));
  EXPECT_EQ(BASE::getBuildingByID(signId)->_subject, SIGNPOPUP::kNoMessage);
  EXPECT_EQ(BASE::getBuildingByID(signId)->_senderid, visitor.id);
}

// The visitor places a sign, closes its window and goes home while the placement is still on
// its way: the server files a record in the yard the visitor has open, so the records go
// before the home load, and the sign stays in the yard it was placed in.
TEST_F(SignsEndToEnd, ASignPlacedOnTheWayHomeStaysInTheYardItWasPlacedIn) {
  test::DevServer& server = serve();
  std::uint32_t signId = 0;
  ASSERT_NO_FATAL_FAILURE(placeAndCloseWhileThePlacementIsOnItsWay(server, signId));
  ASSERT_TRUE(UI2::_visitor() && UI2::_visitor()->bReturn());
  ASSERT_EQ(UI2::_visitor()->bReturn()->labelKey(), "btn_returnhome");
  press(*UI2::_visitor()->bReturn());
  ASSERT_TRUE(runUntil([] { return yardOf("build"); }, 20000));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(errors().empty()) << errors().front().message;
  // Every record reached the server before the load that took the visitor home.
  const Json log = server.log();
  std::size_t homeLoad = 0, lastRecord = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const std::string path = log[i]["path"];
    if (path.ends_with("/base/load")) homeLoad = i;
    if (path.ends_with("/base/saveupdate")) lastRecord = i;
  }
  EXPECT_LT(lastRecord, homeLoad);
  // Nothing of the visited yard's records came home with the visitor.
  for (const Json& r : UPDATES::_applied()) EXPECT_NE(r[1], "BP") << r.dump();

  ASSERT_NO_FATAL_FAILURE(openOwnersYard(server, signId));
  EXPECT_EQ(BASE::getBuildingByID(signId)->_subject, SIGNPOPUP::kNoMessage);
  EXPECT_EQ(BASE::getBuildingByID(signId)->_senderid, visitor.id);
}

}  // namespace
}  // namespace qf
