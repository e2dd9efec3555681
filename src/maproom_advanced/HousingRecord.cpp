/*
 * Replays hatchery production on two copies of one record: the JSON object and the working form
 * that apply builds from it. The methods that change state write both and address hatcheries and
 * queue entries by position, so they must be given the same object that apply put in order.
 * catchUp drives the replay, alternating a full step with a skip over the seconds that quietSteps
 * finds uneventful. Hatchery stages are 0 for idle, 1 for counting down and 2 for finished but
 * waiting for room.
 */
#include "maproom_advanced/HousingRecord.hpp"

#include <algorithm>
#include <cmath>

#include "monsters/CREATURES.hpp"

namespace qf {

using Json = value::Json;

namespace {

double creatureStat(const std::string& id, std::string_view stat) { return CREATURES::GetProperty(id, stat); }

std::int64_t whole(const Json& v) { return value::toInt64(v); }

bool isList(const Json& j, const char* key) { return j.contains(key) && j[key].is_array(); }

// Queue entries of [id, count]; shorter entries go from the received list as well.
std::vector<HousingRecord::Stack> readQueue(Json& list) {
  std::vector<HousingRecord::Stack> out;
  if (!list.is_array()) return out;
  // The list is rebuilt without the entries passed over, so that its positions match the returned
  // vector; takeFirst relies on this when it changes the front of both.
  Json kept = Json::array();
  for (Json& e : list) {
    if (!e.is_array() || e.size() < 2) continue;
    e[1] = whole(e[1]);
    out.push_back({e[0].is_string() ? e[0].get<std::string>() : value::toText(e[0]), SecNum(e[1].get<double>())});
    kept.push_back(e);
  }
  list = std::move(kept);
  return out;
}

Json writeQueue(const std::vector<HousingRecord::Stack>& q) {
  Json out = Json::array();
  for (const HousingRecord::Stack& s : q) out.push_back(Json::array({s.id, s.count.Get()}));
  return out;
}

// Takes one from the first entry, dropping it once none is left; gives its monster.
std::string takeFirst(std::vector<HousingRecord::Stack>& q, Json& list) {
  // The queue must not be empty. The id is copied out because the entry may be erased below.
  std::string id = q.front().id;
  q.front().count.Add(-1);
  if (q.front().count.Get() <= 0) {
    q.erase(q.begin());
    list.erase(0);
  } else {
    list[0][1] = q.front().count.Get();
  }
  return id;
}

}  // namespace

CreatureStatCache::CreatureStatCache(Lookup lookup) : lookup_(lookup ? lookup : creatureStat) {}

// The reference holds only until the next lookup of a new kind, since push_back may move the
// entries; time() and storage() copy their number out at once.
const CreatureStatCache::Entry& CreatureStatCache::entry(const std::string& id) {
  for (const Entry& e : entries_)
    if (e.id == id) return e;
  // An unknown kind (or a champion) takes no time and no room.
  auto stat = [&](std::string_view name) {
    const double v = lookup_(id, name);
    return std::isfinite(v) ? value::toInt64(v) : 0;
  };
  entries_.push_back({id, stat("cTime"), stat("cStorage")});
  return entries_.back();
}

bool HousingRecord::valid(const Json& m) {
  // Only the presence of the keys is checked; apply replaces wrongly typed "housed", "h" and "hcc"
  // values with empty ones.
  return m.is_object() && m.contains("hcc") && m.contains("h") && m.contains("overdrivepower") && m.contains("housed");
}

Json HousingRecord::empty(std::int64_t now) {
  return Json{{"saved", now - 5},        {"housed", Json::object()}, {"space", 0},
              {"hcount", 0},             {"h", Json::array()},       {"hstage", Json::array()},
              {"hid", Json::array()},    {"hcc", Json::array()},     {"overdrivepower", 1},
              {"overdrivetime", 0}};
}

HousingRecord HousingRecord::apply(Json& m) {
  HousingRecord w;
  for (const char* key : {"overdrivetime", "saved", "space"})
    if (!m.contains(key)) m[key] = 0;
  m["overdrivepower"] = whole(m["overdrivepower"]);
  m["overdrivetime"] = whole(m["overdrivetime"]);
  w.saved = whole(m["saved"]);
  w.space.Set(value::toNumber(m["space"]));
  w.overdrivepower.Set(m["overdrivepower"].get<double>());
  w.overdrivetime.Set(m["overdrivetime"].get<double>());
  w.hasHcount = m.contains("hcount");
  w.hcount = w.hasHcount ? std::max<std::int64_t>(0, whole(m["hcount"])) : 0;
  if (m.contains("finishtime") && !m["finishtime"].is_null()) w.finishtime = value::toNumber(m["finishtime"]);

  Json& housed = m["housed"];
  if (!housed.is_object()) housed = Json::object();
  Json kept = Json::object();
  for (auto& [id, count] : housed.items()) {
    const double n = value::toNumber(count);
    // Written as a negation so that NaN is dropped too. A fraction such as 0.5 passes and is cut
    // to 0, and the next step that reaches its cleanup loop removes it.
    if (!(n > 0)) continue;
    kept[id] = value::toInt64(n);
    w.housed[id].Set(static_cast<double>(value::toInt64(n)));
  }
  housed = std::move(kept);

  w.hcc = readQueue(m["hcc"]);
  Json& h = m["h"];
  if (!h.is_array()) h = Json::array();
  for (Json& e : h) {
    // An empty or malformed entry still takes a slot, so that h[i] and m["h"][i] stay the same
    // hatchery.
    Hatchery hatchery;
    if (e.is_array() && !e.empty()) {
      hatchery.present = true;
      hatchery.id = e[0].is_string() ? e[0].get<std::string>() : "";
      hatchery.left.Set(e.size() > 1 ? value::toNumber(e[1]) : 0);
      if (e.size() > 2 && e[2].is_array()) {
        hatchery.hasQueue = true;
        hatchery.queue = readQueue(e[2]);
      }
    }
    w.h.push_back(std::move(hatchery));
  }
  if (isList(m, "hstage"))
    for (const Json& s : m["hstage"]) w.hstage.emplace_back(value::toNumber(s));
  return w;
}

void HousingRecord::setStage(Json& m, std::size_t i, std::int64_t s) {
  // Both lists are padded with zeros up to i, because a received record may hold fewer stages than
  // hatcheries.
  if (hstage.size() <= i) hstage.resize(i + 1);
  hstage[i].Set(static_cast<double>(s));
  Json& list = m["hstage"];
  if (!list.is_array()) list = Json::array();
  while (list.size() <= i) list.push_back(0);
  list[i] = s;
}

void HousingRecord::setSaved(Json& m, std::int64_t t) {
  saved = t;
  m["saved"] = t;
}

std::int64_t HousingRecord::usedSpace(CreatureStatCache& stats) const {
  std::int64_t used = 0;
  for (const auto& [id, count] : housed.entries())
    if (count.Get() > 0) used += count.Get() * stats.storage(id);
  return used;
}

void HousingRecord::start(Json& m, std::size_t i, std::string id, std::int64_t time, bool ownQueue) {
  if (h.size() <= i) h.resize(i + 1);
  Hatchery& hatchery = h[i];
  hatchery.present = true;
  hatchery.id = std::move(id);
  hatchery.left.Set(static_cast<double>(time));
  // A monster from the shared queue starts with a plain [id, time] entry, so a leftover own queue
  // is dropped here and from the JSON below. With ownQueue the third element stays, even once it
  // is empty.
  if (!ownQueue) {
    hatchery.hasQueue = false;
    hatchery.queue.clear();
  }
  Json& list = m["h"];
  while (list.size() <= i) list.push_back(Json::array());
  // The entry is rewritten in place, so a hatchery that turns over allocates nothing.
  Json& e = list[i];
  if (!e.is_array()) e = Json::array();
  if (!ownQueue)
    while (e.size() > 2) e.erase(e.size() - 1);
  // get_ref below needs an element that already is a string, so a missing or differently typed id
  // is replaced here first.
  if (e.empty() || !e[0].is_string()) {
    if (e.empty()) e.push_back(hatchery.id);
    e[0] = hatchery.id;
  } else {
    e[0].get_ref<std::string&>() = hatchery.id;
  }
  if (e.size() < 2) e.push_back(time);
  e[1] = time;
  setStage(m, i, 1);
}

void HousingRecord::startFromOwnQueue(Json& m, std::size_t i, CreatureStatCache& stats) {
  std::string id = takeFirst(h[i].queue, m["h"][i][2]);
  // Looked up before the call, because the id is moved in the same argument list, whose evaluation
  // order is not fixed.
  const std::int64_t time = stats.time(id);
  start(m, i, std::move(id), time, true);
}

void HousingRecord::emptyHatchery(Json& m, std::size_t i) {
  // The slot stays in both lists as an empty entry; with present false, a later step can fill it
  // from the shared queue.
  h[i].present = false;
  h[i].id.clear();
  h[i].left.Set(0);
  h[i].hasQueue = false;
  h[i].queue.clear();
  Json& e = m["h"][i];
  if (e.is_array()) {
    e.clear();
  } else {
    e = Json::array();
  }
  setStage(m, i, 0);
}

void HousingRecord::house(Json& m, const std::string& id) {
  const std::int64_t n = housed.get(id) + 1;
  housed[id].Set(static_cast<double>(n));
  m["housed"][id] = n;
}

bool HousingRecord::step(Json& m, std::int64_t t, std::int64_t now, CreatureStatCache& stats) {
  setSaved(m, t);
  // A recorded count of 0 settles at once with the save time at t. A record without "hcount" goes
  // on instead, loops over no hatchery and settles with the save time at now.
  if (hasHcount && hcount == 0) return true;
  if (overdrivetime.Get() > 0) {
    overdrivetime.Add(-1);
    m["overdrivetime"] = overdrivetime.Get();
  }
  // Entries without a positive count go.
  for (std::size_t k = housed.entries().size(); k-- > 0;) {
    const auto& [id, count] = housed.entries()[k];
    if (count.Get() > 0) continue;
    m["housed"].erase(id);
    housed.erase(std::string(id));
  }
  std::int64_t used = usedSpace(stats);
  // The clock was lowered above, so its last second runs at normal speed: with overdrivetime 3 and
  // overdrivepower 4, three steps take off 4, 4 and 1.
  const std::int64_t countdown = overdrivetime.Get() > 0 && overdrivepower.Get() > 0 ? overdrivepower.Get() : 1;
  bool progress = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(hcount); ++i) {
    const bool present = i < h.size() && h[i].present;
    if (present) {
      Hatchery& hatchery = h[i];
      const std::int64_t s = stage(i);
      if (s == 1) {
        hatchery.left.Add(static_cast<double>(-countdown));
        m["h"][i][1] = hatchery.left.Get();
        progress = true;
      }
      const bool done = hatchery.left.Get() <= 0 && (s == 1 || s == 2);
      if (hatchery.id.empty()) {
        if (!hatchery.queue.empty()) {
          startFromOwnQueue(m, i, stats);
          progress = true;
        } else {
          emptyHatchery(m, i);
        }
      } else if (done && stats.storage(hatchery.id) <= space.Get() - used) {
        used += stats.storage(hatchery.id);
        house(m, hatchery.id);
        progress = true;
        if (!hatchery.queue.empty()) {
          startFromOwnQueue(m, i, stats);
        } else {
          emptyHatchery(m, i);
        }
      } else if (done) {
        // Waiting is not progress: if every hatchery waits, the step settles.
        setStage(m, i, 2);
      }
    } else if (!hcc.empty()) {
      std::string id = takeFirst(hcc, m["hcc"]);
      const std::int64_t time = stats.time(id);
      start(m, i, std::move(id), time, false);
      progress = true;
    }
  }
  if (!progress) {
    setSaved(m, now);
    return true;
  }
  return false;
}

std::int64_t HousingRecord::countdownOver(std::int64_t n) const {
  const std::int64_t od = overdrivetime.Get(), power = overdrivepower.Get();
  // Step k of the run is sped up while the clock, lowered first, is still above 0.
  const std::int64_t sped = power > 0 && od > 1 ? std::min(n, od - 1) : 0;
  // For overdrivetime 3, power 4 and n = 3, two steps are sped up, giving 2 * 4 + 1 = 9, the same
  // as three single steps.
  return sped * power + (n - sped);
}

std::int64_t HousingRecord::quietSteps(CreatureStatCache& stats) const {
  const std::int64_t used = usedSpace(stats);
  const std::int64_t od = overdrivetime.Get(), power = overdrivepower.Get();
  const std::int64_t sped = power > 0 && od > 1 ? od - 1 : 0;
  std::int64_t quiet = -1;  // none producing yet
  for (std::size_t i = 0; i < static_cast<std::size_t>(hcount); ++i) {
    if (i >= h.size() || !h[i].present) {
      if (!hcc.empty()) return 0;
      continue;
    }
    const Hatchery& hatchery = h[i];
    if (hatchery.id.empty()) return 0;
    const std::int64_t s = stage(i), left = hatchery.left.Get();
    if (s == 1) {
      // The first step at which its countdown reaches 0.
      std::int64_t due = 1;
      // Take power 4 and 3 sped steps. With left 10 the sped steps suffice, and rounding up gives
      // due 3; with left 20 they cover 12 and 8 normal steps follow, so due is 11. Since left is
      // above 0 here, the division is reached only with a positive power.
      if (left > 0) due = sped * power >= left ? (left + power - 1) / power : sped + (left - sped * power);
      quiet = quiet < 0 ? due - 1 : std::min(quiet, due - 1);
    } else if (s == 2 && left <= 0 && stats.storage(hatchery.id) <= space.Get() - used) {
      return 0;
    }
  }
  // Without a producing hatchery there is nothing to jump over, so 0 lets the next full step find
  // out whether the record has settled.
  return quiet < 0 ? 0 : quiet;
}

void HousingRecord::skip(Json& m, std::int64_t t, std::int64_t n) {
  // Computed before the overdrive clock is lowered below, since it depends on the clock's value at
  // the start of the run. n must not exceed quietSteps, or a countdown would pass its finish
  // unnoticed.
  const std::int64_t lost = countdownOver(n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(hcount) && i < h.size(); ++i) {
    if (!h[i].present || stage(i) != 1) continue;
    h[i].left.Add(static_cast<double>(-lost));
    m["h"][i][1] = h[i].left.Get();
  }
  if (overdrivetime.Get() > 0) {
    overdrivetime.Set(static_cast<double>(std::max<std::int64_t>(0, overdrivetime.Get() - n)));
    m["overdrivetime"] = overdrivetime.Get();
  }
  // Stands for steps at t to t + n - 1, so the last of them gives the save time: t = 100 and n = 5
  // end at 104.
  setSaved(m, t + n - 1);
}

std::int64_t HousingRecord::catchUp(Json& m, std::int64_t from, std::int64_t now, CreatureStatCache& stats) {
  std::int64_t steps = 0;
  for (std::int64_t t = from; t < now;) {
    ++steps;
    if (step(m, t++, now, stats)) break;
    // t already points at the next second. Take one hatchery with 50 left, empty queues, enough
    // room, no overdrive, from 0 and now 100: the step at 0 leaves 49, 48 seconds are skipped, the
    // step at 49 houses the monster and the step at 50 settles. The result is 51.
    const std::int64_t n = std::min(quietSteps(stats), now - t);
    if (n > 0) {
      skip(m, t, n);
      t += n;
      steps += n;
    }
  }
  return steps;
}

Json HousingRecord::toJson() const {
  Json out = Json::object();
  out["saved"] = saved;
  Json hs = Json::object();
  for (const auto& [id, count] : housed.entries()) hs[id] = count.Get();
  out["housed"] = hs;
  out["space"] = space.Get();
  // Written only if it was received, so that the comparison does not show a key the record never
  // had.
  if (hasHcount) out["hcount"] = hcount;
  Json list = Json::array();
  for (const Hatchery& e : h) {
    if (!e.present) {
      list.push_back(Json::array());
      continue;
    }
    Json entry = Json::array({e.id, e.left.Get()});
    if (e.hasQueue) entry.push_back(writeQueue(e.queue));
    list.push_back(entry);
  }
  out["h"] = list;
  Json stages = Json::array();
  for (const SecNum& s : hstage) stages.push_back(s.Get());
  out["hstage"] = stages;
  out["hcc"] = writeQueue(hcc);
  out["overdrivepower"] = overdrivepower.Get();
  out["overdrivetime"] = overdrivetime.Get();
  return out;
}

}  // namespace qf
