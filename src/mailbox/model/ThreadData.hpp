#pragma once
// One mail thread as the thread list gives it, with its conversation once loaded. It raises
// "complete" when the conversation has arrived and "change" whenever something about it
// changed, so every view of it can redraw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class ThreadData : public EventDispatcher, public std::enable_shared_from_this<ThreadData> {
 public:
  using Json = value::Json;
  using Ptr = std::shared_ptr<ThreadData>;

  explicit ThreadData(const Json& record);
  static Ptr make(const Json& record) { return std::make_shared<ThreadData>(record); }

  double threadid = 0, userid = 0, targetid = 0;
  double sendtime = 0;  // game seconds of the last change
  std::string messagetype;
  bool unread = false, reported = false;
  double messageid = 0, truceid = 0;
  std::string subject;
  std::int32_t messagecount = 0;
  std::optional<std::string> trucestate;    // "requested", "accepted", "rejected"
  std::optional<std::string> migratestate;  // "requested", "revoked"
  std::optional<Point> coords;
  std::int32_t worldID = 0, baseID = 0;
  bool flagged = false;  // reported in this window; the list hides it
  std::vector<Json> convo;  // message records, oldest first

  // Fills the fields from a thread record. Also a refresh: the report flag and the loaded
  // conversation go, while the truce and relocation states stay when the record has none.
  void Setup(const Json& record);
  // Asks for the conversation: "complete" on success, the mailbox's list on a refusal.
  void loadThread();
  void Changed();

  static bool hasMessage(const Json& message);
};

}  // namespace qf
