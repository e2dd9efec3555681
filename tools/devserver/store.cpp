/*
 * Wraps one SQLite connection in typed calls for players, login tokens, free-form values,
 * achievements and diagnostic rows. Each query builds a short-lived Statement, binds its
 * arguments, steps it and reads columns before the object finalizes itself. Statement asks the
 * store's fault hook before it steps, while the schema and the transaction commands go through
 * exec, which does not. SQLite errors surface as std::runtime_error, except a broken constraint in
 * createPlayer, which becomes an empty result.
 */
#include "store.hpp"

#include <sqlite3.h>

#include <stdexcept>

#include "crypto.hpp"

namespace qf::dev {

// Owns one prepared statement for the length of its scope. Parameters are numbered from 1 and
// columns from 0, as SQLite counts them, and bind returns the object so that calls can be chained
// on a temporary.
class Store::Statement {
 public:
  Statement(Store& store, const char* sql) : store_(store), db_(store.db_) {
    // When preparing fails SQLite leaves st_ null, so nothing leaks although a throwing
    // constructor skips the destructor.
    if (sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement& bind(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers bind temporaries, such as the
    // password hash in createPlayer, that are gone before the statement is stepped.
    sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Statement& bindNull(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  // True while a row is there.
  bool step() {
    // The hook comes before the step, so a statement it stops has written nothing.
    store_.beforeStatement(st_);
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail();
    return false;
  }
  // Runs a statement that may break a constraint; false when it did.
  bool tryRun() {
    store_.beforeStatement(st_);
    int rc = sqlite3_step(st_);
    // A broken constraint undoes this statement alone; a transaction open around it stays usable.
    if (rc == SQLITE_CONSTRAINT) return false;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail();
    return true;
  }
  std::string text(int col) {
    auto* p = sqlite3_column_text(st_, col);
    // NULL reads as an empty string. The length is taken after the text, so it is the byte count
    // of that text, and embedded zero bytes survive.
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st_, col)) : std::string();
  }
  std::int64_t integer(int col) { return sqlite3_column_int64(st_, col); }

 private:
  // The message is the connection's latest error, so this must be called before another SQLite
  // call replaces it.
  [[noreturn]] void fail() { throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_)); }
  Store& store_;
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

Store::Store(const std::string& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message belongs to that
    // handle, so it is copied before the close.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + file + ": " + why);
  }
  // Waits up to five seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  // Runs at every start. IF NOT EXISTS leaves a table already in the file as it is, so a column
  // changed here does not reach existing databases.
  exec(R"(
    CREATE TABLE IF NOT EXISTS players (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      name TEXT NOT NULL,
      email TEXT UNIQUE,
      last_name TEXT NOT NULL DEFAULT '',
      pic TEXT NOT NULL DEFAULT '',
      password TEXT NOT NULL,
      friend_count INTEGER NOT NULL DEFAULT 0,
      tutorial_stage INTEGER NOT NULL DEFAULT 0,
      session_count INTEGER NOT NULL DEFAULT 0,
      created INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS tokens (
      digest TEXT PRIMARY KEY,
      player_id INTEGER NOT NULL REFERENCES players(id));
    CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS achievements (
      player_id INTEGER NOT NULL, id INTEGER NOT NULL, time INTEGER NOT NULL,
      PRIMARY KEY (player_id, id));
    CREATE TABLE IF NOT EXISTS debug_records (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      player_id INTEGER, key TEXT, value TEXT, saveid TEXT, time INTEGER);
    CREATE INDEX IF NOT EXISTS debug_records_player ON debug_records (player_id, id);
  )");
}

// SQLite refuses to close a connection that still has unfinalized statements, so no Statement may
// outlive the store.
Store::~Store() { sqlite3_close(db_); }

// IMMEDIATE takes the write lock at the start, so a competing writer is met here and not halfway
// through a request. A second begin inside an open transaction throws.
void Store::begin() { exec("BEGIN IMMEDIATE"); }

void Store::commit() {
  // Autocommit is off only while a transaction is open, so without one this does nothing.
  if (!sqlite3_get_autocommit(db_)) exec("COMMIT");
}

// SQLite may have rolled a failed statement's transaction back itself.
void Store::rollback() {
  if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

void Store::failAtWrite(int n) { writesBeforeFault_ = n; }

void Store::beforeStatement(sqlite3_stmt* st) {
  // Reads neither count nor fail. With n = 2 the first write lowers the counter to 1 and runs; the
  // second lowers it to 0 and throws, which also leaves the hook disarmed. A rollback after that
  // still works, as exec does not come through here.
  if (writesBeforeFault_ <= 0 || sqlite3_stmt_readonly(st)) return;
  if (--writesBeforeFault_ == 0) throw StoreFault();
}

void Store::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : "unknown";
    sqlite3_free(err);
    throw std::runtime_error("sqlite: " + why);
  }
}

std::optional<NewPlayer> Store::createPlayer(const std::string& name, const std::string& email,
                                             const std::string& password, std::int64_t now) {
  Statement st(*this, "INSERT INTO players (name, email, password, created) VALUES (?, ?, ?, ?)");
  st.bind(1, name);
  if (email.empty()) {
    // The UNIQUE column accepts many NULLs but only one empty string, so players without an email
    // must be stored as NULL.
    st.bindNull(2);
  } else {
    st.bind(2, email);
  }
  st.bind(3, hashPassword(password)).bind(4, now);
  if (!st.tryRun()) return std::nullopt;
  NewPlayer out;
  // The row id has to be read before issueToken, whose own insert would replace it as the
  // connection's last one.
  out.player = *byId(sqlite3_last_insert_rowid(db_));
  out.token = issueToken(out.player.id);
  return out;
}

// Stores the digest and hands the clear token to the caller. Each call adds a row, so earlier
// tokens of the player keep working.
std::string Store::issueToken(std::int64_t playerId) {
  std::string token = randomHex(32);
  Statement(*this, "INSERT INTO tokens (digest, player_id) VALUES (?, ?)")
      .bind(1, sha256Hex(token))
      .bind(2, playerId)
      .step();
  return token;
}

// `where` is pasted into the SQL and must be fixed text with one placeholder; the caller's data
// goes in through `arg`.
std::optional<Player> Store::playerWhere(const char* where, const std::string& arg) {
  std::string sql =
      "SELECT id, name, COALESCE(email, ''), last_name, pic, friend_count, tutorial_stage, session_count, "
      "created "
      "FROM players WHERE ";
  sql += where;
  Statement st(*this, sql.c_str());
  st.bind(1, arg);
  if (!st.step()) return std::nullopt;
  Player p;
  // These indices follow the order of the SELECT list above and must change with it.
  p.id = st.integer(0);
  p.name = st.text(1);
  p.email = st.text(2);
  p.lastName = st.text(3);
  p.pic = st.text(4);
  p.friendCount = st.integer(5);
  p.tutorialStage = st.integer(6);
  p.sessionCount = st.integer(7);
  p.created = st.integer(8);
  return p;
}

std::optional<Player> Store::byId(std::int64_t id) {
  // playerWhere binds text, so the id travels as a string and the CAST makes it a number again.
  return playerWhere("id = CAST(? AS INTEGER)", std::to_string(id));
}

std::optional<Player> Store::byToken(const std::string& token) {
  if (token.empty()) return std::nullopt;
  // An unknown digest makes the subquery NULL, which equals no id, so the result is none.
  return playerWhere("id = (SELECT player_id FROM tokens WHERE digest = ?)", sha256Hex(token));
}

std::optional<Player> Store::byLogin(const std::string& email, const std::string& password) {
  if (email.empty()) return std::nullopt;
  Statement st(*this, "SELECT id, password FROM players WHERE email = ?");
  st.bind(1, email);
  if (!st.step()) return std::nullopt;
  std::int64_t id = st.integer(0);
  // An unknown email and a wrong password give the same empty result.
  if (!checkPassword(password, st.text(1))) return std::nullopt;
  return byId(id);
}

// The addition happens inside SQL, with no value read first. As with the setters below, an id
// without a player changes no row and raises no error.
void Store::countSession(std::int64_t playerId) {
  Statement(*this, "UPDATE players SET session_count = session_count + 1 WHERE id = ?")
      .bind(1, playerId)
      .step();
}

void Store::setFriendCount(std::int64_t playerId, std::int64_t n) {
  Statement(*this, "UPDATE players SET friend_count = ? WHERE id = ?").bind(1, n).bind(2, playerId).step();
}

void Store::setTutorialStage(std::int64_t playerId, std::int64_t n) {
  Statement(*this, "UPDATE players SET tutorial_stage = ? WHERE id = ?").bind(1, n).bind(2, playerId).step();
}

void Store::setLastName(std::int64_t playerId, const std::string& lastName) {
  Statement(*this, "UPDATE players SET last_name = ? WHERE id = ?").bind(1, lastName).bind(2, playerId).step();
}

void Store::setPic(std::int64_t playerId, const std::string& pic) {
  Statement(*this, "UPDATE players SET pic = ? WHERE id = ?").bind(1, pic).bind(2, playerId).step();
}

// A key already there has its value replaced in place; `excluded` is the row the insert tried to
// add.
void Store::putValue(const std::string& key, const std::string& value) {
  Statement(*this,
            "INSERT INTO kv (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .bind(1, key)
      .bind(2, value)
      .step();
}

std::optional<std::string> Store::value(const std::string& key) {
  Statement st(*this, "SELECT value FROM kv WHERE key = ?");
  st.bind(1, key);
  // A missing key gives none, which stays distinct from a stored empty string.
  if (!st.step()) return std::nullopt;
  return st.text(0);
}

std::vector<std::string> Store::keysWithPrefix(const std::string& prefix) {
  // Comparing with substr keeps % and _ in a prefix literal and the match case-sensitive, unlike
  // LIKE. An empty prefix matches every key; ?1 is used three times but bound once.
  Statement st(*this, "SELECT key FROM kv WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
  st.bind(1, prefix);
  std::vector<std::string> out;
  while (st.step()) out.push_back(st.text(0));
  return out;
}

bool Store::addAchievement(std::int64_t playerId, std::int64_t id, std::int64_t now) {
  Statement(*this, "INSERT OR IGNORE INTO achievements (player_id, id, time) VALUES (?, ?, ?)")
      .bind(1, playerId)
      .bind(2, id)
      .bind(3, now)
      .step();
  // An ignored duplicate counts as 0 changes and keeps its first time. The count belongs to the
  // latest write, so it must be read before another one runs.
  return sqlite3_changes(db_) > 0;
}

std::vector<std::int64_t> Store::playerIds(std::size_t limit) {
  Statement st(*this, "SELECT id FROM players ORDER BY id LIMIT ?");
  st.bind(1, static_cast<std::int64_t>(limit));
  std::vector<std::int64_t> out;
  while (st.step()) out.push_back(st.integer(0));
  return out;
}

std::vector<std::int64_t> Store::achievements(std::int64_t playerId) {
  Statement st(*this, "SELECT id FROM achievements WHERE player_id = ? ORDER BY id");
  st.bind(1, playerId);
  std::vector<std::int64_t> out;
  while (st.step()) out.push_back(st.integer(0));
  return out;
}

void Store::addDebugRecord(std::int64_t playerId, const std::string& key, const std::string& value,
                           const std::string& saveId, std::int64_t now) {
  Statement st(*this, "INSERT INTO debug_records (player_id, key, value, saveid, time) VALUES (?, ?, ?, ?, ?)");
  if (playerId) {
    st.bind(1, playerId);
  } else {
    st.bindNull(1);
  }
  st.bind(2, key).bind(3, value).bind(4, saveId).bind(5, now).step();
  // `id` is an alias of rowid, so a higher rowid is a newer row. OFFSET 500 finds the player's
  // 501st newest row, and it and older ones go; with 500 rows or fewer the subquery is NULL and
  // nothing is deleted.
  Statement(*this,
            "DELETE FROM debug_records WHERE player_id = ? AND rowid <= "
            "(SELECT rowid FROM debug_records WHERE player_id = ? ORDER BY rowid DESC LIMIT 1 OFFSET ?)")
      .bind(1, playerId)
      .bind(2, playerId)
      .bind(3, static_cast<std::int64_t>(kDebugRowsKept))
      .step();
}

}  // namespace qf::dev
