/*
 * Builds the one list of pictures the art tool has to paint, each with key, size, role and state.
 * The art table supplies sizes, the catalogue's building records say what their keys show, and the
 * other families add their own lists. All of them go through Gatherer::claim, where the first
 * claim of a key wins, so the order of calls in gatherPictures is an order of priority. Keys that
 * no earlier source claimed are interpreted from folder and file name by fromKey. The list comes
 * out sorted by key.
 */
#include "pictures.hpp"

#include "buff_icons.hpp"
#include "store_icons.hpp"
#include "events.hpp"
#include "frontpage.hpp"
#include "invasion.hpp"
#include "champions.hpp"
#include "creatures.hpp"
#include "hud.hpp"
#include "worker_icons.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "popups.hpp"
#include "quests.hpp"
#include "tribes.hpp"
#include "map3_pictures.hpp"
#include "player_portraits.hpp"
#include "push_pins.hpp"
#include "map_board.hpp"
#include "descent.hpp"
#include "kits.hpp"
#include "map_cells.hpp"
#include "siege.hpp"
#include "screenshot_borders.hpp"
#include "toggles.hpp"

namespace qf::art {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The geometry holds the size of one frame, so this is the width of the whole sheet. Rounding
// comes after multiplying: three frames of 33.5 make 101, not 102.
int Geometry::pixelWidth() const { return std::max(1, static_cast<int>(std::ceil(width * columns))); }
int Geometry::pixelHeight() const { return std::max(1, static_cast<int>(std::ceil(height * rows))); }

namespace {

Json readJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream ss;
  ss << in.rdbuf();
  // Parsing without exceptions lets the failure be reported with the file's name.
  Json doc = Json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error("not JSON: " + file.string());
  return doc;
}

// A value that is no number counts as 0, which tableGeometry then refuses as a size.
double number(const Json& v) { return v.is_number() ? v.get<double>() : 0; }

// Returns nothing unless there is a size of two numbers, each from 1 to 4096. The anchor is
// optional and keeps its default when absent or malformed.
std::optional<Geometry> tableGeometry(const Json& o) {
  if (!o.is_object() || !o.contains("size") || !o["size"].is_array() || o["size"].size() != 2) return std::nullopt;
  Geometry g;
  g.width = number(o["size"][0]);
  g.height = number(o["size"][1]);
  if (o.contains("anchor") && o["anchor"].is_array() && o["anchor"].size() == 2) {
    g.anchorX = number(o["anchor"][0]);
    g.anchorY = number(o["anchor"][1]);
  }
  // Accepts whole numbers only and clamps them to 1 to 4096; otherwise it gives the fallback.
  const auto whole = [&](const char* f, int fallback) {
    return o.contains(f) && o[f].is_number_integer() ? std::clamp(o[f].get<int>(), 1, 4096) : fallback;
  };
  // Without "columns" the frame count is used, as one long row: "frames" 12 alone gives 12 columns
  // and 1 row, while "columns" 4 beside it gives 4.
  g.columns = whole("columns", whole("frames", 1));
  g.rows = whole("rows", 1);
  if (!(g.width >= 1 && g.height >= 1 && g.width <= 4096 && g.height <= 4096)) return std::nullopt;
  return g;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test must come first, as the unsigned subtraction would wrap for a shorter string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Layer name -> role and state ("animdamaged", "topdestroyedfire", "shadowopen", "front").
void classifyLayer(const std::string& name, Picture& p) {
  // Splits the name into a base, which decides the role, and a tail, which decides the state:
  // "animdamaged" becomes a damaged strip. Only those two fields of the picture are written.
  std::string base = name;
  p.state = State::Normal;
  // Handled apart because its ending is not among the tails below.
  if (name == "topdestroyedfire") {
    base = "top";
    p.state = State::Fire;
  } else {
    for (auto [tail, st] : {std::pair{"damaged", State::Damaged}, std::pair{"destroyed", State::Destroyed},
                            std::pair{"open", State::Open}}) {
      // A layer called just "damaged" is not split, since nothing would be left as its base; it
      // stays a normal top.
      if (endsWith(name, tail) && name != tail) {
        base = name.substr(0, name.size() - std::string(tail).size());
        p.state = st;
      }
    }
  }
  // Any base that begins with "anim" is a strip, and an unknown one counts as a top.
  if (base == "shadow") p.role = Role::Shadow;
  else if (base.rfind("anim", 0) == 0) p.role = Role::Strip;
  else if (base == "front") p.role = Role::FortFront;
  else if (base == "back") p.role = Role::FortBack;
  else p.role = Role::Top;
}

// Leading whole number of a file name ("21.3.jpg" -> 21, level 3 from the second part).
void typeFromFileName(const std::string& key, Picture& p) {
  // When the key has no slash, npos + 1 wraps to 0 and the whole key is taken.
  const std::string file = key.substr(key.rfind('/') + 1);
  std::size_t i = 0;
  while (i < file.size() && std::isdigit(static_cast<unsigned char>(file[i]))) ++i;
  // No leading digits, or more than four, leaves the type and level as they were.
  if (i == 0 || i > 4) return;
  p.type = std::stoi(file.substr(0, i));
  // The level is read only if a digit follows the dot: "21.3.jpg" gives level 3, while "21.jpg"
  // leaves the level alone.
  if (i < file.size() && file[i] == '.' && i + 1 < file.size() && std::isdigit(static_cast<unsigned char>(file[i + 1])))
    p.level = std::clamp(std::atoi(file.c_str() + i + 1), 1, 99);
}

// What a key no record claims shows, from its folder and name.
Picture fromKey(const std::string& key, const Geometry& g) {
  Picture p;
  p.key = key;
  p.geometry = g;
  // True when the key begins with the given prefix, which may be a folder or a folder with the
  // start of a file name.
  const auto in = [&](const char* folder) { return key.rfind(folder, 0) == 0; };
  if (in("buildingbuttons/")) {
    // The tests run from narrow to broad and the first match wins, so the general monsters and
    // siege cases must stay below their special ones. A monsters key holding both "worker" and
    // "shadow" becomes a Worker.
    p.role = key.find("locked") != std::string::npos       ? Role::LockOverlay
             : key.find("silhouette") != std::string::npos ? Role::Silhouette
                                                           : Role::Button;
    typeFromFileName(key, p);
  } else if (in("buildingthumbs/")) {
    p.role = Role::Thumb;
    typeFromFileName(key, p);
  } else if (in("fortifybuttons/")) {
    p.role = Role::FortifyButton;
    // Takes the first digit from 1 to 4 found anywhere in the key, or level 1 when there is none.
    const auto digit = key.find_first_of("1234");
    p.level = digit == std::string::npos ? 1 : key[digit] - '0';
  } else if (in("monsters/") && key.find("worker") != std::string::npos) {
    p.role = Role::Worker;
    p.ashdeep = key.find("ashdeep") != std::string::npos;
  } else if (in("monsters/projectiles/rezghul_projectile")) {
    p.role = Role::ResurrectBall;
  } else if (in("monsters/") && key.find("shadow") != std::string::npos) {
    p.role = Role::CreatureShadow;
  } else if (in("monsters/") && key.find("rocket") != std::string::npos) {
    p.role = Role::Rocket;
  } else if (in("monsters/")) {
    p.role = Role::Creature;
  } else if (in("effects/") && key.find("_icon") != std::string::npos) {
    p.role = Role::StatusIcon;
  } else if (key == "effects/twigs.png" || key == "effects/pebble.png" || key == "effects/pebblehit.png" ||
             key == "effects/putty.png") {
    p.role = Role::BombParticle;
  } else if (in("bombbuttons/")) {
    p.role = Role::BombButton;
  } else if (in("siegeimages/jar_anim")) {
    p.role = Role::JarSheet;
  } else if (in("siegeimages/decoy_")) {
    p.role = Role::DecoySheet;
  } else if (in("siegeimages/vacuum-")) {
    p.role = Role::HoseSheet;
  } else if (isSiegePicture(key)) {
    p.role = Role::SiegePicture;
  } else if (in("buildings/")) {
    const std::string file = key.substr(key.rfind('/') + 1);
    // Only the part before the first dot is classified, so further name parts do not disturb the
    // search for a state tail.
    classifyLayer(file.substr(0, file.find('.')), p);
    // A lamp strip in a relationship's colour, shown in place of the building's own strip.
    if (file.find(".light.") != std::string::npos) p.role = Role::Strip;
  } else {
    p.role = Role::Icon;
  }
  // Here the layer is the file name with its extension; imageLayers stores the record's layer name
  // instead.
  p.layer = key.substr(key.rfind('/') + 1);
  return p;
}

// Holds the working state of one gathering: `art` is the size table by key, `out` the pictures
// claimed so far. Fill `art` before handing over records, because imageLayers and buttons look
// sizes up in it.
struct Gatherer {
  std::map<std::string, Json> art;
  std::map<std::string, Picture> out;

  // emplace leaves an existing entry untouched. The map's pair copies the key before the picture
  // is moved into it.
  void claim(Picture p) { out.emplace(p.key, std::move(p)); }  // the first claim stays

  // Reads a record's tree of level, then layer, then file. An entry is either the file name itself
  // or an object with "file" and optional placement fields. `fort` marks the fortification's tree,
  // where the layer name alone decides front or back.
  void imageLayers(const Json& data, int type, bool ashdeep, bool fort, double footprint) {
    if (!data.is_object() || !data.contains("baseurl")) return;
    const std::string baseurl = data["baseurl"];
    for (const auto& [level, set] : data.items()) {
      if (level == "baseurl" || !set.is_object()) continue;
      // Noted for the whole level before its layers are walked, because the strip's `body` flag
      // depends on it.
      const bool stillTop = set.contains("top");
      for (const auto& [layer, e] : set.items()) {
        const std::string file = e.is_string() ? e.get<std::string>() : e.value("file", "");
        if (file.empty()) continue;
        Picture p;
        p.key = baseurl + file;
        p.type = type;
        p.ashdeep = ashdeep;
        p.layer = layer;
        p.footprint = footprint;
        // A level name that is not a number reads as 0 and becomes level 1.
        p.level = std::clamp(std::atoi(level.c_str()), 1, 99);
        classifyLayer(layer, p);
        // Overrides the role from classifyLayer but keeps the state it found, so a damaged front
        // stays damaged.
        if (fort) p.role = layer == "back" ? Role::FortBack : Role::FortFront;
        // With no still top at this level, the normal strip has to show the building itself and
        // not just its moving parts.
        p.body = p.role == Role::Strip && p.state == State::Normal && !stillTop && !fort;
        // The table's entry, then the record's own rect, point and frame count over it.
        Geometry g;
        // Set by a usable table entry or by the record's rect. A point or a frame count alone does
        // not make the size known.
        bool known = false;
        if (auto it = art.find(p.key); it != art.end())
          if (auto t = tableGeometry(it->second)) g = *t, known = true;
        if (e.is_object() && e.contains("rect") && e["rect"].is_array() && e["rect"].size() == 4) {
          g.anchorX = number(e["rect"][0]);
          g.anchorY = number(e["rect"][1]);
          g.width = number(e["rect"][2]);
          g.height = number(e["rect"][3]);
          // Assigned, not or-ed: a rect with a size below 1 makes the picture unknown even if the
          // table had given a size.
          known = g.width >= 1 && g.height >= 1;
        }
        // Read after the rect, so its point replaces the rect's first two numbers as the anchor.
        if (e.is_object() && e.contains("point") && e["point"].is_array() && e["point"].size() == 2) {
          g.anchorX = number(e["point"][0]);
          g.anchorY = number(e["point"][1]);
        }
        if (e.is_object() && e.contains("frames") && e["frames"].is_number_integer())
          g.columns = std::clamp(e["frames"].get<int>(), 1, 4096);
        // Must follow the frame count above: only strips keep several frames, and any other layer
        // is a single still.
        if (p.role != Role::Strip) g.columns = 1, g.rows = 1;
        if (!known) continue;  // nothing says how large it is
        p.geometry = g;
        claim(std::move(p));
      }
    }
  }

  // Sizes come from the art table alone, so a button the table lacks or gives no usable size is
  // skipped. The role passed in applies to "img"; "silhouette_img" always becomes a Silhouette.
  void buttons(const Json& data, int type, bool ashdeep, Role role) {
    if (!data.is_object() || !data.contains("baseurl")) return;
    const std::string baseurl = data["baseurl"];
    for (const auto& [level, set] : data.items()) {
      if (level == "baseurl" || !set.is_object()) continue;
      for (const char* field : {"img", "silhouette_img"}) {
        if (!set.contains(field) || !set[field].is_string()) continue;
        const std::string key = baseurl + set[field].get<std::string>();
        auto it = art.find(key);
        if (it == art.end()) continue;
        auto g = tableGeometry(it->second);
        if (!g) continue;
        Picture p;
        p.key = key;
        p.geometry = *g;
        p.type = type;
        p.ashdeep = ashdeep;
        p.level = std::clamp(std::atoi(level.c_str()), 1, 99);
        p.role = std::string(field) == "img" ? role : Role::Silhouette;
        claim(std::move(p));
      }
    }
  }

  void record(int type, const Json& rec, bool ashdeep) {
    // A decoration's footprint is its record's size square; the other kinds' come with their look.
    const double footprint =
        rec.value("type", std::string()) == "decoration" && rec.contains("size") && rec["size"].is_number()
            ? rec["size"].get<double>()
            : 0;
    // Within a record the order matters as well: a key named in two of these sections keeps the
    // meaning of the first.
    if (rec.contains("imageData")) imageLayers(rec["imageData"], type, ashdeep, false, footprint);
    if (rec.contains("fortImgData")) imageLayers(rec["fortImgData"], type, ashdeep, true, footprint);
    if (rec.contains("upgradeImgData")) buttons(rec["upgradeImgData"], type, ashdeep, Role::Button);
    if (rec.contains("thumbImgData")) buttons(rec["thumbImgData"], type, ashdeep, Role::Thumb);
    if (rec.contains("buildingbuttons") && rec["buildingbuttons"].is_array()) {
      int level = 0;
      for (const Json& b : rec["buildingbuttons"]) {
        // Counted before the skip, so the position in the list is the level: the third entry is
        // level 3 even when the second is not a string.
        ++level;
        if (!b.is_string()) continue;
        const std::string key = "buildingbuttons/" + b.get<std::string>() + ".jpg";
        auto it = art.find(key);
        if (it == art.end()) continue;
        if (auto g = tableGeometry(it->second)) {
          // fromKey decides the role by name, locked or silhouette included; the record's type and
          // level then replace those read from the file name.
          Picture p = fromKey(key, *g);
          p.type = type;
          p.level = level;
          p.ashdeep = ashdeep;
          claim(std::move(p));
        }
      }
    }
  }
};

}  // namespace

std::vector<Picture> gatherPictures(const std::string& assetsDir) {
  Gatherer g;
  // An unreadable table or one without pictures ends the run with an exception, since the sizes
  // depend on it.
  const Json art = readJson(fs::path(assetsDir) / "art" / "art_data.json");
  if (!art.contains("pictures") || !art["pictures"].is_object()) throw std::runtime_error("art data: no pictures");
  for (const auto& [key, o] : art["pictures"].items()) g.art.emplace(key, o);

  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(assetsDir) / "catalogue"))
    if (e.path().extension() == ".json" && e.path().filename() != "types.json") files.push_back(e.path());
  // The directory iterator promises no order, and the order of claims decides who gets a shared
  // key.
  std::sort(files.begin(), files.end());
  // Main records first, then the outpost's, then Ashdeep's: a shared key shows the main art.
  std::vector<std::pair<int, Json>> tables[3];
  for (const fs::path& f : files) {
    const Json doc = readJson(f);
    const char* names[3] = {"main", "outpost", "ashdeep"};
    for (int t = 0; t < 3; ++t) {
      if (!doc.contains(names[t]) || !doc[names[t]].is_object()) continue;
      for (const auto& [type, rec] : doc[names[t]].items()) tables[t].emplace_back(std::atoi(type.c_str()), rec);
    }
  }
  for (int t = 0; t < 3; ++t) {
    // Sorts by number, as the JSON object yields its keys as text with "10" before "2". Being
    // stable, it leaves records of equal type in the order of their file names.
    std::stable_sort(tables[t].begin(), tables[t].end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The third table holds the Ashdeep records, which is what the last argument passes on.
    for (const auto& [type, rec] : tables[t]) g.record(type, rec, t == 2);
  }
  // Claimed before the table's own entries, so a HUD key listed there keeps the role given by
  // hudPictures.
  for (Picture& p : hudPictures()) g.claim(std::move(p));
  // Every other entry of the table, by its folder and name.
  for (const auto& [key, o] : g.art)
    if (auto geo = tableGeometry(o)) g.claim(fromKey(key, *geo));
  // From here on a family only adds keys still free: one with a usable size in the table has
  // already been claimed through fromKey. An entry without such a size is left open for these
  // lists.
  for (Picture& p : popupPictures()) g.claim(std::move(p));
  for (Picture& p : workerIconPictures()) g.claim(std::move(p));
  for (Picture& p : togglePictures()) g.claim(std::move(p));
  for (Picture& p : creaturePictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : tribePictures()) g.claim(std::move(p));
  for (Picture& p : buffIconPictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : baseBuffIconPictures()) g.claim(std::move(p));
  for (Picture& p : screenshotBorderPictures()) g.claim(std::move(p));
  for (Picture& p : championPictures(assetsDir)) g.claim(std::move(p));
  // What these readers throw, for instance on a clip file that cannot be opened, is not caught
  // here and ends the gathering.
  for (Picture& p : mapCellPictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : questPictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : map3Pictures()) g.claim(std::move(p));
  for (Picture& p : pushPinPictures()) g.claim(std::move(p));
  for (Picture& p : mapBoardPictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : descentPictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : storePictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : frontPagePictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : kitPictures(assetsDir)) g.claim(std::move(p));
  for (Picture& p : invasionPictures()) g.claim(std::move(p));
  for (Picture& p : eventPictures()) g.claim(std::move(p));
  for (Picture& p : playerPortraitPictures()) g.claim(std::move(p));

  std::vector<Picture> out;
  out.reserve(g.out.size());
  // Walking the map gives the pictures in key order, whatever the order of the claims; they are
  // moved out, as the gatherer is finished.
  for (auto& [key, p] : g.out) out.push_back(std::move(p));
  return out;
}

}  // namespace qf::art
