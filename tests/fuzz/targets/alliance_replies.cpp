// Alliances' own replies, the first byte choosing which one the input is. 0: the alliance
// part of the player's own yard replies ("alliancedata", "powerups", "attpowerups"), read as
// the load reads it and then as a page reads it: the player's alliance agrees with its record,
// a held power has a name, is counted and transforms values only as its kind does, and a later
// page without alliance data forgets the alliance and, for a member, its powers. 1: the answer
// to an invitation ("inviteuserclient"): one message box tells it and no wait box is left. 2:
// the alliances of a map area ("alliancedata" of "getarea"): the cache holds one record per
// id, a cell of a cached alliance gets that record, and its picture and swatch are drawn.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "alliances/ALLIANCES.hpp"
#include "alliances/AllyInfo.hpp"
#include "alliances/POWERUPS.hpp"
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "yard/BASE.hpp"
#include "yard/BaseAllianceReply.hpp"

namespace {

using qf::value::Json;

// The recorded alliance part of the player's load reply, and an area's alliances.
const Json& recordedOwn() {
  static const Json own = qf::JSON::decode(qf::fuzz::sourceFile("tests/fuzz/corpus/alliance_replies/own").substr(1));
  return own;
}

int messageBoxes() {
  int n = 0;
  for (int i = 0; i < qf::GLOBAL::_layerTop()->numChildren(); ++i)
    if (std::dynamic_pointer_cast<qf::MESSAGE>(qf::GLOBAL::_layerTop()->getChildAt(i))) ++n;
  return n;
}

// What the alliance reader must leave, whatever it read.
void checkPowers() {
  using namespace qf;
  const POWERUPS::PowerMap& mine = POWERUPS::GetPowerups();
  if (POWERUPS::CheckPowers() != static_cast<int>(mine.size())) std::abort();
  for (const POWERUPS::Power& held : mine) {
    if (held.name.empty() || POWERUPS::CheckPowers(held.name) != 1) std::abort();  // a nameless or uncounted power
    if (!std::isfinite(POWERUPS::Timeleft(held.name))) std::abort();
  }
  const double conquest = POWERUPS::Apply(POWERUPS::ALLIANCE_CONQUEST, {101});
  const double war = POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, {3});
  const bool conquering = POWERUPS::CheckPowers(POWERUPS::ALLIANCE_CONQUEST) == 1;
  const bool atWar = POWERUPS::CheckPowers(POWERUPS::ALLIANCE_DECLAREWAR) == 1;
  if (conquest != (conquering ? 76 : 101) || war != (atWar ? 5 : 3)) std::abort();
  if (POWERUPS::Apply(POWERUPS::ALLIANCE_ARMAMENT, {7}) != 7) std::abort();  // armament transforms nothing
}

void checkOwnAlliance() {
  using namespace qf;
  const auto& mine = ALLIANCES::_myAlliance();
  if (mine && ALLIANCES::_allianceID() != mine->alliance_id()) std::abort();  // the id and the record disagree
  if (!mine && ALLIANCES::_allianceID() != 0) std::abort();
}

}  // namespace

QF_FUZZ_TARGET(alliance_replies) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 3);
  const std::optional<Json> reply = fuzz::jsonOf(data, size);
  fuzz::Game game;
  game.openYard();
  BASE::_userID() = LOGIN::_playerID();
  GLOBAL::_allianceURL() = std::string(fuzz::kServer) + "alliance/";

  if (which == 0) {
    if (!reply) return 0;
    yardalliance::apply(*reply, false);
    checkOwnAlliance();
    checkPowers();
    yardalliance::apply(*reply, true);
    checkOwnAlliance();
    checkPowers();
    if (const auto& mine = ALLIANCES::_myAlliance(); mine && mine->relationship != 0 && mine->relationship != 4)
      std::abort();  // the own alliance is a member of itself or neutral
    // A page without alliance data: a player who was in one has left it, and its powers go.
    const bool member = ALLIANCES::_myAlliance() != nullptr;
    yardalliance::apply(Json{{"error", 0}}, true);
    if (ALLIANCES::_myAlliance() || ALLIANCES::_allianceID() != 0) std::abort();
    if (member && POWERUPS::CheckPowers() != 0) std::abort();  // powers kept without an alliance
    checkPowers();
    return 0;
  }

  yardalliance::apply(recordedOwn(), false);
  if (!ALLIANCES::_myAlliance()) std::abort();  // the recorded player is in an alliance
  if (which == 1) {
    game.server().serve("alliance/inviteuserclient", fuzz::text(data, size));
    ALLIANCES::AllianceInvite(2);
    game.settle();
    if (messageBoxes() != 1 || PLEASEWAIT::_mc()) std::abort();
    return 0;
  }

  if (!reply) return 0;
  const Json& records = reply->is_object() && reply->contains("alliancedata") ? (*reply)["alliancedata"] : *reply;
  ALLIANCES::ProcessAlliances(records);
  if (records.is_array() && !records.empty() && ALLIANCES::_alliances().empty()) std::abort();
  for (const auto& [id, info] : ALLIANCES::_alliances()) {
    if (!info || info->alliance_id() != id) std::abort();  // a record under another id
    MapRoomCell cell;
    cell.setCellXY(34, 65);
    cell.Setup(Json{{"i", 125}, {"b", 2}, {"bid", 5}, {"uid", 9}, {"aid", id}, {"n", "Cole"}, {"l", 20}});
    if (id != 0 && ALLIANCES::SetCellAlliance(cell, true) != info) std::abort();
    auto picture = std::make_shared<Sprite>(), swatch = std::make_shared<Sprite>();
    info->AlliancePic("medium", picture, swatch, true);
    if (id > 0 && info->image != 0 && swatch->numChildren() != 1) std::abort();  // no swatch of the relation
  }
  game.settle();
  return 0;
}
