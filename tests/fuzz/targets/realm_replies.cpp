// The realm's replies, the first byte choosing which one the input is (the others are the
// recorded ones). 0: the portal exchange's "get", the realm's monsters offered to climb; 1:
// the exchange's "set", after a climb the recorded "get" offered; 2: the descent's "load"
// (type "idescent") as the portal opens the descent.
// - The exchange: the wait box goes; every kind offered is a realm kind, offered no more often
//   than the reply holds it; the roster sent back holds none the reply did not, none of a kind
//   more often than the reply held it; the ascension window closes; a roster the realm refused
//   sends the climbers back.
// - The descent: the wait box goes, the descent level stays within its bounds, and the
//   descent closes, giving back the wild bases it took (a passed one loads the realm yard).
#include <cstdlib>
#include <string>

#include "ai/WMBASE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom_ashdeep/ASHDEEPAPI.hpp"
#include "maproom_ashdeep/ASHDEEP_ASCENSION_POPUP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/core/reader.hpp"
#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "yard/BASE.hpp"

namespace {

using qf::value::Json;

// How many monsters of a kind an entry of "imonsters" holds (a count or one record each).
std::int64_t held(const Json& entry) {
  if (entry.is_array()) return static_cast<std::int64_t>(entry.size());
  return entry.is_number() ? qf::value::toInt64(entry) : 0;
}

void exchange(qf::fuzz::Game& game, const std::string& get, const std::string& set) {
  using namespace qf;
  game.server().serve("qf/base/ashdeepmonsters", get);
  ASHDEEPPORTAL::AscendMonsters();
  game.settle();
  if (PLEASEWAIT::_mc()) std::abort();  // the wait box outlived the answer
  const auto popup = ASHDEEPPORTAL::_ascensionMc();
  if (!popup) return;  // the answer was no roster: the game says so and halts
  const Json reply =
      fuzz::jsonOf(reinterpret_cast<const std::uint8_t*>(get.data()), get.size()).value_or(Json());
  const Json given = reply.is_object() && reply.contains("imonsters") ? reply["imonsters"] : Json();
  const auto& offered = ASHDEEPPORTAL::_ascensionData();
  if (!offered) std::abort();  // a window with nothing behind it
  for (const auto& [id, n] : *offered) {
    if (id.rfind("IC", 0) != 0) std::abort();  // a surface kind offered to climb
    if (n.Get() < 0 || !given.is_object() || !given.contains(id) || n.Get() > held(given[id])) std::abort();
  }
  // Every offered monster asks to climb; the housing takes what it has room for.
  for (const auto& [id, n] : *offered)
    for (std::int64_t i = 0; i < n.Get() && i < 50; ++i) popup->QueueMonster(id);
  game.server().serve("qf/base/ashdeepmonsters", set);
  const double housed = HOUSING::_housingUsed().Get();
  popup->AscendQueuedMonsters();
  game.settle();
  if (PLEASEWAIT::_mc() || ASHDEEPPORTAL::_ascensionMc()) std::abort();  // left waiting or open
  // A roster the realm did not take leaves no climber on the surface as well.
  const auto setReply = fuzz::jsonOf(reinterpret_cast<const std::uint8_t*>(set.data()), set.size());
  if (!(setReply && value::replySucceeded(*setReply)) && HOUSING::_housingUsed().Get() != housed)
    std::abort();
  const auto forms = game.server().formsTo("qf/base/ashdeepmonsters");
  if (forms.empty()) std::abort();
  const auto& last = forms.back();
  if (!last.contains("type") || last.at("type") != "set") std::abort();
  const Json sent = JSON::decode(last.at("imonsters"));
  if (!sent.is_object()) std::abort();
  for (const auto& [id, entry] : sent.items())
    if (!given.is_object() || !given.contains(id) || held(entry) > held(given[id])) std::abort();  // forged
}

}  // namespace

QF_FUZZ_TARGET(realm_replies) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 3);
  fuzz::Game game;
  game.openYardWithBuildings();
  const std::string input = fuzz::text(data, size);
  if (which < 2) {
    // The monster table the realm's kinds are measured by, and a house with room for climbers.
    CREATURELOCKER::Setup();
    if (BFOUNDATION* house = BASE::addBuildingC(15)) {
      house->Setup(Json{{"t", 15}, {"X", 200}, {"Y", 200}, {"l", 1}, {"id", 90}});
      if (house->_buildingProps && house->_buildingProps->capacity)
        house->_lvl.Set(static_cast<double>(house->_buildingProps->capacity->size()));
      HOUSING::HousingSpace();
    }
    exchange(game, which == 0 ? input : fuzz::recordedChoice("realm_replies", "get"),
             which == 1 ? input : fuzz::recordedChoice("realm_replies", "set"));
    return 0;
  }
  GLOBAL::_flags() = Json{{"ashdeep", 1}};
  WMBASE::_bases().resize(2);  // the wild bases the descent's take the place of
  game.server().serve("qf/base/load", input);
  ASHDEEPPORTAL::EnterDescent();
  game.settle();
  if (PLEASEWAIT::_mc()) std::abort();
  const int level = MAPROOM_DESCENT::DescentLevel();
  if (level < 0 || level > MAPROOM_DESCENT::_descentLvlMax) std::abort();
  // A passed descent leads on to the realm yard's load in place of the window.
  const bool passed = MAPROOM_DESCENT::DescentPassed();
  MAPROOM_DESCENT::Hide();
  if (MAPROOM_DESCENT::_open()) std::abort();
  if (!passed && WMBASE::_bases().size() != 2) std::abort();  // the wild bases not given back
  ASHDEEPAPI::Cleanup();
  return 0;
}
