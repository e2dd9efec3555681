#pragma once
// Timed update records: small changes to a yard that the server returns with its replies and
// that are applied once the game clock reaches their timestamp.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace qf {

class UPDATES {
 public:
  UPDATES() = delete;

  struct Queued {
    std::string fbid;
    std::string name;
    json::Json data;  // [timestamp, code, arguments...]
  };

  static void Setup();
  // Queues the records of a reply's "updates" list. An entry id seen before is not queued again,
  // so a page reply and a save reply returning the same entry apply it once.
  static void Process(const json::Json& entries);
  // Applies the due records, once per game second.
  static void Check();
  // Applies one record; false when it must wait.
  static bool Action(const Queued& record);
  // Posts a record (code, arguments...) for the loaded yard, or for yardId when it isn't 0.
  static void Create(json::Json& record, std::int64_t yardId = 0);
  static void CreateB(json::Json& record, std::int64_t yardId, std::int64_t lastUpdate);

  static std::vector<Queued>& _updates();
  static std::int64_t& _lastUpdateID();
  // Records applied to buildings/monsters/rewards, kept until those handlers exist.
  static std::vector<json::Json>& _applied();
};

}  // namespace qf
