/*
 * Builds the two quest tables from JSON compiled into the program. questData decodes a file once
 * and keeps it; buildMainQuests and buildAshdeepQuests turn its rows into QuestRecord values
 * through one helper per kind of row. Records mostly hold language keys, looked up when shown, but
 * placeholder values that are themselves language texts are resolved during the build, so the
 * language must be loaded by then. The Ashdeep table is kept per GameContext, while
 * buildMainQuests returns a new table at each call.
 */
#include "progression/QuestTables.hpp"

#include <cctype>
#include <map>
#include <stdexcept>

#include "buildings/CREATURELOCKER.hpp"
#include "progression/ASHDEEP_QUESTS.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"

namespace qf {

using Json = value::Json;

std::string QuestRecord::nameText() const { return KEYS::Get(name, keyvars); }

namespace quests {

namespace {

std::string lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for a negative char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A missing member and one that is not a string both read as empty, so optional texts need no
// check by the caller.
std::string text(const Json& o, const char* k) {
  return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : std::string();
}

int whole(const Json& o, const char* k) { return o.contains(k) ? value::toInt32(value::toNumber(o[k])) : 0; }

std::vector<QuestRule> rulesOf(const Json& rules) {
  std::vector<QuestRule> out;
  // Each member is one rule: {"UNLOCK": "C5"} asks for creature C5 to be unlocked,
  // {"mushroomspicked": 10} for that counter to reach 10.
  for (const auto& [name, v] : rules.items()) {
    QuestRule r;
    r.counter = name;
    if (name == "UNLOCK")
      r.unlock = v.get<std::string>();
    else
      r.minimum = value::toInt64(value::toNumber(v));
    out.push_back(std::move(r));
  }
  return out;
}

// What both tables' rows share: id, order, group, rules, reward, prereq, flags, monsters, pictures.
QuestRecord common(const Json& row) {
  QuestRecord q;
  q.id = text(row, "id");
  q.order = whole(row, "order");
  q.group = whole(row, "group");
  q.block = row.value("block", false);
  q.list = !q.block;
  q.priority = whole(row, "priority");
  // reward and rules are required and reward needs five entries, since at throws on a missing one.
  // The members read through text and whole may be left out.
  const Json& reward = row.at("reward");
  for (std::size_t i = 0; i < q.reward.size(); ++i) q.reward[i] = value::toInt64(value::toNumber(reward.at(i)));
  q.rules = rulesOf(row.at("rules"));
  q.prereq = text(row, "prereq");
  if (row.contains("monsters")) {
    q.monster_reward = whole(row["monsters"], "count");
    q.reward_creatureid = text(row["monsters"], "creature");
  }
  q.questimage = text(row, "questimage");
  q.questicon = text(row, "questicon");
  q.streamImage = text(row, "streamImage");
  return q;
}

// A fixed quest of the main table: its texts' keys from its id (or its own stem); the feed
// keys go with the feed picture.
QuestRecord mainRow(const Json& row) {
  QuestRecord q = common(row);
  // The id "FAN" gives "q_fan_name" and so on. A stem given by the row is used as it is, with no
  // "q_" added.
  const std::string stem = row.contains("stem") ? text(row, "stem") : "q_" + lower(q.id);
  q.name = stem + "_name";
  q.description = stem + "_description";
  q.hint = stem + "_hint";
  if (!q.streamImage.empty()) {
    q.streamTitle = stem + "_streamtitle";
    q.streamDescription = stem + "_streamdescription";
  }
  return q;
}

// "UC" + n: unlock monster "C" + n, and get some of them.
QuestRecord unlockQuest(const Json& row) {
  // These rows skip common, so the five resource amounts stay 0 and the feed texts empty. With n 5
  // and count 20 the quest is "UC5", is met when C5 is unlocked, and gives 20 of C5.
  const std::string n = std::to_string(whole(row, "n"));
  const std::string creature = "C" + n;
  QuestRecord q;
  q.id = "UC" + n;
  q.order = whole(row, "order");
  q.group = 1;
  q.prereq = text(row, "prereq");
  q.name = "q_unlock_name";
  q.description = "q_unlock_description";
  q.hint = "q_unlock_hint";
  const CreatureRow* kind = CREATURELOCKER::_creatures().find(creature);
  // The creature's name is looked up now, so the record holds the finished text and not its key.
  // An unknown creature falls back to its id.
  q.keyvars = Json{{"v1", KEYS::Get(kind ? kind->name : creature)}};
  q.questimage = "monster" + n + ".v2.png";
  q.questicon = "icon_C" + n + ".png";
  q.rules = {QuestRule{"UNLOCK", 0, creature}};
  q.monster_reward = whole(row, "count");
  q.reward_creatureid = creature;
  q.creatureid = creature;
  return q;
}

// A siege weapon reaching a level: level 1 unlocks it, 5 and 10 are upgrades.
QuestRecord weaponQuest(const Json& row) {
  const std::string w = text(row, "weapon");
  const int level = whole(row, "level");
  QuestRecord q;
  q.id = text(row, "id");
  q.order = whole(row, "order");
  q.group = 2;
  q.prereq = text(row, "prereq");
  const std::string kind = level == 1 ? "unlock" : "upgrade";
  q.name = "q_" + kind + "weapon_name";
  q.description = "q_" + kind + "weapon_desc";
  q.hint = "q_" + kind + "weapon_hint";
  // Level 5 adds "_5" to the title key and level 1 adds nothing. The body key below has no level,
  // so all upgrades of a weapon share it.
  q.streamTitle = "q_" + kind + w + "_streamtitle" + (level == 1 ? "" : "_" + std::to_string(level));
  q.streamDescription = "q_" + kind + w + "_streambody";
  q.questimage = "siegeweapon_" + w + ".jpg";
  q.questicon = "icon_siegeweapon_" + w + ".v2.png";
  q.streamImage = "siegebuild_" + w + ".png";
  q.keyvars = Json{{"v1", KEYS::Get("#w_" + w + "#")}};  // the weapon's display name
  if (level != 1) q.keyvars["v2"] = level;
  // The counter has to be at least the level, so a weapon at level 5 meets the rules of both its
  // level 1 and its level 5 quest.
  q.rules = {QuestRule{"siege_" + w + "_level", level, ""}};
  q.siegeweapon_reward = w;
  q.siegeweapon_rewardcount = 1;
  return q;
}

// A realm quest's placeholder: a literal, or {"key": K} for the language text of K.
Json keyvar(const Json& v) { return v.is_object() ? Json(KEYS::Get(text(v, "key"))) : v; }

}  // namespace

const Json& questData(std::string_view file) {
  struct Cache {
    std::map<std::string, Json, std::less<>> files;
  };
  // Shared by all game contexts. References handed out stay valid when another file is added,
  // because std::map does not move its elements.
  static Cache cache;
  if (auto it = cache.files.find(file); it != cache.files.end()) return it->second;
  for (const EmbeddedText& f : embeddedQuestFiles())
    if (f.name == file) return cache.files.emplace(std::string(file), json::decode(std::string(f.text))).first->second;
  // An unknown name is a programming error and throws; it is not treated as an empty table.
  throw std::logic_error("quest data not compiled in: " + std::string(file));
}

QuestTable buildMainQuests(bool onPortal) {
  const Json& data = questData("main_quests.json");
  // The order of these loops is the order of the table, and the quest window follows it for its
  // rows and for the first completed quest. Nothing here sorts by the order field.
  QuestTable table;
  for (const Json& row : data.at("quests")) table.push_back(mainRow(row));
  if (!onPortal)
    for (const Json& row : data.at("pageQuests")) table.push_back(mainRow(row));
  for (const Json& row : data.at("unlocks")) table.push_back(unlockQuest(row));
  for (const Json& row : data.at("weapons")) table.push_back(weaponQuest(row));
  return table;
}

QuestTable buildAshdeepQuests() {
  const Json& data = questData("ashdeep_quests.json");
  const Json& texts = data.at("texts");
  QuestTable table;
  for (const Json& row : data.at("quests")) {
    QuestRecord q = common(row);
    // A row names an entry of the shared texts, whose three items are the keys for name,
    // description and hint, in that order.
    const Json& keys = texts.at(text(row, "texts"));
    q.name = keys.at(0).get<std::string>();
    q.description = keys.at(1).get<std::string>();
    q.hint = keys.at(2).get<std::string>();
    // A row without its own feed keys takes the pair the whole file shares.
    const Json& stream = row.contains("stream") ? row["stream"] : data.at("stream");
    q.streamTitle = stream.at(0).get<std::string>();
    q.streamDescription = stream.at(1).get<std::string>();
    if (row.contains("keyvars")) {
      q.keyvars = Json::object();
      // A plain value such as 10 is kept as it is, while {"key": K} is replaced by the language
      // text of K. Without keyvars the field stays null.
      for (const auto& [k, v] : row["keyvars"].items()) q.keyvars[k] = keyvar(v);
    }
    table.push_back(std::move(q));
  }
  return table;
}

}  // namespace quests

const QuestTable& ASHDEEP_QUESTS::_ashdeepQuests() {
  struct State {
    bool built = false;
    QuestTable table;
  };
  State& s = GameContext::current().service<State>();
  // The flag is set only after the build, so if that throws, the next call tries again.
  if (!s.built) {
    s.table = quests::buildAshdeepQuests();
    s.built = true;
  }
  return s.table;
}

}  // namespace qf
