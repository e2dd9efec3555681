#pragma once
// Timed update records: small changes to a yard that the server returns with its replies and
// that are applied once the game clock reaches their timestamp.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace qf {

class BFOUNDATION;

class UPDATES {
 public:
  UPDATES() = delete;

  struct Queued {
    std::string fbid;
    std::string name;
    json::Json data;  // [timestamp, code, arguments...]
  };
  // One help applied and not yet announced.
  struct Help {
    std::string mode;  // "build"
    std::string fbid, name;
    std::string buildingKey;  // name key of the building's property record
    int seconds = 0;
  };
  // The "helped" window as it was queued: texts and the thank-you handler of its button.
  struct HelpedWindow {
    std::string title, body, button;
    std::function<void()> thanks;
  };
  using Handler = std::function<void(const json::Json&)>;
  // The posts of records: one on the wire at a time, each sent once the one before is
  // answered, so the server takes the records in the order they were made (a sign's text
  // never before the sign itself, whatever way the connections race).
  struct Outbox {
    std::deque<std::function<void()>> waiting;
    bool posting = false;
    std::function<void()> afterSent;  // runs once every post of the box is answered
  };

  struct State {
    std::vector<Queued> updates;
    std::int64_t lastUpdateID = 0;
    std::vector<Help> catchupList;
    std::map<std::string, Handler> actions;
    std::set<std::int64_t> seenIds;   // entries already queued in this yard load
    std::vector<json::Json> applied;  // records applied, in order
    std::vector<HelpedWindow> windows;
    std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();
  };
  static State& state();

  static void Setup();
  // Files a handler under a name (applying records does not consult it).
  static void addAction(Handler handler, const std::string& name);
  // Queues the records of a reply's "updates" list. An entry id seen before is not queued again,
  // so a page reply and a save reply returning the same entry apply it once.
  static void Process(const json::Json& entries);
  // Applies the due records, once per game second and in each catch-up step.
  static void Check();
  // Whether Check() would change nothing now: no record due, no help to report.
  static bool quiet();
  // Applies one record; false when it must wait.
  static bool Action(const Queued& record);
  // Announces the gathered helps in one "helped" window.
  static void Catchup();
  // The thank-you button's handler: a feed to the helping player, then the next window.
  static std::function<void()> GiveThanks(const std::string& fbid, const std::string& title,
                                          const std::string& body, const std::string& image);
  // Posts a record (code, arguments...) for the loaded yard, or for yardId when it isn't 0.
  static void Create(json::Json& record, std::int64_t yardId = 0);
  static void CreateB(json::Json& record, std::int64_t yardId, std::int64_t lastUpdate);
  // Sends the box's next post; `answered` when the one on the wire was just answered.
  static void postNext(const std::weak_ptr<Outbox>& outbox, bool answered = true);
  // Whether records of this yard are still on their way to the server.
  static bool sending();
  // Runs `then` once they are all answered (at once when none is on its way); a later call
  // replaces an earlier one still waiting.
  static void afterSent(std::function<void()> then);
  // The yard's building of that id, or none.
  static BFOUNDATION* GetBuilding(std::int64_t id);

  static std::vector<Queued>& _updates() { return state().updates; }
  static std::int64_t& _lastUpdateID() { return state().lastUpdateID; }
  static std::vector<Help>& _catchupList() { return state().catchupList; }
  // Records applied, in order (reward, roster and champion codes stop here until those
  // handlers exist).
  static std::vector<json::Json>& _applied() { return state().applied; }
};

}  // namespace qf
