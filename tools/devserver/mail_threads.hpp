#pragma once
// The mail store: threads between two players, each with its messages, the subject, the
// truce or relocation state it carries, and per participant whether it is unread and whether
// that player reported it. Ids and times are the server's own.
#include <cstdint>
#include <optional>
#include <string>

#include "context.hpp"
#include "router.hpp"

namespace qf::dev {

struct MailPost {
  std::int64_t threadid = 0;  // 0: a new thread
  std::int64_t newThreadId = 0;  // a new thread's id when the caller made one already
  std::int64_t from = 0, to = 0;
  std::string type, subject;
  std::optional<std::string> message;
  Json state = Json::object();  // trucestate, migratestate, coords, worldid, baseid
};

struct Posted {
  std::int64_t threadid = 0, messageid = 0;
};

// Adds the message to its thread (a new one, or the one named), marking it unread for the
// receiver and read for the sender.
Posted postMail(Context& ctx, const MailPost& post);
// The stored thread, or null.
Json mailThread(Store& store, std::int64_t threadid);
void putMailThread(Store& store, const Json& thread);
bool mailParticipant(const Json& thread, std::int64_t player);
// Sets a state key of a thread ("trucestate", "migratestate"); nothing for an unknown thread.
void setMailThreadState(Context& ctx, std::int64_t threadid, const std::string& key, const std::string& value);
// Threads the player takes part in that the player has not read.
std::int64_t unreadMailCount(Context& ctx, std::int64_t player);
// `unreadmessages` of a load or page reply of the player.
void addUnreadMail(Context& ctx, std::int64_t player, Json& reply);
// The stored threads the player takes part in, oldest first.
Json mailThreadsOf(Context& ctx, std::int64_t player);
// A new thread id, from the counter the relocation invitations share.
std::int64_t newMailThreadId(Store& store);

}  // namespace qf::dev
