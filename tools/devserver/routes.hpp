#pragma once
// One function per area of requests; main() calls them in this order.
#include "router.hpp"

namespace qf::dev {

void addShellRoutes(Router& r);    // login, player, language list, diagnostics, probe
void addYardRoutes(Router& r);     // yard saves under the base root
// Yard saves and pages ("save", "updatesaved") under the base and Ashdeep yard roots.
void addSaveRoutes(Router& r);
void addUpdateRoutes(Router& r);   // timed update records under the base root
void addUpdateControl(Router& r);  // /__test/help (only with --test-control)
void addMapRoomRoutes(Router& r);  // "setmapversion" under the second-generation map root
// Truce requests and answers.
void addTruceRoutes(Router& r);
void addNeighbourRoutes(Router& r);   // the first-generation map's neighbour list
void addNeighbourControl(Router& r);  // /__test/neighbourfields (only with --test-control)
// A yard's level as the neighbour lists show it: its stored level, else from its points and
// value, the same rising curve for every yard.
std::int64_t yardLevel(const Json& yard);
// The level a player's main yard or realm yard shows: a level stored in that yard, else from the
// player's points and value, which the main yard's record holds for every yard of hers.
enum class YardRoot;
std::int64_t playerLevel(Store& store, YardRoot root, std::int64_t userId);
void addBuildingRoutes(Router& r);  // "player/updateemail" (the radio's notification settings)
void addMediaRoutes(Router& r);    // sounds and the test clip (before the pictures' catch-all)
void addContentRoutes(Router& r);  // language files and pictures
void addTestControl(Router& r);    // /__test/... (only with --test-control)
void addMapRoomControl(Router& r);  // /__test/maproom (only with --test-control)
void addWorldMap3Routes(Router& r);   // the third-generation map root and its header
void addWorldMap3Control(Router& r);  // /__test/hexworld (only with --test-control)
// The hex map's move of the main yard: "getfriendinfo" and "relocate" under its root.
void addRelocateRoutes(Router& r);
void addRelocateControl(Router& r);  // /__test/relocation (only with --test-control)
// The hex map header's address on this server, as the caller reached it.
std::string hexHeaderAddress(const Call& c);
void addBuildingControl(Router& r);
// Mail of the plain kinds, alliance invitations and the players' portraits ("/social/<id>/picture").
void addSocialRoutes(Router& r);
void addSocialControl(Router& r);  // /__test/alliance, /__test/mails (only with --test-control)
// The mailbox's thread list, threads, subjects, reports and recipients.
void addMailRoutes(Router& r);
void addMailControl(Router& r);  // /__test/mailthreads (only with --test-control)
// "player/sendmessage" of the kinds "message", "trucerequest" and "migraterequest".
Reply sendMail(Call& c);
// Puts a mail into the player's box (the oldest go beyond the kept number).
void keepMail(Context& ctx, std::int64_t to, const Json& mail);
// Marks the hex cell records of alliance members with their alliance id ("aid") and returns
// those alliances' records for the reply's "alliancedata".
Json addHexAlliances(Context& ctx, Json& records);  // /__test/settings (only with --test-control)
// Bookmarks, monster transfers and moves of the main yard on the second-generation world.
void addWorldMoveRoutes(Router& r);
void addWorldMoveControl(Router& r);  // /__test/invitation (only with --test-control)
void addTakeoverRoutes(Router& r);    // "takeovercell" under the second-generation map root
void addTakeoverControl(Router& r);   // /__test/worldcell (only with --test-control)
void addAshdeepRoutes(Router& r);     // the realm's monster roster under the Ashdeep root
void addAshdeepControl(Router& r);    // /__test/ashdeepmonsters (only with --test-control)
void addDescentControl(Router& r);    // /__test/descent (only with --test-control)
// /__test/pagepay, login, flag, promotion (only with --test-control)
void addPageControl(Router& r);

// The bookmark record the player last saved (an empty record before the first save).
Json storedBookmarks(Store& store, std::int64_t playerId);
// "player/sendmessage" of the types "migraterequest" (an invitation to move beside one of the
// caller's outposts) and "migraterevoke" (the inviter takes it back).
Reply migrationMessage(Call& c);

// A positive whole number sent as text (at most 18 digits), or none.
std::optional<std::int64_t> positiveNumber(const std::string& v);

// A stored text decoded, or the fallback when there is none or it is not JSON.
inline Json decodedOr(const std::optional<std::string>& text, Json fallback) {
  if (!text) return fallback;
  try {
    return qf::json::decode(*text);
  } catch (const qf::json::DecodeError&) {
    return fallback;
  }
}

// The notification settings the player last stored through "player/updateemail", or null.
Json storedSettings(Store& store, std::int64_t playerId);

// Creates a player for the command line and the test-control surface.
std::optional<NewPlayer> createPlayer(Context& ctx, const std::string& name, const std::string& email,
                                      const std::string& password);

// The player a test-control call names by its id field, or by "token" (its login token) when
// given: a tool that holds only the token file can still set its player's scene.
Player existingPlayer(Call& c, const std::string& idField = "id");

// The yard planner's template slots under "qf/yardplanner/".
void addYardPlannerRoutes(Router& r);
void addYardPlannerControl(Router& r);  // /__test/yardplannerslots (only with --test-control)
// Rewards and buffs: /__test/updates, /__test/buffs, /__test/powerups (only with
// --test-control).
void addRewardControl(Router& r);
// The players' buff maps in a load reply: the owner's under "player", or in an attack the
// owner's under "defendingplayer" and the attacker's under "attackingplayer".
void addPlayerBuffs(Store& store, Json& reply, std::int64_t owner, std::int64_t self, bool attack);
// A save keeps "rewards" only from the player's own surface yards.
void keepOwnRewards(Json& record, const Json& before, bool ownSurfaceYard);

void addInvasionControl(Router& r);  // /__test/invasion (only with --test-control)

// The replayable events under "qf/event/" and the player's "events" save member.
void addEventRoutes(Router& r);
// /__test/eventscore, /__test/eventrecord, /__test/eventbases (only with --test-control)
void addEventControl(Router& r);
// The "events" record the player's main yard last saved, or null.
Json storedEvents(Store& store, std::int64_t playerId);
void keepEvents(Store& store, std::int64_t playerId, const Json& events);
// The yard a "wmattack" load of one of the player's event yards answers with; none for a
// base that is no event yard of the player's.
std::optional<Json> eventYard(Context& ctx, std::int64_t player, std::int64_t base);
// An attack save that destroyed one of the player's event yards marks it in its event's list.
void markEventYardDestroyed(Context& ctx, std::int64_t player, std::int64_t base);
// The contest's period record and Duvadod Edovavu's score: /__test/vodudaz, /__test/duvadodscore
// (only with --test-control, and on the command line).
void addContestControl(Router& r);
// Puts the player's "event_score" into every load of theirs, and "vodudaz" into their own
// home loads in build mode.
void addContestFields(Context& ctx, Json& reply, std::int64_t self, bool ownHomeBuild);
}  // namespace qf::dev
