/*
 * Turns a server thread record into typed fields, then fetches the conversation on request and
 * tells the listeners. Setup runs at construction and on a refresh, and loadThread asks by the id
 * it stored. Since Setup empties convo, the messages are there again only after another
 * loadThread.
 */
#include "mailbox/model/ThreadData.hpp"

#include "mailbox/MAILBOX.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {

using Json = value::Json;

double threadNumber(const Json& r, const char* key) { return r.contains(key) ? value::toNumber(r[key]) : 0; }

std::string threadText(const Json& r, const char* key) {
  if (!r.contains(key) || r[key].is_null()) return "";
  return r[key].is_string() ? r[key].get<std::string>() : value::toText(r[key]);
}

}  // namespace

ThreadData::ThreadData(const Json& record) { Setup(record); }

void ThreadData::Setup(const Json& record) {
  // Anything but an object is read as an empty record, so the plain fields fall to 0, false or
  // empty text.
  const Json r = record.is_object() ? record : Json::object();
  threadid = threadNumber(r, "threadid");
  userid = threadNumber(r, "userid");
  targetid = threadNumber(r, "targetid");
  sendtime = threadNumber(r, "updatetime");
  messagetype = threadText(r, "messagetype");
  unread = r.contains("unread") && value::toNumber(r["unread"]) == 1;
  reported = r.contains("reportid") && value::toNumber(r["reportid"]) > 0;
  messageid = threadNumber(r, "messageid");
  truceid = threadNumber(r, "truceid");
  subject = threadText(r, "subject");
  messagecount = r.contains("messagecount") ? value::toInt32(r["messagecount"]) : 0;
  if (r.contains("trucestate")) trucestate = threadText(r, "trucestate");
  if (r.contains("migratestate")) {
    migratestate = threadText(r, "migratestate");
    if (r.contains("coords") && r["coords"].is_array() && r["coords"].size() >= 2)
      coords = Point{value::toNumber(r["coords"][0]), value::toNumber(r["coords"][1])};
    // A missing or zero id leaves the earlier value: a refresh with worldid 0 after one with 5
    // keeps 5. The same goes for baseid.
    if (const std::int32_t w = r.contains("worldid") ? value::toInt32(r["worldid"]) : 0) worldID = w;
    if (const std::int32_t b = r.contains("baseid") ? value::toInt32(r["baseid"]) : 0) baseID = b;
  }
  flagged = false;
  convo.clear();
}

// Null and empty text count as no message, so loadThread leaves such records out of convo.
bool ThreadData::hasMessage(const Json& message) {
  if (!message.is_object() || !message.contains("message")) return false;
  const Json& m = message["message"];
  return !m.is_null() && !(m.is_string() ? m.get<std::string>() : value::toText(m)).empty();
}

void ThreadData::loadThread() {
  // The reply may come after the last owner has let go, so the callback holds a weak pointer and
  // then does nothing. The lock works only for a thread owned by a shared_ptr, as make arranges.
  std::weak_ptr<ThreadData> weak = weak_from_this();
  const double id = threadid;
  MailRequests::getMessageThread(
      id,
      [weak](const Json& reply) {
        const Ptr self = weak.lock();
        if (!self) return;
        if (!MailRequests::succeeded(reply, false)) {
          MailBox::ShowInbox();
          return;
        }
        // Emptied first so that loading twice does not double the messages. Listeners are told
        // only once the list is filled.
        self->convo.clear();
        if (reply.contains("thread") && reply["thread"].is_array())
          for (const Json& m : reply["thread"])
            if (hasMessage(m)) self->convo.push_back(m);
        self->dispatchEvent(Event(events::kComplete));
      },
      [id](const std::string&) { LOGGER::Log("err", "IOError opening threadid " + value::numberToText(id)); });
}

void ThreadData::Changed() { dispatchEvent(Event(events::kChange)); }

}  // namespace qf
