// The template service and the controller's save flow against the devserver: the slot list
// as the server answers it, a save and what the server keeps, and refused saves.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/BasePlannerService.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "baseplanner/popups/BasePlannerTransferPopup.hpp"
#include "planner_fixture.hpp"
#include "platform/net/http.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGIN.hpp"
#include "planner_server_fixture.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/http_wait.hpp"

namespace qf::test {
namespace {

using Json = value::Json;


// Sends template requests over HTTP to a devserver that the fixture joins as one player, then
// checks both what the client lists and what the server kept. listFrom() uses a new service per
// call, hooks up its listener before asking and waits for the traffic to settle, so a second fetch
// shows what the server holds and not what an earlier service remembered. The controller test goes
// through PLANNER instead, and the reading test feeds replies to the parser with no server.
// BasePlanner::slots() is the client's count of slots and the server has its own; tests set them
// apart to reach the server's refusals.
class ServiceServerTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    player = joinDevServer(server, "Planner");
  }
  // A new service and the first list it dispatches for one request.
  std::optional<std::vector<BaseTemplate>> listFrom(const std::function<void(BasePlannerService&)>& ask) {
    auto service = std::make_shared<BasePlannerService>();
    std::optional<std::vector<BaseTemplate>> got;
    // The listener writes to a local by reference, which holds because settleHttp() waits before
    // the function returns. If another list arrives in that time it replaces the one before.
    service->addEventListener(BasePlannerServiceEvent::LOADED_TEMPLATES_LIST, [&](Event& e) {
      got = e.as<BasePlannerServiceEvent>()->templatesList();
    });
    ask(*service);
    EXPECT_TRUE(settleHttp());
    // The result stays empty when no list event came, so callers assert on it before looking
    // inside.
    return got;
  }
  std::optional<std::vector<BaseTemplate>> fetched() {
    return listFrom([](BasePlannerService& s) { s.loadTemplates(); });
  }
  static std::vector<std::string> names(const std::vector<BaseTemplate>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.name);
    return out;
  }
  DevServer server;
  DevServer::Player player;
};

TEST_F(ServiceServerTest, WithoutRecordsTheSlotsAreNamedByNumber) {
  auto list = fetched();
  ASSERT_TRUE(list);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"Slot1", "Slot2"}));
  EXPECT_TRUE((*list)[1].nodes.empty());
  // Slots count from 0 and default names from 1, so the entry with slot 1 is called "Slot2".
  EXPECT_EQ((*list)[1].slot, 1u);

  // The server's count for this player is raised by the control call and the client's by slots(),
  // so both sides agree on ten.
  server.control("yardplannerslots", {{"id", std::to_string(player.id)}});
  BasePlanner::slots() = 10;
  list = fetched();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 10u);
  EXPECT_EQ(list->back().name, "Slot10");
}

TEST_F(ServiceServerTest, HomeIntoSlotZeroIsKeptAndAFreshClientListsIt) {
  BaseTemplate home("Home", {{120, -35, 17, 14}, {300, 40, k_PLANNER_DECORATION_ID, 63}});
  bool saved = false;
  // A successful save does two things that are checked here: it runs the callback and it
  // dispatches a fresh list, with no separate loadTemplates() call.
  auto list = listFrom([&](BasePlannerService& s) { s.saveTemplate(home, 0, [&] { saved = true; }); });
  ASSERT_TRUE(list);
  EXPECT_TRUE(saved);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"Home", "Slot2"}));

  const Json sent = postedForms(server, "/api/v1.0.7-beta/qf/yardplanner/savetemplate");
  ASSERT_EQ(sent.size(), 1u);
  // Form fields travel as text, so slot 0 is compared as "0".
  EXPECT_EQ(sent[0]["slotid"], "0");
  EXPECT_EQ(sent[0]["name"], "Home");
  // The posted text is decoded before comparing, so spacing in the JSON does not matter.
  EXPECT_EQ(JSON::decode(sent[0]["data"].get<std::string>()), home.exportData());

  // This list comes through a new service, so the name and nodes must have come back from the
  // server.
  list = fetched();
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0].name, "Home");
  EXPECT_EQ((*list)[0].slot, 0u);
  EXPECT_EQ((*list)[0].nodes, home.nodes);
}

TEST_F(ServiceServerTest, TheServerRefusesASlotBeyondThePlayersAndBadTemplates) {
  BasePlanner::slots() = 10;  // the client may think so; the server counts the player's own
  struct Case {
    const char* name;
    FormPairs form;
  };
  const std::vector<Case> cases = {
      {"slot 5 of 2", {{"slotid", "5"}, {"name", "Far"}, {"data", "{}"}}},
      {"no slot", {{"name", "None"}, {"data", "{}"}}},
      {"a long name", {{"slotid", "1"}, {"name", std::string(101, 'n')}, {"data", "{}"}}},
      {"data not a template", {{"slotid", "1"}, {"name", "Odd"}, {"data", R"({"0":"x"})"}}},
      {"a node of fractions", {{"slotid", "1"}, {"name", "Odd"}, {"data", R"({"0":{"x":1.5,"y":0,"id":1,"type":14}})"}}},
  };
  for (const Case& c : cases) {
    std::string body;
    // The pairs are joined without percent-encoding. That works because no value here holds &, =,
    // + or %; a new case with one of these would have to encode it.
    for (const auto& [k, v] : c.form) body += (body.empty() ? "" : "&") + k + "=" + v;
    // The raw request passes by the client's own service, so each refusal is the server's.
    const RawReply r = rawHttp(server.port(), "POST", "/api/v1.0.7-beta/qf/yardplanner/savetemplate", body,
                               {{"Authorization", "Bearer " + player.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    const Json reply = JSON::decode(r.body);
    // A refusal carries its error as text; the replies read further down show that a numeric error
    // of 0 can stand in a good one.
    EXPECT_TRUE(reply["error"].is_string()) << c.name << ": " << r.body;
  }
  auto list = fetched();
  ASSERT_TRUE(list);
  // The search from position 0 compares the start of the name. Empty nodes and default names
  // together show that none of the refused forms left a trace.
  for (const auto& t : *list) EXPECT_TRUE(t.nodes.empty() && t.name.rfind("Slot", 0) == 0) << t.name;
}

TEST_F(ServiceServerTest, ARefusedSaveLeavesTheListAndTheLayoutUnsaved) {
  at(kHall, 0, 0);
  BFOUNDATION& cannon = at(kCannon, 200, 0);
  GLOBAL::_flags() = Json{{"yp_version", 2}};
  PLANNER::Show();
  BasePlanner& planner = PLANNER::basePlanner();
  ASSERT_TRUE(settleHttp());
  ASSERT_TRUE(planner.templatesList());
  const std::shared_ptr<BasePlannerPopup> window = planner.popup();
  window->hasBeenSaved(false);  // the player moved something

  // Raising the client's count lets slot 7 pass on this side, so the request goes out and the
  // refusal has to come from the server.
  BasePlanner::slots() = 10;
  planner.openSavePopup();
  ASSERT_TRUE(planner.slotPopup());
  planner.slotPopup()->choose(7, "Far");  // the server gives this player 2 slots
  EXPECT_FALSE(planner.slotPopup()) << "the popup closes at once";
  ASSERT_TRUE(settleHttp());
  // The popup has already gone when the refusal arrives, so the unsaved mark is what still makes
  // the planner ask before closing.
  EXPECT_FALSE(window->hasBeenSaved());
  ASSERT_TRUE(planner.templatesList());
  // The earlier list is still there with its default names; slot 7 neither appears nor renames a
  // row.
  for (const auto& t : *planner.templatesList()) EXPECT_EQ(t.name, "Slot" + std::to_string(t.slot + 1));

  planner.openSavePopup();
  planner.slotPopup()->choose(1, "Near");
  EXPECT_FALSE(window->hasBeenSaved()) << "saved only once the server has it";
  ASSERT_TRUE(settleHttp());
  // The mark changes between the two checks, while the requests settle, so it follows the server's
  // answer and not the player's click.
  EXPECT_TRUE(window->hasBeenSaved());
  EXPECT_EQ((*planner.templatesList())[1].name, "Near");
  // The saved entry holds the cannon's id, so the layout itself was sent and listed again, not
  // just the name.
  EXPECT_TRUE((*planner.templatesList())[1].getNodeFromBuildingID(cannon._id));
}

TEST(SlotListReading, RecordsIntoEntries) {
  // Missing names mean that the whole reply is turned down; otherwise they are the complete list,
  // with unfilled slots under their default names.
  struct Case {
    const char* name;
    const char* reply;
    std::uint32_t slots;
    std::optional<std::vector<std::string>> names;
  };
  // A numeric member such as "error":0 is passed over, but a text member rejects the reply. A slot
  // id may be a number or decimal text and counts from 0, so id 5 lands in the sixth entry. One
  // malformed record is enough to lose the whole list.
  const std::vector<Case> cases = {
      {"slot 5 of 2 is dropped", R"({"error":0,"a":{"slotid":5,"name":"Far","data":"{}"}})", 2,
       std::vector<std::string>{"Slot1", "Slot2"}},
      {"slot 5 of 10 fills the sixth", R"({"a":{"slotid":5,"name":"Far","data":"{}"}})", 10,
       std::vector<std::string>{"Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Far", "Slot7", "Slot8", "Slot9",
                                "Slot10"}},
      {"decimal text, the later wins",
       R"({"a":{"slotid":"1","name":"Old","data":"{}"},"b":{"slotid":1,"name":"New","data":"{}"}})", 2,
       std::vector<std::string>{"Slot1", "New"}},
      {"an array reply", R"([0,{"slotid":0,"name":"Only","data":"{}"}])", 2, std::vector<std::string>{"Only", "Slot2"}},
      {"a text member", R"({"error":"nope"})", 2, std::nullopt},
      {"a record without data", R"({"a":{"slotid":0,"name":"X"}})", 2, std::nullopt},
      {"data not JSON text", R"({"a":{"slotid":0,"name":"X","data":"{oops"}})", 2, std::nullopt},
      {"data not a node object", R"({"a":{"slotid":0,"name":"X","data":"[1,2]"}})", 2, std::nullopt},
      {"a slot id of words", R"({"a":{"slotid":"one","name":"X","data":"{}"}})", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto list = BasePlannerService::readSlotList(JSON::decode(c.reply), c.slots);
    // The assertion stops the test on a mismatch, so past the next line both the list and the
    // expected names are known to exist.
    ASSERT_EQ(list.has_value(), c.names.has_value()) << c.name;
    if (!list) continue;
    std::vector<std::string> got;
    for (const auto& t : *list) got.push_back(t.name);
    EXPECT_EQ(got, *c.names) << c.name;
  }
}

}  // namespace
}  // namespace qf::test
