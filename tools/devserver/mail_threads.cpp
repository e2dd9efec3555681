/*
 * Keeps mail threads in the key-value store, each as one JSON record, with a separate list of
 * thread ids for each player. postMail creates or extends a thread, marks it read for the sender
 * and unread for the other side, stores it, and only then lists it for both. The reading functions
 * go from a player's list to the threads and skip ids that lead to no record.
 */
#include "mail_threads.hpp"

#include <algorithm>

#include "routes.hpp"

namespace qf::dev {

namespace {

constexpr const char* kMessageCounter = "mail/message/next";
constexpr std::size_t kMostThreadsListed = 500;

std::string threadKey(std::int64_t id) { return "mail/thread/" + std::to_string(id); }
std::string indexKey(std::int64_t player) { return "mail/threads/" + std::to_string(player); }

// The counter holds the last id given out, so with `first` 9000 the first message gets 9001. A
// stored value that is not a whole number restarts the count from `first`.
std::int64_t nextId(Store& store, const char* key, std::int64_t first) {
  const Json last = decodedOr(store.value(key), Json(first));
  const std::int64_t id = (last.is_number_integer() ? last.get<std::int64_t>() : first) + 1;
  store.putValue(key, std::to_string(id));
  return id;
}

void index(Store& store, std::int64_t player, std::int64_t thread) {
  Json ids = decodedOr(store.value(indexKey(player)), Json::array());
  if (!ids.is_array()) ids = Json::array();
  // A thread already listed keeps its place, so the list runs by first listing, not by latest
  // message. Past 500 the front entry is dropped, though the thread record itself stays.
  if (std::find(ids.begin(), ids.end(), Json(thread)) != ids.end()) return;
  ids.push_back(thread);
  while (ids.size() > kMostThreadsListed) ids.erase(ids.begin());
  store.putValue(indexKey(player), qf::json::encode(ids));
}

std::int64_t integer(const Json& r, const char* key) {
  return r.is_object() && r.contains(key) && r[key].is_number_integer() ? r[key].get<std::int64_t>() : 0;
}

}  // namespace

Json mailThread(Store& store, std::int64_t threadid) {
  const Json t = decodedOr(store.value(threadKey(threadid)), Json());
  return t.is_object() ? t : Json();
}

void putMailThread(Store& store, const Json& thread) {
  store.putValue(threadKey(thread["threadid"].get<std::int64_t>()), qf::json::encode(thread));
}

// Zero is ruled out first because `integer` also gives 0 for a missing field.
bool mailParticipant(const Json& thread, std::int64_t player) {
  return player != 0 && (integer(thread, "userid") == player || integer(thread, "targetid") == player);
}

Posted postMail(Context& ctx, const MailPost& post) {
  Store& store = ctx.store;
  Json thread = post.threadid ? mailThread(store, post.threadid) : Json();
  if (thread.is_null()) {
    // A given thread id with no record behind it starts a new thread under that same id.
    const std::int64_t id = post.threadid ? post.threadid
                            : post.newThreadId ? post.newThreadId
                                               : newMailThreadId(store);
    thread = Json{{"threadid", id},         {"userid", post.from},     {"targetid", post.to},
                  {"messagetype", post.type}, {"subject", post.subject}, {"messages", Json::array()},
                  {"viewers", Json::object()}};
  }
  // Copied before the message is added, so the `messageid` and `updatetime` set below win over any
  // in the state.
  for (const auto& [k, v] : post.state.items()) thread[k] = v;
  const std::int64_t messageid = nextId(store, kMessageCounter, 9000);
  Json message{{"messageid", messageid}, {"userid", post.from}, {"targetid", post.to}, {"sent", ctx.now()}};
  if (post.message) message["message"] = *post.message;
  thread["messages"].push_back(message);
  thread["messageid"] = messageid;
  thread["updatetime"] = ctx.now();
  // The sides come from the thread, not the post, because a reply swaps sender and receiver: in a
  // thread from 5 to 8, a reply by 8 sets 5 to unread and 8 to read.
  for (const std::int64_t player : {integer(thread, "userid"), integer(thread, "targetid")}) {
    Json& viewer = thread["viewers"][std::to_string(player)];
    if (!viewer.is_object()) viewer = Json{{"unread", 0}, {"reportid", 0}};
    viewer["unread"] = player == post.from ? 0 : 1;
  }
  putMailThread(store, thread);
  index(store, integer(thread, "userid"), thread["threadid"].get<std::int64_t>());
  index(store, integer(thread, "targetid"), thread["threadid"].get<std::int64_t>());
  return Posted{thread["threadid"].get<std::int64_t>(), messageid};
}

void setMailThreadState(Context& ctx, std::int64_t threadid, const std::string& key, const std::string& value) {
  Json thread = mailThread(ctx.store, threadid);
  if (thread.is_null()) return;
  thread[key] = value;
  thread["updatetime"] = ctx.now();
  putMailThread(ctx.store, thread);
}

// Counts threads, not messages, since the flag is 1 however many messages wait. Loads each listed
// thread to see it.
std::int64_t unreadMailCount(Context& ctx, std::int64_t player) {
  const Json ids = decodedOr(ctx.store.value(indexKey(player)), Json::array());
  std::int64_t n = 0;
  if (ids.is_array())
    for (const Json& id : ids) {
      const Json t = id.is_number_integer() ? mailThread(ctx.store, id.get<std::int64_t>()) : Json();
      if (t.is_object() && integer(t["viewers"].value(std::to_string(player), Json::object()), "unread") == 1) ++n;
    }
  return n;
}

void addUnreadMail(Context& ctx, std::int64_t player, Json& reply) {
  if (player != 0) reply["unreadmessages"] = unreadMailCount(ctx, player);
}

Json mailThreadsOf(Context& ctx, std::int64_t player) {
  Json out = Json::array();
  const Json ids = decodedOr(ctx.store.value(indexKey(player)), Json::array());
  if (!ids.is_array()) return out;
  // Threads come out in list order, the earliest listed first.
  for (const Json& id : ids) {
    const Json t = id.is_number_integer() ? mailThread(ctx.store, id.get<std::int64_t>()) : Json();
    if (t.is_object()) out.push_back(t);
  }
  return out;
}

}  // namespace qf::dev
