#include "chat/chat_service.hpp"

#include <sqlite3.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "chat/wire/ChatWire.hpp"

namespace qf::dev {

// Named, not anonymous: the service's state below holds these types.
namespace chat_parts {

using qf::chat::wire::Params;
using qf::json::Json;
using Clock = std::chrono::steady_clock;

// A login must name exactly this zone, or it is refused before the player is looked up.
constexpr const char* kZone = "Quillfen";
// The cmd of extension frames in both directions: ext() stamps it on what goes out, and handle()
// turns away an incoming one that differs.
constexpr const char* kExtension = "quillfen";
// The limit itself is already refused: 9,999,998 is the highest number login() takes, 0 the
// lowest.
constexpr std::int64_t kNumberLimit = 9'999'999;  // login numbers are below it
constexpr std::size_t kRoomNameLimit = 64;
// Counted in bytes, not characters: 4096 bytes pass and 4097 are refused.
constexpr std::size_t kLineLimit = 4096;  // longest chat line passed on

// Atomic because running() may be called from a thread other than the one that builds or destroys
// the service.
static std::atomic<ChatService*> g_running{nullptr};

// Accepts a positive decimal number in its one plain spelling, so names can be compared as text:
// "42" passes, while "042", "0", "+42" and the empty name do not. At most 18 digits means the
// value fits a signed 64-bit integer, which the std::stoll in loginKey() relies on.
static bool decimalName(const std::string& name) {
  if (name.empty() || name.size() > 18) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return name[0] != '0';
}


// The ignore lists, in their own table of the data folder's store.
class IgnoreStore {
 public:
  explicit IgnoreStore(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("chat: cannot open " + file);
    // Waits up to five seconds for a lock held by another connection to the same file before a
    // statement gives up.
    sqlite3_busy_timeout(db_, 5000);
    exec(
        "CREATE TABLE IF NOT EXISTS chat_ignores (owner TEXT NOT NULL, target TEXT NOT NULL, "
        "displayname TEXT NOT NULL, added INTEGER NOT NULL, PRIMARY KEY (owner, target))");
  }
  ~IgnoreStore() { sqlite3_close(db_); }

  struct Entry {
    std::string target, displayName;
  };
  // Ordered by the added stamp, with the rowid deciding between equal stamps.
  std::vector<Entry> list(const std::string& owner) {
    Statement s(db_, "SELECT target, displayname FROM chat_ignores WHERE owner = ? ORDER BY added, rowid");
    s.bind(1, owner);
    std::vector<Entry> out;
    while (s.step())
      out.push_back({s.text(0), s.text(1)});
    return out;
  }
  bool ignores(const std::string& owner, const std::string& target) {
    Statement s(db_, "SELECT 1 FROM chat_ignores WHERE owner = ? AND target = ?");
    s.bind(1, owner);
    s.bind(2, target);
    return s.step();
  }
  // A new entry is stamped with the number of rows in the whole table, over all owners: with three
  // rows stored it gets 3. Adding a target that is already listed changes only its display name,
  // so the entry keeps its stamp and its place in list().
  void add(const std::string& owner, const std::string& target, const std::string& displayName) {
    Statement s(db_,
                "INSERT INTO chat_ignores (owner, target, displayname, added) VALUES (?, ?, ?, "
                "(SELECT COUNT(*) FROM chat_ignores)) ON CONFLICT (owner, target) DO UPDATE SET displayname = "
                "excluded.displayname");
    s.bind(1, owner);
    s.bind(2, target);
    s.bind(3, displayName);
    s.step();
  }
  void remove(const std::string& owner, const std::string& target) {
    Statement s(db_, "DELETE FROM chat_ignores WHERE owner = ? AND target = ?");
    s.bind(1, owner);
    s.bind(2, target);
    s.step();
  }
  // Reads the players table, which this class does not create; if it is missing, preparing the
  // statement throws.
  bool playerExists(const std::string& id) {
    Statement s(db_, "SELECT 1 FROM players WHERE id = ?");
    s.bind(1, id);
    return s.step();
  }

  // The player's chat login key, handed out only with the player's own yard loads.
  std::optional<std::string> loginKey(const std::string& id) {
    Statement s(db_, "SELECT value FROM kv WHERE key = ?");
    s.bind(1, chatLoginKeyName(std::stoll(id)));
    if (!s.step()) return std::nullopt;
    return s.text(0);
  }

 private:
  // One prepared statement, finalized when it leaves scope, also when an exception passes through.
  // Parameters count from 1 and result columns from 0, as SQLite has them.
  struct Statement {
    Statement(sqlite3* db, const char* sql) {
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("chat store: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string given need not outlive the call.
    void bind(int i, const std::string& v) { sqlite3_bind_text(stmt, i, v.c_str(), -1, SQLITE_TRANSIENT); }
    // True only when a row is ready to read. Statements that return no rows are run by a single
    // step whose result is not used.
    bool step() { return sqlite3_step(stmt) == SQLITE_ROW; }
    // Copies the column out, because SQLite's pointer lasts only until the next step or the
    // finalize. NULL reads as empty text.
    std::string text(int col) {
      const auto* t = sqlite3_column_text(stmt, col);
      return t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_stmt* stmt = nullptr;
  };
  void exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      // The message is copied before it is freed, because the exception is built from it
      // afterwards.
      std::string why = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error("chat store: " + why);
    }
  }
  sqlite3* db_ = nullptr;
};

struct Session;
using SessionPtr = std::shared_ptr<Session>;

// Members are session ids, not pointers, so a room keeps no session alive; users of the list look
// each id up in the sessions map and skip those no longer there.
struct Room {
  std::int64_t id = 0;
  std::string name;
  std::set<std::int64_t> members;
};

static Json roomJson(const Room& r) { return Json{{"id", r.id}, {"name", r.name}}; }

// One connection, logged in or not. The handlers of its pending reads and writes hold a shared
// pointer to it, so it outlives its removal from the sessions map until the last of them has run.
struct Session : std::enable_shared_from_this<Session> {
  explicit Session(asio::ip::tcp::socket s) : socket(std::move(s)) {}
  asio::ip::tcp::socket socket;
  std::int64_t id = 0;
  // Stays set after a logout, so it means a present user only together with loggedIn.
  std::string name;  // the chat user name, once logged in
  bool loggedIn = false;
  bool closed = false;   // nothing more is read, handled or queued
  bool closing = false;  // ... and the socket closes once the queue is sent
  std::string displayName;
  // Keeps the bytes of a frame that has not fully arrived from one read to the next.
  qf::chat::wire::FrameReader reader;
  std::array<char, 16 * 1024> buffer{};
  // The front element is the one being written and stays here until its write completes, because
  // the write refers to its bytes.
  std::deque<std::string> outgoing;
  // Time of the last whole frame, or of the connection before the first one; watchIdle() measures
  // from it.
  Clock::time_point lastFrame = Clock::now();

  Json userJson() const { return Json{{"id", id}, {"name", name}}; }
};

}  // namespace chat_parts

using namespace chat_parts;

struct ChatService::Impl {
  explicit Impl(const ChatConfig& c)
      : config(c), store(c.storeFile), acceptor(io), idleCheck(io), work(asio::make_work_guard(io)) {}

  ChatConfig config;
  IgnoreStore store;
  // Must stay declared before the acceptor, the timer, the work guard and the sessions: members
  // are built in declaration order and destroyed in reverse, and those need a living io_context.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  asio::steady_timer idleCheck;
  // Keeps io.run() from returning when no handler is pending; stop() releases it so that the
  // thread can finish.
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::thread thread;
  // Written by start() before the thread exists and not changed afterwards, so port() may read it
  // without going through the service's thread.
  int port = 0;

  // Everything below is touched on the service's thread only.
  bool stopping = false;
  std::map<std::int64_t, SessionPtr> sessions;
  std::map<std::string, Room> rooms;
  // Counted up and not reused, so an old id cannot come to mean another session or room.
  std::int64_t nextSession = 1, nextRoom = 1;
  // Each is set by the refuse control, works once and is cleared by the connection or login it
  // hits.
  bool refuseConnection = false, refuseConfig = false, refuseLogin = false;
  bool withholdWelcome = false;  // the next connection is taken and never welcomed
  std::set<std::string> refusedRooms;
  std::int64_t idleMs = 0;  // 0: no idle time-out
  // The frames received lately, for the tests: the oldest go once it holds kKeptFrames.
  std::deque<Json> received;
  static constexpr std::size_t kKeptFrames = 2000;

  // --- connections ---

  void start() {
    const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(config.port));
    acceptor.open(at.protocol());
    acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor.bind(at);
    acceptor.listen();
    // Read back from the socket, because a configured port of 0 lets the system choose one.
    port = acceptor.local_endpoint().port();
    addRoom("World");
    accept();
    watchIdle();
    thread = std::thread([this] { io.run(); });
  }

  // The closing is posted so that it runs on the service's thread like other changes to this
  // state. Closing the sockets and cancelling the timer make their handlers run with an error, and
  // with the work guard gone io.run() returns once the pending handlers are done; only then does
  // the join return.
  void stop() {
    asio::post(io, [this] {
      stopping = true;
      asio::error_code ignored;
      acceptor.close(ignored);
      idleCheck.cancel();
      for (auto& [id, s] : sessions) s->socket.close(ignored);
      sessions.clear();
      work.reset();
    });
    if (thread.joinable()) thread.join();
  }

  void accept() {
    acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
      // The stopping flag is needed besides the error: a connection may have completed just before
      // the acceptor was closed, and its handler then arrives without an error.
      if (ec || stopping) return;
      auto s = std::make_shared<Session>(std::move(socket));
      s->id = nextSession++;
      sessions[s->id] = s;
      // One connection uses up one refusal. With both set, the next connection gets "connection",
      // the one after it "config", and a withheld welcome waits until both are spent.
      if (refuseConnection || refuseConfig) {
        send(s, Json{{"k", "refused"}, {"what", refuseConnection ? "connection" : "config"}});
        if (refuseConnection) {
          refuseConnection = false;
        } else {
          refuseConfig = false;
        }
        // A refused connection is never read from; it closes once the refusal has been sent.
        closeAfterWrites(s);
      } else if (withholdWelcome) {
        withholdWelcome = false;
        read(s);
      } else {
        send(s, Json{{"k", "welcome"}});
        read(s);
      }
      // Each accept takes one connection, so the next must be armed here.
      accept();
    });
  }

  // Only one read is pending per session, as the next starts after the handler has used the
  // buffer. The handler's copy of the pointer keeps the session, and so the buffer, alive
  // meanwhile.
  void read(const SessionPtr& s) {
    s->socket.async_read_some(asio::buffer(s->buffer), [this, s](const asio::error_code& ec, std::size_t n) {
      if (ec || s->closed) {
        end(s);
        return;
      }
      s->reader.feed(std::string_view(s->buffer.data(), n));
      // A read may bring part of a frame or several at once, so frames are taken until the reader
      // needs more bytes.
      for (;;) {
        auto r = s->reader.next();
        if (r.status == qf::chat::wire::FrameReader::Status::NeedMore) break;
        // A fault ends the connection at once without telling the client, unlike a frame that
        // parses but has wrong members, which only earns a diag line.
        if (r.status == qf::chat::wire::FrameReader::Status::Fault) {
          std::fprintf(stderr, "chat: session %lld: %s\n", static_cast<long long>(s->id), r.fault.c_str());
          end(s);
          return;
        }
        // Set before the frame is handled, so even one that is refused counts as activity.
        s->lastFrame = Clock::now();
        // The user is the name held before handling, so the first login frame of a session is
        // recorded with an empty name.
        received.push_back(Json{{"session", s->id}, {"user", s->name}, {"frame", r.frame}});
        if (received.size() > kKeptFrames) received.pop_front();
        try {
          handle(s, r.frame);
        } catch (const std::exception& e) {
          // A frame of the right shape with wrong members: the client is told, and goes on.
          send(s, Json{{"k", "diag"}, {"level", "warning"}, {"text", std::string("refused frame: ") + e.what()}});
        }
        // Once the session is closed, frames still waiting in the reader are left unhandled and no
        // further read is armed.
        if (s->closed) return;
      }
      read(s);
    });
  }

  void send(const SessionPtr& s, const Json& frame) { sendRaw(s, qf::chat::wire::encodeFrame(frame)); }

  // A size of 1 after the push means no write was under way, so one is started. Otherwise the
  // running write's handler goes on with the queue: of two quick sends, the first starts a write
  // and the second waits its turn. Sends to a closed session are dropped silently.
  void sendRaw(const SessionPtr& s, std::string bytes) {
    if (s->closed || s->closing) return;
    s->outgoing.push_back(std::move(bytes));
    if (s->outgoing.size() == 1) writeNext(s);
  }

  void writeNext(const SessionPtr& s) {
    if (s->outgoing.empty()) return;
    // The buffer only points at the front string. Strings pushed behind it do not move it in a
    // deque, so it stays valid until the handler pops it.
    asio::async_write(s->socket, asio::buffer(s->outgoing.front()), [this, s](const asio::error_code& ec, std::size_t) {
      if (ec) {
        end(s);
        return;
      }
      s->outgoing.pop_front();
      // The last queued frame of a closing session has gone out, so the socket can be shut now.
      if (s->outgoing.empty() && s->closing) {
        shutSocket(s);
        return;
      }
      writeNext(s);
    });
  }

  // Errors are ignored because the peer may already be gone. Closing also completes a pending read
  // with an error; its handler then calls end(), which returns at once for a session marked
  // closed.
  static void shutSocket(const SessionPtr& s) {
    asio::error_code ignored;
    s->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    s->socket.close(ignored);
  }

  // Sends what is queued, then closes; nothing more is read or sent.
  void closeAfterWrites(const SessionPtr& s) {
    if (s->closed) return;
    leaveAll(s);
    sessions.erase(s->id);
    s->closed = true;
    s->closing = true;
    if (s->outgoing.empty()) shutSocket(s);
  }

  // Closes at once and gives up what is still queued, for errors and faults. A second call does
  // nothing, which matters because the read and the write of one session can both fail.
  void end(const SessionPtr& s) {
    if (s->closed) return;
    s->closed = true;
    leaveAll(s);
    sessions.erase(s->id);
    shutSocket(s);
  }

  // The order matters: closeAfterWrites() marks the session closed, and the reason could no longer
  // be queued after it.
  void drop(const SessionPtr& s, const std::string& reason) {
    send(s, Json{{"k", "drop"}, {"reason", reason}});
    closeAfterWrites(s);
  }

  void watchIdle() {
    idleCheck.expires_after(std::chrono::milliseconds(50));
    idleCheck.async_wait([this](const asio::error_code& ec) {
      // A tick already due when the stop cancelled the timer still runs: it must not re-arm.
      if (ec || stopping) return;
      if (idleMs > 0) {
        const auto limit = Clock::now() - std::chrono::milliseconds(idleMs);
        // Collected first, because drop() erases from the sessions map and would break a loop
        // running over it. Sessions that have not logged in are dropped for idling too. With an
        // idle limit of 200 ms, a silent session goes at the first 50 ms tick after the 200 have
        // passed.
        std::vector<SessionPtr> idle;
        for (auto& [id, s] : sessions)
          if (s->lastFrame < limit) idle.push_back(s);
        for (auto& s : idle) drop(s, "idle");
      }
      watchIdle();
    });
  }

  // --- rooms and users ---

  Room& addRoom(const std::string& name) {
    // An existing room is returned as it is, members included. Rooms are not erased while the
    // service runs and map elements do not move, so the reference stays valid.
    auto [it, made] = rooms.try_emplace(name);
    if (made) it->second = Room{nextRoom++, name, {}};
    return it->second;
  }

  void leaveRoom(const SessionPtr& s, Room& room) {
    // The leaver is taken out first, so only the remaining members hear of the exit; leaving a
    // room one is not in sends nothing.
    if (!room.members.erase(s->id)) return;
    for (std::int64_t m : room.members)
      if (auto it = sessions.find(m); it != sessions.end())
        send(it->second, Json{{"k", "user_exit"}, {"user", s->userJson()}, {"room", room.name}});
  }

  void leaveAll(const SessionPtr& s) {
    for (auto& [name, room] : rooms) leaveRoom(s, room);
  }

  // Returns its own list of pointers, so a caller may drop sessions while going through it.
  std::vector<SessionPtr> loggedIn() const {
    std::vector<SessionPtr> out;
    for (const auto& [id, s] : sessions)
      if (s->loggedIn) out.push_back(s);
    return out;
  }

  // Finds at most one session, because login() drops an older session of the same player before it
  // marks the new one logged in. A session that has logged out is not found.
  SessionPtr byName(const std::string& name) const {
    for (const auto& [id, s] : sessions)
      if (s->loggedIn && s->name == name) return s;
    return nullptr;
  }

  void ext(const SessionPtr& s, const Params& params) {
    send(s, Json{{"k", "ext"}, {"cmd", kExtension}, {"params", params.wire()}});
  }

  void diag(const SessionPtr& s, const std::string& text) {
    send(s, Json{{"k", "diag"}, {"level", "warning"}, {"text", text}});
  }

  // --- the requests ---

  static std::string text(const Json& f, const char* key) { return f.at(key).get<std::string>(); }

  // Login is handled before the check for a logged-in user, as the one request open to everybody;
  // other kinds get a diag line until then.
  void handle(const SessionPtr& s, const Json& f) {
    const std::string kind = text(f, "k");
    if (kind == "login") return login(s, f);
    if (!s->loggedIn) return diag(s, "not logged in: " + kind);
    // The connection stays open, so the client can log in again on it, under another name too.
    if (kind == "logout") {
      leaveAll(s);
      s->loggedIn = false;
      send(s, Json{{"k", "logout"}});
    } else if (kind == "join") {
      join(s, text(f, "room"));
    } else if (kind == "leave") {
      if (auto it = rooms.find(text(f, "room")); it != rooms.end()) leaveRoom(s, it->second);
    } else if (kind == "public") {
      publicLine(s, text(f, "room"), text(f, "text"));
    } else if (kind == "private") {
      // The recipient is given by session id, as sent in the user lists, not by player name.
      privateLine(s, f.at("to").get<std::int64_t>(), text(f, "text"));
    } else if (kind == "admin") {
      // Administrator lines come from the server's own staff, never from a player.
      diag(s, "administrator messages are not allowed");
    } else if (kind == "uservars") {
      const auto vars = Params::fromWire(f.at("vars"));
      if (!vars) throw std::invalid_argument("malformed user variables");
      // Only stored here, not announced; join() passes it to those who enter a room later.
      if (auto name = vars->getUtf("displayName")) s->displayName = *name;
    } else if (kind == "ext") {
      const auto params = Params::fromWire(f.at("params"));
      if (!params) throw std::invalid_argument("malformed parameters");
      if (text(f, "cmd") != kExtension) return diag(s, "unknown extension");
      extension(s, *params);
    } else {
      diag(s, "unknown request: " + kind);
    }
  }

  // The tests run in a fixed order and the first to fail names the error. The session changes only
  // after the last one has passed, so a refused client stays connected and may try again.
  void login(const SessionPtr& s, const Json& f) {
    const std::string name = text(f, "user");
    const auto params = Params::fromWire(f.at("params"));
    auto refuse = [&](const std::string& why) { send(s, Json{{"k", "login"}, {"ok", false}, {"error", why}}); };
    if (s->loggedIn) return refuse("already logged in");
    // Comes after the check for a session already logged in, so such a request does not use up the
    // forced refusal.
    if (refuseLogin) {
      refuseLogin = false;
      return refuse("login refused");
    }
    if (text(f, "zone") != kZone) return refuse("no such zone");
    if (!decimalName(name) || !store.playerExists(name)) return refuse("no such player");
    if (config.salt.empty() || config.modulus <= 0) return refuse("chat logins are not configured");
    const auto n = params ? params->getLong("hnumber") : std::nullopt;
    const auto pass = params ? params->getUtf("pass") : std::nullopt;
    // A missing number becomes -1 and fails the range test with the rest.
    const std::int64_t number = n.value_or(-1);
    if (!pass || number < 0 || number >= kNumberLimit) return refuse("bad login parameters");
    // The salt alone is in every client's settings: the digest also takes the key that only
    // this player's own yard loads carry.
    const std::optional<std::string> key = store.loginKey(name);
    if (!key) return refuse("wrong password");
    const std::string expected = qf::chat::wire::loginDigest(config.salt + *key, name, number, config.modulus);
    // The digest must stand both in the parameters and in the frame's own pass member.
    if (*pass != expected || text(f, "pass") != expected) return refuse("wrong password");
    // One session per player: an older one is pushed out.
    if (auto older = byName(name)) drop(older, "kick");
    s->name = name;
    s->loggedIn = true;
    Json list = Json::array();
    for (const auto& [roomName, room] : rooms) list.push_back(roomJson(room));
    send(s, Json{{"k", "login"}, {"ok", true}, {"user", s->userJson()}, {"rooms", list}});
  }

  void join(const SessionPtr& s, const std::string& name) {
    auto it = rooms.find(name);
    // A refused room looks to the client like one that does not exist, though the login's room
    // list still names it.
    if (it == rooms.end() || refusedRooms.contains(name)) {
      send(s, Json{{"k", "join"}, {"ok", false}, {"room", name}, {"error", "cannot join " + name}});
      return;
    }
    Room& room = it->second;
    Json users = Json::array();
    for (std::int64_t m : room.members)
      if (auto member = sessions.find(m); member != sessions.end()) users.push_back(member->second->userJson());
    // False when the session was already a member; the join is then answered again, but the others
    // are not told of a new user.
    const bool fresh = room.members.insert(s->id).second;
    users.push_back(s->userJson());
    // Goes out before the display names, so the client knows the room and its users when the names
    // arrive.
    send(s, Json{{"k", "join"}, {"ok", true}, {"room", roomJson(room)}, {"users", users}});
    // The staff's names, and those the members have set, so the joiner's window can show them.
    for (const char* staff : {"Administrator", "Moderator"}) displayNameTo(s, room.name, staff, staff);
    for (std::int64_t m : room.members) {
      auto member = sessions.find(m);
      if (member == sessions.end() || m == s->id) continue;
      if (!member->second->displayName.empty())
        displayNameTo(s, room.name, member->second->name, member->second->displayName);
      if (fresh) send(member->second, Json{{"k", "user_enter"}, {"user", s->userJson()}, {"room", room.name}});
    }
  }

  void displayNameTo(const SessionPtr& to, const std::string& room, const std::string& userId,
                     const std::string& displayName) {
    ext(to, Params()
                .putUtf("command", "updatename")
                .putUtf("action", "update")
                .putBool("success", true)
                .putUtf("roomname", room)
                .putUtf("userid", userId)
                .putUtf("displayname", displayName));
  }

  void publicLine(const SessionPtr& s, const std::string& roomName, const std::string& line) {
    auto it = rooms.find(roomName);
    // Being a member is required for speaking, not just for listening.
    if (it == rooms.end() || !it->second.members.contains(s->id)) return diag(s, "not in room " + roomName);
    if (line.empty() || line.size() > kLineLimit) return diag(s, "line refused");
    for (std::int64_t m : it->second.members) {
      auto member = sessions.find(m);
      if (member == sessions.end()) continue;
      // The list consulted is the receiver's: if 7 ignores 9, lines from 9 skip 7 but still reach
      // the others. The sender always gets its own line back, without a store lookup.
      if (m != s->id && store.ignores(member->second->name, s->name)) continue;
      send(member->second, Json{{"k", "public"}, {"sender", s->userJson()}, {"room", roomName}, {"text", line}});
    }
  }

  void privateLine(const SessionPtr& s, std::int64_t to, const std::string& line) {
    auto it = sessions.find(to);
    if (it == sessions.end() || !it->second->loggedIn) return diag(s, "no such user");
    if (line.empty() || line.size() > kLineLimit) return diag(s, "line refused");
    const SessionPtr& recipient = it->second;
    // The sender is the session's own name, whatever the client put in.
    const Params params = Params().putUtf("sender", s->name).putUtf("receiver", recipient->name);
    const Json frame{{"k", "private"}, {"sender", s->userJson()}, {"text", line}, {"params", params.wire()}};
    // An ignored sender is not told: its copy below goes out either way. The test there keeps a
    // line to oneself from arriving twice.
    if (!store.ignores(recipient->name, s->name)) send(recipient, frame);
    if (recipient != s) send(s, frame);
  }

  void extension(const SessionPtr& s, const Params& p) {
    const std::string command = p.getUtf("command").value_or("");
    if (command == "create_room") return createRoom(s, p.getUtf("name").value_or(""));
    if (command == "updatename") return updateName(s, p);
    if (command == "ignore") return ignore(s, p);
    if (command == "keepalive") return;
    diag(s, "unknown command: " + command);
  }

  void createRoom(const SessionPtr& s, const std::string& name) {
    if (name.empty() || name.size() > kRoomNameLimit) return diag(s, "bad room name");
    // Must be asked before addRoom(), after which the name exists in either case.
    const bool known = rooms.contains(name);
    const Room& room = addRoom(name);
    const Params added = Params().putUtf("command", "room_add").putUtf("response", name);
    // Every logged-in user learns of a new room; the one who asked hears of a known one again.
    for (const SessionPtr& to : known ? std::vector<SessionPtr>{s} : loggedIn()) {
      // The room itself is announced before the extension's note about it. The creator is not made
      // a member; it has to join like anybody else.
      if (!known) send(to, Json{{"k", "room_added"}, {"room", roomJson(room)}});
      ext(to, added);
    }
  }

  // The name is stored on the session and passed on: "update" tells the members of a room, the
  // sender among them, while "updatedirect" tells one player and sends the asker nothing back.
  void updateName(const SessionPtr& s, const Params& p) {
    const std::string action = p.getUtf("action").value_or("");
    const std::string userId = p.getUtf("userid").value_or("");
    const std::string displayName = p.getUtf("displayname").value_or("");
    const std::string roomName = p.getUtf("roomname").value_or("");
    Params reply;
    reply.putUtf("command", "updatename").putUtf("action", action).putUtf("userid", userId).putUtf("displayname",
                                                                                                   displayName);
    // A player names only itself.
    if (userId != s->name || (action != "update" && action != "updatedirect")) {
      reply.putBool("success", false);
      return ext(s, reply);
    }
    reply.putBool("success", true);
    s->displayName = displayName;
    if (action == "updatedirect") {
      if (auto to = byName(p.getUtf("recipientid").value_or(""))) ext(to, reply);
      return;
    }
    auto room = rooms.find(roomName);
    // Names are announced only in a room the player is in; an unknown room gets the same failure
    // reply.
    if (room == rooms.end() || !room->second.members.contains(s->id)) {
      reply.putBool("success", false);
      return ext(s, reply);
    }
    for (std::int64_t m : room->second.members)
      if (auto member = sessions.find(m); member != sessions.end()) ext(member->second, reply);
  }

  // Add and remove change the store first and then share the reply of show and list, so the client
  // gets the list as it stands after the change.
  void ignore(const SessionPtr& s, const Params& p) {
    const std::string action = p.getUtf("action").value_or("");
    const std::string target = p.getUtf("target").value_or("");
    Params reply;
    reply.putUtf("command", "ignore").putUtf("action", action);
    if (action == "add" || action == "remove") {
      if (target.empty() || target == s->name) return ext(s, reply.putBool("success", false).putUtf("target", target));
      reply.putUtf("target", target);
    }
    if (action == "add") {
      const auto entries = store.list(s->name);
      // An entry already listed may be added again with a full list, since that only updates its
      // name: with a limit of 2 and two entries, a third target is refused but either of the two
      // is accepted.
      const bool listed = store.ignores(s->name, target);
      if (!listed && static_cast<int>(entries.size()) >= config.ignoreLimit) {
        ext(s, Params().putUtf("command", "ignoreerror").putUtf("reason", "ignorelistfull").putBool("success", false));
        return;
      }
      const std::string displayName = p.getUtf("displayname").value_or("");
      store.add(s->name, target, displayName);
      reply.putUtf("displayname", displayName);
    } else if (action == "remove") {
      store.remove(s->name, target);
    } else if (action != "show" && action != "list") {
      ext(s, Params().putUtf("command", "ignoreerror").putUtf("reason", "unknown action").putBool("success", false));
      return;
    }
    std::vector<Json> response;
    for (const auto& e : store.list(s->name)) {
      // Only "show" sends display names with the ids; the other actions answer with bare ids.
      if (action == "show") {
        Params entry;
        entry.putUtf("target", e.target).putUtf("displayname", e.displayName);
        response.push_back(Json{{"t", "object"}, {"v", entry.wire()}});
      } else {
        response.push_back(qf::chat::wire::utfValue(e.target));
      }
    }
    ext(s, reply.putBool("success", true).putArray("response", response));
  }

  // --- test control ---

  std::vector<SessionPtr> targets(const Json& req) {
    if (req.contains("session")) {
      auto it = sessions.find(std::stoll(req["session"].get<std::string>()));
      if (it == sessions.end()) throw std::invalid_argument("no chat session " + req["session"].get<std::string>());
      return {it->second};
    }
    const std::string user = req.value("user", std::string());
    if (user.empty()) return loggedIn();
    if (auto s = byName(user)) return {s};
    throw std::invalid_argument("no chat user " + user);
  }

  // Runs on the service's thread, posted there by ChatService::control(), and may therefore use
  // the sessions and rooms directly.
  Json control(const Json& req) {
    const std::string action = req.value("action", std::string());
    if (action == "state") {
      Json users = Json::array(), roomList = Json::array(), all = Json::array();
      for (const auto& [id, s] : sessions) all.push_back(Json{{"id", id}, {"loggedIn", s->loggedIn}});
      for (const SessionPtr& s : loggedIn()) users.push_back(Json{{"id", s->id}, {"name", s->name},
                                                                  {"displayName", s->displayName}});
      for (const auto& [name, room] : rooms) {
        Json members = Json::array();
        for (auto m : room.members) members.push_back(m);
        roomList.push_back(Json{{"name", name}, {"members", members}});
      }
      return Json{{"port", port}, {"connections", sessions.size()}, {"sessions", all}, {"users", users},
                  {"rooms", roomList}};
    }
    if (action == "frames") {
      Json out = Json::array();
      for (const Json& f : received) out.push_back(f);
      // Cleared only after the copy, so the caller gets each kept frame before it goes.
      if (req.value("clear", std::string()) == "1") received.clear();
      return out;
    }
    if (action == "drop") {
      const std::string reason = req.value("reason", std::string("kick"));
      for (const SessionPtr& s : targets(req)) drop(s, reason);
      return Json{{"ok", true}};
    }
    if (action == "refuse") {
      const std::string what = req.value("what", std::string());
      if (what == "connection") refuseConnection = true;
      else if (what == "config") refuseConfig = true;
      else if (what == "login") refuseLogin = true;
      else if (what == "welcome") withholdWelcome = true;
      else if (what == "rooms") {
        // The new list replaces the old one, so an empty list lifts the refusals.
        refusedRooms.clear();
        const std::string names = req.value("rooms", std::string());
        // Splits at commas and skips empty parts. For "a,,b" it takes "a" from 0 to 1, finds
        // nothing at 2, takes "b" from 3 to 4, and ends with at = 5 past the size of 4.
        for (std::size_t at = 0; at <= names.size();) {
          const std::size_t comma = std::min(names.find(',', at), names.size());
          if (comma > at) refusedRooms.insert(names.substr(at, comma - at));
          at = comma + 1;
        }
      } else throw std::invalid_argument("refuse what: connection, config, login, welcome or rooms");
      return Json{{"ok", true}};
    }
    if (action == "set") {
      if (req.contains("idle")) idleMs = std::stoll(req["idle"].get<std::string>());
      if (req.contains("ignorelimit")) config.ignoreLimit = std::stoi(req["ignorelimit"].get<std::string>());
      // A fresh idle count from now, so a limit set mid-session does not drop at once.
      for (auto& [id, s] : sessions) s->lastFrame = Clock::now();
      return Json{{"ok", true}};
    }
    if (action == "inject") return inject(req);
    throw std::invalid_argument("unknown chat control action: " + action);
  }

  Json inject(const Json& req) {
    const std::string kind = req.value("kind", std::string());
    const std::string line = req.value("text", std::string("injected"));
    for (const SessionPtr& s : targets(req)) {
      if (kind == "admin" || kind == "moderator") {
        send(s, Json{{"k", kind}, {"text", line}});
      } else if (kind == "diag") {
        send(s, Json{{"k", "diag"}, {"level", req.value("level", std::string("error"))}, {"text", line}});
      } else if (kind == "ext") {
        const auto params = Params::fromWire(qf::json::decode(req.value("params", std::string("{}"))));
        if (!params) throw std::invalid_argument("params: typed values");
        ext(s, *params);
      } else if (kind == "malformed") {
        const std::string junk = "{not json";
        std::string bytes(4, '\0');
        // The length prefix is four bytes, highest first. The text has 9 bytes, so 0, 0, 0, 9 is a
        // true length and only the JSON is broken.
        bytes[3] = static_cast<char>(junk.size());
        sendRaw(s, bytes + junk);
      } else if (kind == "oversize") {
        // One byte over the largest frame. The body is a JSON string of exactly n bytes, two
        // quotes around n - 2 letters, so nothing but its size is wrong.
        const std::size_t n = qf::chat::wire::kMaxFrameBytes + 1;
        std::string bytes{static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 0xff),
                          static_cast<char>((n >> 8) & 0xff), static_cast<char>(n & 0xff)};
        bytes += "\"" + std::string(n - 2, 'x') + "\"";
        sendRaw(s, bytes);
      } else if (kind == "frame") {
        sendRaw(s, qf::chat::wire::encodeFrame(qf::json::decode(req.value("frame", std::string("{}")))));
      } else if (kind == "pair") {
        // Two whole frames in one write.
        sendRaw(s, qf::chat::wire::encodeFrame(Json{{"k", "admin"}, {"text", line + " 1"}}) +
                       qf::chat::wire::encodeFrame(Json{{"k", "admin"}, {"text", line + " 2"}}));
      } else if (kind == "split") {
        // One frame in two writes, the second a moment later.
        const std::string bytes = qf::chat::wire::encodeFrame(Json{{"k", "admin"}, {"text", line}});
        const std::size_t half = bytes.size() / 2;
        sendRaw(s, bytes.substr(0, half));
        auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(150));
        // The handler holds the timer, which would otherwise be destroyed on return and cancel the
        // wait. If the session closes in the meantime, sendRaw() drops the second half.
        timer->async_wait([this, s, timer, rest = bytes.substr(half)](const asio::error_code&) { sendRaw(s, rest); });
      } else {
        throw std::invalid_argument("inject kind: admin, moderator, diag, ext, malformed, oversize, frame, pair or split");
      }
    }
    return Json{{"ok", true}};
  }
};

// The service is published only after start() has succeeded, so running() does not hand out one
// that failed to open its port.
ChatService::ChatService(const ChatConfig& config) : impl_(std::make_unique<Impl>(config)) {
  impl_->start();
  g_running = this;
}

// Withdrawn before the stop, so that running() no longer offers the service while it shuts down.
ChatService::~ChatService() {
  g_running = nullptr;
  impl_->stop();
}

int ChatService::port() const { return impl_->port; }

ChatService* ChatService::running() { return g_running; }

// Call it from another thread: on the service's own it would wait for a job that only that thread
// can run. Errors thrown by the action are carried through the promise and thrown again here by
// get().
Json ChatService::control(const Json& request) {
  // Shared with the posted handler, which may still run and set the result after this call has
  // given up waiting.
  auto result = std::make_shared<std::promise<Json>>();
  std::future<Json> answer = result->get_future();
  asio::post(impl_->io, [this, request, result] {
    try {
      result->set_value(impl_->control(request));
    } catch (...) {
      result->set_exception(std::current_exception());
    }
  });
  if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    throw std::runtime_error("the chat service did not answer");
  return answer.get();
}

}  // namespace qf::dev
