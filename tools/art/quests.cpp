/*
 * Turns the quest data of two JSON files into a list of pictures and later paints them as
 * medallions. The two halves meet in the Picture's fields: questPictures has markOf store a mark
 * name, a building type and a level, then appends the group to the layer after a colon, and
 * drawQuestPicture splits that text again to choose tint and mark. A mark name therefore has to be
 * spelt the same in markOf and in the drawing chain. The monster-unlock cards carry another role
 * and a layer without a group.
 */
#include "quests.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace qf::art {

// Named, not anonymous: the unity build puts the art files into one unit.
namespace questart {

using Json = nlohmann::json;

constexpr double kQuestSide = 170;  // the collected window keeps 190 for its picture
constexpr double kIconSide = 28;    // the mission list's rows are 32 high

// Parsing throws when the file is missing, empty or malformed, so a bad assets directory stops the
// listing instead of yielding a short one.
Json readQuests(const std::string& assetsDir, const char* file) {
  std::ifstream in(std::filesystem::path(assetsDir) / "quests" / file);
  return Json::parse(in);
}

// What the quest's first rule asks, as the mark's name; its minimum as the level.
void markOf(const Json& rules, Picture& pic) {
  // Without rules the layer stays as it was, and a mark that the drawing doesn't know ends as the
  // star.
  if (!rules.is_object() || rules.empty()) return;
  // This JSON type keeps object keys sorted, so with several rules the first is the smallest key,
  // not the one written first: "UNLOCK" comes before "blvl" because capitals sort lower.
  const auto first = rules.begin();
  const std::string counter = first.key();
  pic.level = first->is_number() ? first->get<int>() : 1;
  // Matches a b, a number and lvl: "b12lvl" has six characters, so substr(1, 2) gives "12" and
  // type 12. The length test keeps "blvl" out, which would leave no digits for stoi.
  if (counter.size() > 4 && counter[0] == 'b' && counter.ends_with("lvl") && counter != "brlvl") {
    const std::string digits = counter.substr(1, counter.size() - 4);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      pic.type = std::stoi(digits);
      pic.layer = pic.type <= 4 ? "harvester" : "building";
      return;
    }
  }
  // The first match wins, so the exact names and prefixes are tried before the loose search for
  // "champ" anywhere in the counter. A counter that matches nothing leaves the layer untouched.
  if (counter == "blvl" || counter == "brlvl") pic.layer = "levelup";
  else if (counter == "UNLOCK") pic.layer = "unlock";
  else if (counter.ends_with("mushroomspicked")) pic.layer = counter[0] == 'g' ? "goldmushroom" : "mushroom";
  else if (counter.rfind("monstersblended", 0) == 0) pic.layer = "juice";
  else if (counter == "singleclickbank") pic.layer = "bank";
  else if (counter.rfind("destroy_tribe", 0) == 0 || counter == "kills") pic.layer = "battle";
  else if (counter.find("champ") != std::string::npos) pic.layer = "champion";
  else if (counter == "gift_accept" || counter == "bonus_fan") pic.layer = "heart";
  else if (counter == "bonus_invites") pic.layer = "friends";
  else if (counter.rfind("siege_", 0) == 0) pic.layer = "siege";
}

// The realm's quests share one colour whatever their group; elsewhere a group outside 0 to 4 takes
// the nearest end of the table.
Colour groupColour(int group, bool ashdeep) {
  if (ashdeep) return {0.75, 0.35, 0.2};
  static const Colour kGroups[] = {{0.7, 0.55, 0.35}, {0.4, 0.7, 0.4}, {0.8, 0.35, 0.3}, {0.9, 0.8, 0.4}, {0.55, 0.4, 0.75}};
  return kGroups[std::clamp(group, 0, 4)];
}

// The row is centred by shifting each dot by half the row's length: three dots sit at -0.09, 0 and
// 0.09 of the side, two at -0.045 and 0.045. Dividing by 2.0 keeps that half step. Levels above 5
// show five dots, and zero or less shows one.
void pips(const Painter& p, double s, int level) {
  const int n = std::clamp(level, 1, 5);
  for (int i = 0; i < n; ++i) p.disc(s / 2 + (i - (n - 1) / 2.0) * s * 0.09, s * 0.84, s * 0.03, {1, 0.85, 0.2});
}

// Two overlapping discs make the lobes and a triangle the point; its top edge lies below the
// discs' centres so that no gap shows between them.
void heart(const Painter& p, double s, const Colour& c) {
  p.disc(s * 0.42, s * 0.44, s * 0.1, c);
  p.disc(s * 0.58, s * 0.44, s * 0.1, c);
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.33, s * 0.48);
  cairo_line_to(cr, s * 0.5, s * 0.68);
  cairo_line_to(cr, s * 0.67, s * 0.48);
  cairo_close_path(cr);
  p.colour(c);
  cairo_fill(cr);
}

}  // namespace questart

using namespace questart;

std::vector<Picture> questPictures(const std::string& assetsDir) {
  std::vector<Picture> out;
  // A quest's picture and its mission-list icon share the rule: the medallion of its group
  // with the mark of its first rule.
  const auto add = [&out](const std::string& key, double side, const Json& rules, int group, bool ashdeep) {
    Picture pic = sizedPicture(key, side, side, Role::QuestPicture);
    pic.ashdeep = ashdeep;
    pic.state = State::Normal;
    markOf(rules, pic);
    // The group goes last, as in "levelup:2", because the drawing looks for the last colon.
    pic.layer += ":" + std::to_string(group);
    out.push_back(std::move(pic));
  };
  const auto both = [&add](const std::string& image, const std::string& icon, const Json& rules, int group,
                           bool ashdeep) {
    add("popups/" + image, kQuestSide, rules, group, ashdeep);
    // A quest without an icon gets no mission-list picture.
    if (!icon.empty()) add("missionicon/" + icon, kIconSide, rules, group, ashdeep);
  };
  const Json main = readQuests(assetsDir, "main_quests.json");
  for (const char* part : {"quests", "pageQuests"})
    for (const Json& q : main.at(part))
      both(q.at("questimage"), q.value("questicon", ""), q.at("rules"), q.value("group", 0), false);
  // The monster-unlock quests show the kind's own card, in the list as in the window.
  for (const Json& u : main.at("unlocks")) {
    const std::string n = std::to_string(u.at("n").get<int>());
    // The pairs hold finished strings and live until the loop ends, so binding them by reference
    // is sound.
    for (const auto& [key, side] : {std::pair{"popups/monster" + n + ".v2.png", kQuestSide},
                                    std::pair{"missionicon/icon_C" + n + ".png", kIconSide}}) {
      Picture card = sizedPicture(key, side, side, Role::CreaturePortrait);
      card.layer = "C" + n;
      out.push_back(std::move(card));
    }
  }
  for (const Json& w : main.at("weapons")) {
    const std::string weapon = w.at("weapon");
    // Weapon entries hold no rules of their own, so one is built in the quests' form; its "siege_"
    // prefix leads markOf to the siege mark with the weapon's level.
    const Json rules{{"siege_" + weapon + "_level", w.at("level")}};
    both("siegeweapon_" + weapon + ".jpg", "icon_siegeweapon_" + weapon + ".v2.png", rules, 2, false);
  }
  const Json realm = readQuests(assetsDir, "ashdeep_quests.json");
  // The group is 0 just to fill the argument, as the realm flag already decides the colour.
  for (const Json& q : realm.at("quests")) both(q.at("questimage"), q.value("questicon", ""), q.at("rules"), 0, true);
  return out;
}

void drawQuestPicture(const Painter& p, const Picture& pic) {
  // Positions and sizes below are fractions of this side, so the same code serves the 170 window
  // picture and the 28 icon.
  const double s = std::min(pic.geometry.width, pic.geometry.height);
  const std::size_t colon = pic.layer.rfind(':');
  const std::string mark = pic.layer.substr(0, colon);
  // "harvester:3" gives the mark "harvester" and group 3. With no colon the whole layer is the
  // mark and the group is 0.
  const int group = colon == std::string::npos ? 0 : std::atoi(pic.layer.c_str() + colon + 1);
  const Colour tint = groupColour(group, pic.ashdeep);
  // The medallion: a soft glow, its rim and its face.
  p.glow(s / 2, s / 2, s * 0.48, tint, 0.5);
  p.disc(s / 2, s / 2, s * 0.4, tint.scaled(0.7));
  p.disc(s / 2, s / 2, s * 0.36, tint.mixed({1, 1, 1}, 0.5));
  const Colour ink = tint.scaled(0.45);
  if (mark == "harvester") {
    p.emblem(pic.type, pic.ashdeep, s / 2, s * 0.5, s * 0.24);
    pips(p, s, pic.level);
  } else if (mark == "building") {
    // Each building type its own walls and roof.
    const double hue = std::fmod(pic.type * 0.37, 1.0);
    // Steps of 0.37 set neighbouring types well apart: type 14 gives 5.18, so hue 0.18 and walls
    // of about 0.57, 0.70, 0.56.
    const Colour walls{0.5 + 0.4 * hue, 0.75 - 0.3 * hue, 0.45 + 0.2 * std::fmod(hue * 3, 1.0)};
    p.prism(s / 2, s * 0.62, s * 0.2, s * 0.16, walls);
    p.roof(s / 2, s * 0.62, s * 0.22, s * 0.16, s * 0.14, walls.scaled(0.5));
    pips(p, s, pic.level);
  } else if (mark == "levelup") {
    p.line(s / 2, s * 0.7, s / 2, s * 0.34, s * 0.09, ink);
    p.line(s / 2, s * 0.3, s * 0.36, s * 0.46, s * 0.07, ink);
    p.line(s / 2, s * 0.3, s * 0.64, s * 0.46, s * 0.07, ink);
    pips(p, s, pic.level);
  } else if (mark == "mushroom" || mark == "goldmushroom") {
    p.cylinder(s / 2, s * 0.66, s * 0.06, s * 0.16, {0.95, 0.92, 0.85});
    p.dome(s / 2, s * 0.5, s * 0.2, s * 0.14, mark == "mushroom" ? Colour{0.8, 0.2, 0.15} : Colour{1, 0.8, 0.2});
  } else if (mark == "juice") {
    p.cylinder(s / 2, s * 0.68, s * 0.14, s * 0.3, {0.35, 0.75, 0.3});
    p.line(s * 0.56, s * 0.26, s * 0.6, s * 0.5, s * 0.03, {0.9, 0.3, 0.5});
  } else if (mark == "bank") {
    // Stacked from the bottom up, from 0.7 to 0.49 of the side, so each coin overlaps the one
    // below it.
    for (int i = 0; i < 4; ++i) p.cylinder(s / 2, s * (0.7 - i * 0.07), s * 0.16, s * 0.05, {0.95, 0.78, 0.25});
  } else if (mark == "battle") {
    p.line(s * 0.32, s * 0.32, s * 0.68, s * 0.68, s * 0.05, {0.75, 0.75, 0.8});
    p.line(s * 0.68, s * 0.32, s * 0.32, s * 0.68, s * 0.05, {0.75, 0.75, 0.8});
    p.disc(s * 0.33, s * 0.67, s * 0.05, ink);
    p.disc(s * 0.67, s * 0.67, s * 0.05, ink);
  } else if (mark == "champion") {
    for (int i = 0; i < 3; ++i) p.line(s * (0.36 + i * 0.14), s * 0.62, s * (0.36 + i * 0.14), s * 0.38, s * 0.05, {1, 0.8, 0.2});
    // Drawn after the three spikes so that the band covers their feet.
    p.line(s * 0.32, s * 0.64, s * 0.68, s * 0.64, s * 0.07, {1, 0.75, 0.15});
  } else if (mark == "heart") {
    heart(p, s, {0.85, 0.2, 0.3});
  } else if (mark == "friends") {
    for (int i = 0; i < 3; ++i) {
      p.disc(s * (0.36 + i * 0.14), s * 0.44, s * 0.06, ink);
      p.disc(s * (0.36 + i * 0.14), s * 0.6, s * 0.09, ink.mixed({1, 1, 1}, 0.2));
    }
  } else if (mark == "siege") {
    p.disc(s / 2, s * 0.56, s * 0.17, {0.25, 0.25, 0.3});
    p.line(s * 0.58, s * 0.42, s * 0.68, s * 0.3, s * 0.03, {0.6, 0.45, 0.25});
    p.glow(s * 0.69, s * 0.29, s * 0.06, {1, 0.7, 0.2}, 0.9);
    // Siege levels are shown in steps: up to 4 gives one dot, 5 to 9 two, and 10 or more three.
    pips(p, s, pic.level >= 10 ? 3 : pic.level >= 5 ? 2 : 1);
  } else {
    // A quest of its own kind: a star.
    p.disc(s / 2, s / 2, s * 0.16, {1, 0.85, 0.25});
  }
}

}  // namespace qf::art
