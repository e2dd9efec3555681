#pragma once
// Whole yards as the devserver keeps them: one JSON object per yard in the store's free-form
// values, under "yard/<userid>/<baseid>" (base root) or "ashdeep/<userid>/<baseid>" (the
// Ashdeep yard root). The object holds the load reply's stored fields by their reply names;
// the load reply is built from it plus what the server computes (time, ids, defaults).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

enum class YardRoot { Base, Ashdeep };

std::string yardKey(YardRoot root, std::int64_t userId, std::int64_t baseId);
// The stored object, or a new yard's when none is stored (a main yard with no buildings).
qf::json::Json readYard(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId);
void writeYard(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId,
               const qf::json::Json& record);

// The load reply of a yard: the defaults of a new yard, the stored fields over them (a stored
// null removes the field, so tests can leave a required key out), then the computed fields.
qf::json::Json loadReply(const qf::json::Json& record, std::int64_t userId, std::int64_t baseId,
                         std::int64_t now);

// Where the save last applied to a yard is kept, so a save sent again can replace it.
std::string lastSaveKey(YardRoot root, std::int64_t userId, std::int64_t baseId);
// A yard seeded anew starts a new history: no last save and no timed update records.
void startNewHistory(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId);

// Timed update records ("saveupdate") are kept per yard, the yard they fall due in, each
// with an id counting up from 1 in that yard. A load or a "saveupdate" reply hands back
// those after the last one the yard has taken in.
void addUpdate(Store& store, std::int64_t userId, std::int64_t baseId, qf::json::Json entry);
qf::json::Json updatesAfter(Store& store, std::int64_t userId, std::int64_t baseId, std::int64_t lastId);

// The yard a caller loaded last under the base root (its owner and base id): a visitor's
// records name only the base id, and a main yard's is 0 for every player.
struct YardId {
  std::int64_t user = 0, base = 0;
};
// The yard a player's last base load opened, and the mode it was opened in ("view", "help",
// "attack", ...): a visit the server opened is what lets a visitor leave help and signs.
void rememberLoadedYard(Store& store, std::int64_t caller, YardId yard, const std::string& mode = "");
std::optional<YardId> loadedYard(Store& store, std::int64_t caller);
std::string loadedYardMode(Store& store, std::int64_t caller);

// The portal emergence's stage in a stored main yard: its stats "lastLevel" (0 to 5) and
// "lastTime" (whole seconds since 1970), kept under stats.other as the client saves them.
void setEmergenceStage(qf::json::Json& record, std::int64_t level, std::int64_t lastTime);

// The front page's seen state is the player's, whichever of its yards loads: kept under
// "frontpage/<userid>" as the JSON the client saved (null when none).
qf::json::Json storedFrontPage(Store& store, std::int64_t userId);
void keepFrontPage(Store& store, std::int64_t userId, const qf::json::Json& seen);

// "Incorrect map version" answered on the plain base root ("plain") or its API form ("api").
std::string mapVersionFaultKey(const std::string& form);

// The player's stats ("other" of "stats") are the player's, not one yard's: they are kept in
// the own main yard's record, which a save of the own realm yard updates and whose stats a
// load of the own realm yard answers with.
void keepPlayerStats(Store& store, std::int64_t userId, const qf::json::Json& stats);
std::optional<qf::json::Json> playerStats(Store& store, std::int64_t userId);

// Radud ("credits"), the level ("points", "basevalue"), the held store items ("inventory" and
// what of it was spent) and the damage protection ("protected") are the player's, not one
// yard's: they are kept in the own main yard's record, and every other yard of the player
// (outposts, the realm's yards) loads them from there and saves them there.
bool holdsPlayerFields(YardRoot root, std::int64_t baseId);
// Copies the player's fields into a record of one of its other yards.
void withPlayerFields(Store& store, std::int64_t userId, qf::json::Json& record);
// The player's Radud as its main yard's record keeps it.
std::int64_t playerCredits(Store& store, std::int64_t userId);
// Moves the player's fields out of a saved record of one of its other yards into the main
// yard's record.
void keepPlayerFields(Store& store, std::int64_t userId, qf::json::Json& record);
// Stored data from before, or written into the yard by an attack: a yard's own Radud and held
// items are added to the player's, a protection lasting longer than the player's becomes the
// player's, and its own level gives way to the player's. Answers whether it changed the record.
bool foldYardBalances(Store& store, std::int64_t userId, qf::json::Json& record);
// The same for every stored yard of every player, once, when the server opens its data.
void foldAllYardBalances(Store& store);

// The flags the devserver was started with, over the yard's own (whole numbers as numbers):
// every reply that carries the yard's flags carries these.
void applyServerFlags(qf::json::Json& reply, const std::map<std::string, std::string>& flags);

}  // namespace qf::dev
