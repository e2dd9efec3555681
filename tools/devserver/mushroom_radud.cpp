#include "mushroom_radud.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "buildings/MushroomSpots.hpp"
#include "platform/core/value.hpp"

namespace qf::dev {

using Json = qf::json::Json;

namespace {

constexpr std::size_t kFirstCrop = 20;
constexpr std::int64_t kMostGrown = 10;
// How long before its first save a yard may have loaded and grown its first crop.
constexpr std::int64_t kFirstCropLead = 600;

using Spot = std::pair<double, double>;

std::vector<Spot> places(const Json& list) {
  std::vector<Spot> out;
  if (!list.is_array()) return out;
  for (const Json& m : list) {
    // [frame, X, Y] in a save's list, [X, Y] in the account.
    const std::size_t at = m.is_array() && m.size() >= 3 ? 1 : 0;
    if (m.is_array() && m.size() >= at + 2 && m[at].is_number() && m[at + 1].is_number())
      out.emplace_back(m[at].get<double>(), m[at + 1].get<double>());
  }
  return out;
}

std::vector<Spot> listOf(const Json& record) {
  return record.is_object() && record.contains("l") ? places(record["l"]) : std::vector<Spot>{};
}

bool holds(const std::vector<Spot>& spots, const Spot& s) { return std::find(spots.begin(), spots.end(), s) != spots.end(); }

bool golden(const Spot& s) { return mushrooms::isRadudYardPoint(s.first, s.second); }

}  // namespace

bool isMushroomCode(const std::string& code) { return code == "MUSHROOM1" || code == "MUSHROOM2"; }

MushroomSettlement settleMushrooms(const Json& ledger, const Json& stored, const Json& sent, const std::string& code,
                                   std::int64_t now) {
  const bool kept = ledger.is_object();
  // A yard saved before the account was kept: what it stored stands as grown.
  std::vector<Spot> known = kept ? places(ledger.value("spots", Json::array())) : listOf(stored);
  std::int64_t grownAt = kept ? qf::value::toInt64(qf::value::toNumber(ledger.value("at", Json(now)))) : now;
  std::vector<std::int64_t> claims;
  if (kept && ledger.contains("claims") && ledger["claims"].is_array())
    for (const Json& c : ledger["claims"])
      if (c.is_number()) claims.push_back(qf::value::toInt64(c.get<double>()));

  const std::vector<Spot> left = listOf(sent);
  std::vector<Spot> gone, standing, fresh;
  for (const Spot& s : known) (holds(left, s) ? standing : gone).push_back(s);
  for (const Spot& s : left)
    if (!holds(known, s) && !holds(fresh, s)) fresh.push_back(s);

  // What may have grown: the first crop on a yard that never had one, else one per period up
  // to ten standing.
  std::size_t room = 0;
  if (!kept && known.empty()) {
    room = kFirstCrop;
  } else {
    const std::int64_t periods = std::min<std::int64_t>(std::max<std::int64_t>(0, (now - grownAt) / kMushroomPeriod), kMostGrown);
    room = static_cast<std::size_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(periods, kMostGrown - static_cast<std::int64_t>(standing.size()))));
  }
  const std::size_t grown = std::min(fresh.size(), room);
  // The growth's time is the client's (its "s", taken when the yard loaded), held between now
  // and a period on from the last growth for each mushroom grown (a first crop: a little
  // before now), so no period grows twice.
  if (grown > 0) {
    const double told = sent.is_object() && sent.contains("s") ? qf::value::toNumber(sent["s"]) : static_cast<double>(now);
    const std::int64_t earliest =
        !kept && known.empty() ? now - kFirstCropLead : grownAt + static_cast<std::int64_t>(grown) * kMushroomPeriod;
    grownAt = std::isnan(told) ? now : std::clamp<std::int64_t>(qf::value::toInt64(told), std::min(earliest, now), now);
  }
  for (std::size_t i = 0; i < grown; ++i) standing.push_back(fresh[i]);

  if (isMushroomCode(code)) claims.push_back(code == "MUSHROOM1" ? 3 : 8);
  MushroomSettlement out;
  for (const Spot& s : gone) {
    if (claims.empty()) break;
    if (!golden(s)) continue;
    out.radud += claims.front();
    claims.erase(claims.begin());
  }
  // A claim waits only for a golden mushroom still standing.
  const auto goldenLeft = static_cast<std::size_t>(std::count_if(standing.begin(), standing.end(), golden));
  if (claims.size() > goldenLeft) claims.resize(goldenLeft);

  Json spots = Json::array();
  for (const Spot& s : standing) spots.push_back(Json::array({s.first, s.second}));
  out.ledger = Json{{"spots", spots}, {"at", grownAt}, {"claims", claims}};
  return out;
}

}  // namespace qf::dev
