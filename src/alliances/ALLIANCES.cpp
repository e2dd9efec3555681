/*
 * Holds the player's alliance and a cache of alliance records shared by pointer, and sends
 * invitations. ProcessAlliances fills the cache, from which SetAlliance and SetCellAlliance then
 * serve records. Relations depend on the player's own record at the moment they are computed, so
 * lookups can work them out again.
 */
#include "alliances/ALLIANCES.hpp"

#include "maproom_advanced/MapRoomCell.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "platform/text/html_text.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
using Json = value::Json;

// A missing field gives an empty text, and a code sent as a number is turned into text, so the
// error message can be built from either form.
std::string fieldText(const Json& reply, const char* key) {
  if (!reply.contains(key)) return "";
  const Json& v = reply[key];
  return v.is_string() ? v.get<std::string>() : value::toText(v);
}

void inviteAnswered(const Json& reply) {
  // Hidden first, so the wait notice goes away whichever answer came.
  PLEASEWAIT::Hide();
  if (reply.is_object() && reply.contains("response") && reply["response"] == "success") {
    GLOBAL::Message(KEYS::Get("msg_allianceinvitesent"));
  } else if (reply.is_object() && reply.contains("error")) {
    // The server's texts go into the message box's markup as plain text.
    GLOBAL::Message(KEYS::Get("msg_err_processinginvite_long") + " - " + escapeHtml(fieldText(reply, "error")) +
                    ": " + escapeHtml(fieldText(reply, "error_code")));
  } else {
    GLOBAL::Message(KEYS::Get("msg_err_processinginvite_short"));
  }
}
}  // namespace

// Without a positive id in build mode only the cache is emptied; an alliance id set earlier stays.
void ALLIANCES::Setup(int allianceId) {
  state().alliances.clear();
  if (allianceId > 0 && GLOBAL::mode() == "build") {
    state().allianceID = allianceId;
    ACHIEVEMENTS::Check("alliance", 1, true);
  }
}

void ALLIANCES::Clear() {
  state().alliances.clear();
  state().myAlliance = nullptr;
  state().allianceID = 0;
}

std::shared_ptr<AllyInfo> ALLIANCES::SetAlliance(const Json& record) {
  const int id = record.is_object() && record.contains("alliance_id") ? value::toInt32(record["alliance_id"]) : 0;
  const auto it = state().alliances.find(id);
  // On a cache hit the passed record is read only for its id, so a changed name or picture in it
  // is not taken over.
  std::shared_ptr<AllyInfo> info = it != state().alliances.end() ? it->second : std::make_shared<AllyInfo>(record);
  // Neutral is also 0, so a neutral alliance is worked out again on each call.
  if (_allianceID() != 0 && info->relationship == 0) info->Relations(_allianceID());
  return info;
}

void ALLIANCES::ProcessAlliances(const Json& records) {
  if (!records.is_array()) return;
  for (const Json& record : records) {
    auto info = std::make_shared<AllyInfo>(record);
    // The index is read before the pointer is moved: std::move is only a cast, and the move itself
    // happens in the assignment. An entry without an id lands under 0, which SetCellAlliance never
    // looks up.
    state().alliances[info->alliance_id()] = std::move(info);
  }
}

std::shared_ptr<AllyInfo> ALLIANCES::SetCellAlliance(MapRoomCell& cell, bool) {
  if (cell.allianceID() == 0) return nullptr;
  const auto it = state().alliances.find(cell.allianceID());
  if (it == state().alliances.end()) return nullptr;
  cell.setAlliance(it->second);
  // The cached relation may date from before the player's own record was set, so it is refreshed
  // here.
  if (_allianceID() != 0) it->second->Relations(_allianceID());
  return it->second;
}

void ALLIANCES::AllianceInvite(std::int64_t userId) {
  if (!_myAlliance()) {
    GLOBAL::Message(KEYS::Get("msg_notinalliance"));
    return;
  }
  URLLoaderApi().load(GLOBAL::_allianceURL() + "inviteuserclient", {{"user_id", userId}}, inviteAnswered,
                      [](const std::string&) { GLOBAL::Message(KEYS::Get("msg_err_sendinginvite")); });
}

void ALLIANCES::AlliancesServerUpdate(const std::string&) { BASE::Page(); }

}  // namespace qf
