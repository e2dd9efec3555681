#pragma once
// The devserver's data, one SQLite file in the data folder. Not thread-safe: callers hold
// the server's lock.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qf::dev {

struct Player {
  std::int64_t id = 0;
  std::string name;
  std::string email;
  std::string lastName;
  std::string pic;
  std::int64_t friendCount = 0;
  std::int64_t tutorialStage = 0;
  std::int64_t sessionCount = 0;
  std::int64_t created = 0;
};

struct NewPlayer {
  Player player;
  std::string token;  // the only time the token exists in clear on the server
};

// Bounds of the diagnostic lines a player posts: the lengths of a key (and save id) and of a
// line, and the rows kept for each player.
inline constexpr std::size_t kDebugKeyBytes = 64, kDebugValueBytes = 8192;
inline constexpr int kDebugRowsKept = 500;

// What the fault hook throws in place of a write: the request dies there, as a server
// killed between two statements.
struct StoreFault : std::runtime_error {
  StoreFault() : std::runtime_error("store fault injected") {}
};

class Store {
 public:
  explicit Store(const std::string& file);  // throws std::runtime_error
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Creates a player with a fresh login token. An empty email is stored as none; a taken
  // email gives none.
  std::optional<NewPlayer> createPlayer(const std::string& name, const std::string& email,
                                        const std::string& password, std::int64_t now);
  std::optional<Player> byId(std::int64_t id);
  // The ids of the accounts, oldest first, at most `limit`.
  std::vector<std::int64_t> playerIds(std::size_t limit);
  // Tokens are kept only as digests.
  std::optional<Player> byToken(const std::string& token);
  // The player whose email and password match.
  std::optional<Player> byLogin(const std::string& email, const std::string& password);
  // A further login token for the player.
  std::string issueToken(std::int64_t playerId);

  void countSession(std::int64_t playerId);
  void setFriendCount(std::int64_t playerId, std::int64_t n);
  void setTutorialStage(std::int64_t playerId, std::int64_t n);
  void setLastName(std::int64_t playerId, const std::string& lastName);
  void setPic(std::int64_t playerId, const std::string& pic);

  // Free-form records (yard records and the like), stored as given.
  void putValue(const std::string& key, const std::string& value);
  std::optional<std::string> value(const std::string& key);
  // The keys of the free-form values that start with `prefix`, in order.
  std::vector<std::string> keysWithPrefix(const std::string& prefix);

  // The achievements a player has been credited with, each once: false when it already was.
  bool addAchievement(std::int64_t playerId, std::int64_t id, std::int64_t now);
  std::vector<std::int64_t> achievements(std::int64_t playerId);

  // One transaction per request: the router opens it before the handler and commits or rolls
  // back after it, so a request is stored whole or not at all. Nothing else opens one.
  void begin();
  void commit();
  void rollback();
  // The fault hook for the tests: the n-th statement that writes from now on (1: the next)
  // throws StoreFault instead of running; 0 disarms it.
  void failAtWrite(int n);

  // Keeps the player's newest kDebugRowsKept rows.
  void addDebugRecord(std::int64_t playerId, const std::string& key, const std::string& value,
                      const std::string& saveId, std::int64_t now);

 private:
  class Statement;
  void exec(const char* sql);
  void beforeStatement(sqlite3_stmt* st);
  std::optional<Player> playerWhere(const char* where, const std::string& arg);
  sqlite3* db_ = nullptr;
  int writesBeforeFault_ = 0;
};

}  // namespace qf::dev
