/*
 * Turns a sprite code, a state, an angle and a frame count into one cell of a sprite sheet and
 * copies that cell into the caller's bitmap. Setup fills a table with one entry per code,
 * SetupSprite requests the picture of an entry, and onAssetLoaded stores it when it arrives.
 * GetSprite then asks the frame rules for a column and row and hands them to GetFrame for the
 * copy. Setup has to run before codes can be looked up, and until a picture has arrived drawing
 * leaves the target untouched.
 */
#include "rendering/SPRITES.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/Console.hpp"
#include "store/STORE.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using namespace std::string_view_literals;

// The values run: code, image key, frame width and height, anchor x and y, then columns and rows.
// Here that is 30 facings of 12 degrees in two rows, matching the rows 0 and 1 that chooseFrame
// picks for the worker.
constexpr SPRITES::Sheet kWorker{"worker", "monsters/worker.png", 27, 27, 9, 19, 30, 2};
// Has the same code as kWorker, so lookups and frame rules work unchanged whichever of the two is
// in the table; picture, frame size and anchor differ.
constexpr SPRITES::Sheet kAshdeepWorker{"worker", "monsters/ashdeep_worker.v2.png", 64, 55, 32, 36, 30, 2};

// Everything after the worker, in the order of making.
constexpr SPRITES::Sheet kSheets[] = {
    {"C1", "monsters/sprite.1.v1.png", 24, 21, 8, 14, 30, 1},
    {"C2", "monsters/octoooze.png", 39, 28, 19, 15, 30, 1},
    {"C3", "monsters/sprite.3.v2.png", 30, 28, 7, 20, 30, 1},
    {"C4", "monsters/fink.png", 34, 32, 15, 21, 30, 1},
    {"C5", "monsters/eyera.png", 26, 23, 11, 15, 30, 1},
    {"C6", "monsters/ichi.png", 27, 26, 11, 17, 30, 1},
    {"C7", "monsters/bandito.png", 29, 28, 11, 17, 30, 1},
    {"C8", "monsters/fang.png", 34, 31, 16, 19, 30, 1},
    {"C9", "monsters/brain.v2.png", 34, 24, 16, 13, 30, 2},
    {"C10", "monsters/crabatron.png", 37, 27, 15, 18, 30, 1},
    {"C11", "monsters/sprite.11.v2.png", 48, 35, 24, 22, 30, 1},
    {"C12", "monsters/sprite.12.v2.png", 53, 46, 21, 27, 30, 1},
    {"C12Gold", "monsters/sprite.12.gold.png", 53, 46, 21, 27, 30, 1},
    {"C13", "monsters/13.png", 40, 26, 19, 17, 30, 1},
    {"C14", "monsters/14.v1.png", 28, 28, 15, 14, 32, 3},
    {"C15", "monsters/zafreeti.v2.png", 56, 70, 28, 35, 32, 1},
    {"C16", "monsters/vorg_anim.png", 40, 40, 26, 36, 32, 3},
    {"C17", "monsters/slimeattikus_anim.png", 48, 31, 26, 15, 30, 1},
    {"C18", "monsters/slimeattikusmini_anim.png", 30, 20, 15, 11, 30, 1},
    {"C19", "monsters/rezghul.png", 48, 43, 26, 36, 30, 6},
    {"IC1", "monsters/spurtz.png", 24, 28, 12, 14, 32, 3},
    {"IC2", "monsters/zagnoid.png", 64.4, 46, 26, 28, 30, 1},
    {"IC3", "monsters/malphus.png", 51, 35, 25, 17, 30, 9},
    {"IC4", "monsters/valgos.png", 55, 32, 11, 15, 30, 1},
    {"IC5", "monsters/balthazar.png", 56, 37, 33, 18.5, 30, 7},
    {"IC6", "monsters/grokus.v2.png", 57, 39, 28, 20, 30, 1},
    {"IC7", "monsters/sabnox.png", 42, 34, 21, 17, 30, 1},
    {"IC8", "monsters/wormzer.png", 58, 42, 29, 21, 30, 1},
    // Champions: 16 facings; rows as far as the frame rules reach.
    {"G1_1", "monsters/ape_1.png", 96, 69, 26, 36, 16, 15},
    {"G1_2", "monsters/ape_2.png", 89, 73, 26, 36, 16, 15},
    {"G1_3", "monsters/ape_3.png", 103, 88, 26, 36, 16, 15},
    {"G1_4", "monsters/ape_4.png", 148, 127, 26, 36, 16, 16},
    {"G1_5", "monsters/ape_5.png", 160, 137, 26, 36, 16, 16},
    {"G1_6", "monsters/ape_6.png", 140, 120, 26, 36, 16, 16},
    {"G2_1", "monsters/dragon_1.png", 64, 41, 26, 36, 16, 15},
    {"G2_2", "monsters/dragon_2.png", 87, 58, 26, 36, 16, 15},
    {"G2_3", "monsters/dragon_3.png", 114, 85, 26, 36, 16, 15},
    {"G2_4", "monsters/dragon_4.png", 131, 93, 26, 36, 16, 16},
    {"G2_5", "monsters/dragon_5.png", 156, 117, 26, 36, 16, 16},
    {"G2_6", "monsters/dragon_6.png", 171, 125, 26, 36, 16, 16},
    {"G3_1", "monsters/fly_1.png", 53, 40, 26, 36, 16, 8},
    {"G3_2", "monsters/fly_2.png", 63, 46, 26, 36, 16, 9},
    {"G3_3", "monsters/fly_3.png", 98, 81, 26, 36, 16, 7},
    {"G3_4", "monsters/fly_4.png", 120, 92, 26, 36, 16, 7},
    {"G3_5", "monsters/fly_5.png", 133, 105, 26, 36, 16, 7},
    {"G3_6", "monsters/fly_6.png", 124, 105, 26, 36, 16, 7},
    {"G4_1", "monsters/vavevi_1.png", 72, 49, 26, 36, 16, 30},
    {"G4_2", "monsters/vavevi_2.png", 119, 81, 26, 36, 16, 30},
    {"G4_3", "monsters/vavevi_3.png", 128, 102, 26, 36, 16, 30},
    {"G4_4", "monsters/vavevi_4.png", 153, 123, 26, 36, 16, 30},
    {"G4_5", "monsters/vavevi_5.png", 199, 162, 26, 36, 16, 30},
    {"G4_6", "monsters/vavevi_6.png", 202, 167, 26, 36, 16, 30},
    {"G5_1", "monsters/vodudaz_1_rev_65.png", 130, 80, 26, 36, 16, 16},
    {"G5_2", "monsters/vodudaz_2_rev_65.png", 131, 90, 26, 36, 16, 16},
    {"G5_3", "monsters/vodudaz_3_rev_65.png", 142, 100, 26, 36, 16, 16},
    {"C200", "monsters/looter.png", 51, 47, 7, 33, 30, 2},
    {"shadow", "monsters/flyingshadow.png", 31, 20, 15, 10, 1, 1},
    {"bigshadow", "monsters/zafreeti-shadow.png", 48, 32, 24, 16, 1, 1},
    {"rocket", "monsters/diverocket.png", 16, 16, 26, 36, 32, 1},
    {"vacuum_pipe", "siegeimages/vacuum-pipe.png", 26, 97, 26, 36, 30, 1},
    {"vacuum_end", "siegeimages/vacuum-end.png", 52, 52, 26, 36, 30, 1},
    {"heart", "effects/heart_icon.v2.png", 12, 12, 26, 36, 30, 1},
    {"flame", "effects/flame_icon.png", 16, 25, 26, 36, 30, 1},
    {"venom", "effects/venom_icon.v2.png", 16, 26, 26, 36, 30, 1},
    {"venomBal", "effects/venomBal_icon.png", 420, 332, 26, 36, 30, 1},
    {"spurtz_projectile", "buildings/ispurtz_cannon/spurtz_projectile.png", 34, 27, 26, 36, 32, 3},
    // Siege weapons play these as strips of their own frame counts.
    {"jarAnimation", "siegeimages/jar_anim.v2.png", 163, 150, 26, 36, 23, 1},
    {"decoyWaveAnimation", "siegeimages/decoy_wave_anim.png", 61, 70, 26, 36, 45, 1},
    {"decoyFuseAnimation", "siegeimages/decoy_fuse_anim.png", 44, 49, 26, 36, 21, 1},
    {"decoyExplosionAnimation", "siegeimages/decoy_explosion_anim.png", 184, 195, 26, 36, 33, 1},
    {"resurrectProjectile", "monsters/projectiles/rezghul_projectile.png", 20, 20, 0, 0, 1, 1},
};

// Owns the entries through shared pointers, so an entry handed out by sheetData outlives a Clear,
// while a raw pointer from GetSpriteDescriptor does not.
struct Table {
  std::map<std::string, std::shared_ptr<SpriteData>> sprites;
};

// What a rule chose: the column and row to copy (no row: nothing drawn), the skip value
// and the id handed back, all before cutting.
struct Choice {
  // Kept as a fraction until GetSprite cuts it: angle 100 in 12 degree steps gives 8.33, which
  // draws column 8.
  double column = 0;
  std::optional<int> row;
  std::optional<double> skip;
  double returns = 0;
};

// The column of one facing step; the skip value and the id follow it unless set apart.
Choice facing(double column, std::optional<int> row, bool skips = true) {
  // Without a skip value GetSprite copies the frame on each call, whatever id the caller passes
  // back.
  return Choice{column, row, skips ? std::optional<double>(column) : std::nullopt, column};
}

// The champion rules; none when the code is not a champion of the table.
std::optional<Choice> championChoice(std::string_view code, std::string_view state, int a, int t) {
  // The length test comes first because code[3], the level digit of a code such as G4_2, is read
  // below.
  if (code.size() < 4 || code[0] != 'G' || code[1] < '1' || code[1] > '5') return std::nullopt;
  const int kind = code[1] - '0';
  const int level = code[3] - '0';
  // Sixteen facings of 22.5 degrees: angle 90 gives column 4.
  const double col = a / 22.5;
  // No champion choice carries a skip value. The id holds only the facing, so it could not tell
  // one animation row from the next.
  auto rowIf = [&](std::optional<int> row) { return facing(col, row, false); };
  const std::string_view attack = GLOBAL::e_BASE_MODE().ATTACK;
  switch (kind) {
    case 1:
    case 2:
      if (state == "idle"sv) return rowIf(0);
      if (state == "walking"sv) return rowIf(t % 7 + 1);
      // Attack rows start at 8, after idle (0) and walking (1 to 7). Levels 4 to 6 have eight of
      // them, the others seven, which is why their sheets list 16 and 15 rows. At frame 80, t is
      // 10: level 4 draws row 10, level 1 row 11.
      if (state == attack) return rowIf(level >= 4 && level <= 6 ? t % 8 + 8 : t % 7 + 8);
      return rowIf(std::nullopt);
    case 3:
      if (state == "idle"sv) return rowIf(0);
      // Any state other than idle plays the moving cycle here. It starts at row 1 and is 7, 8 or 6
      // rows long by level, so a changed length must stay within the 8, 9 or 7 rows listed in
      // kSheets.
      if (level == 1) return rowIf(t % 7 + 1);
      if (level == 2) return rowIf(t % 8 + 1);
      return rowIf(t % 6 + 1);
    case 4:
      if (state == "idle"sv) return rowIf(0);
      // The walking cycle includes the idle row 0 and grows with the level: 8, 9 or 10 rows. The
      // attack offsets 8, 9 and 10 below follow from these lengths, so the two lines have to
      // change together.
      if (state == "walking"sv) return rowIf(level <= 2 ? t % 8 : level == 3 ? t % 9 : t % 10);
      if (state == attack) return rowIf(level <= 2 ? t % 9 + 8 : level == 3 ? t % 10 + 9 : t % 10 + 10);
      // Rows 20 to 29 at every level, the last ten of the 30 listed for these sheets.
      if (state == "stomp"sv) return rowIf(t % 10 + 20);
      return rowIf(std::nullopt);
    default:
      // Idle plays the same ten rows as walking, so this kind keeps moving while it stands; attack
      // follows in rows 10 to 15.
      if (state == "walking"sv || state == "idle"sv) return rowIf(t % 10);
      if (state == attack) return rowIf(t % 6 + 10);
      return rowIf(std::nullopt);
  }
}

// Codes and states compare as views: the length first, so most tests end there.
Choice chooseFrame(std::string_view code, std::string_view state, int a, int frame) {
  // Animation rows advance once every 8 frame counts: frames 16 to 23 all give t = 2.
  const int t = frame / 8;
  const double a12 = a / 12.0;
  const double a1125 = a / 11.25;
  if (code == "worker"sv) {
    // Owning BST switches the worker to the second row and raises the returned id by 30, the
    // number of columns in a row.
    if (STORE::owns("BST")) return Choice{a12, 1, a12, a12 + 30};
    return facing(a12, 0);
  }
  if (code == "C9"sv) {
    // The second row's ids start at 30, so they never equal those of row 0 and a change of
    // visibility at the same facing is drawn.
    if (state == "invisible"sv) return Choice{a12, 1, a12 + 30, a12 + 30};
    return facing(a12, 0);
  }
  if (code == "C14"sv || code == "C16"sv) {
    // Works on the raw frame count, not on t: nine counts make a cycle and each of the three rows
    // lasts three. At angle 90 and frame 12, step is 3, so column 8 of row 1 is drawn with id 8 +
    // 32 = 40.
    const int step = frame % 9;
    const double v = a1125 + 32.0 * step / 3.0;
    return Choice{a1125, step / 3, v, v};
  }
  if (code == "C19"sv) {
    if (state == "idle"sv) return facing(a12, 1);
    // Cycles through rows 1 to 5, the first of which is also the idle picture. States other than
    // these two get no row, so nothing is drawn, yet the facing is still returned.
    if (state == "moving"sv) return facing(a12, t % 5 + 1);
    return facing(a12, std::nullopt);
  }
  if (code == "C15"sv) return facing(a1125, 0);
  if (code == "IC1"sv) return facing(a1125, t % 2 + 1);
  if (code == "IC3"sv) return facing(a12, t % 8 + 1);
  if (code == "IC5"sv) return facing(a12, t % 6 + 1);
  // A champion in a state without a row still counts as answered here; it draws nothing instead of
  // falling through to row 0 below.
  if (auto c = championChoice(code, state, a, t)) return *c;
  // These sheets hold a single frame, so the angle is ignored.
  if (code == "shadow"sv || code == "bigshadow"sv) return facing(0, 0, false);
  if (code == "C200"sv) return facing(a12, 1, false);
  if (code == "rocket"sv) return facing(a1125, 0);
  if (code == "spurtz_projectile"sv) return facing(a1125, t % 2 + 1);
  // Codes without a rule of their own use 30 facings in row 0, whatever the state or frame.
  return facing(a12, 0);
}

}  // namespace

// Both lists are built once, on the first call, and live until the program ends, so the returned
// span stays valid. They differ only in the worker at the front.
std::span<const SPRITES::Sheet> SPRITES::sheets(bool ashdeep) {
  static const std::vector<Sheet> main = [] {
    std::vector<Sheet> v{kWorker};
    v.insert(v.end(), std::begin(kSheets), std::end(kSheets));
    return v;
  }();
  static const std::vector<Sheet> realm = [] {
    std::vector<Sheet> v{kAshdeepWorker};
    v.insert(v.end(), std::begin(kSheets), std::end(kSheets));
    return v;
  }();
  return ashdeep ? realm : main;
}

// The table is fetched from the current context on each call, not held in a static here.
std::map<std::string, std::shared_ptr<SpriteData>>& SPRITES::_sprites() {
  return GameContext::current().service<Table>().sprites;
}

// Replaces every entry, so pictures and request marks of the old ones are not carried over and
// descriptors obtained earlier dangle. The worker sheet is chosen here, once; a change of yard
// type shows only after another call.
void SPRITES::Setup() {
  auto& table = _sprites();
  table.clear();
  for (const Sheet& s : sheets(BASE::isAshdeepMainYardOrOutpost())) {
    table[s.code] = std::make_shared<SpriteData>(s.key, s.width, s.height, s.anchorX, s.anchorY);
  }
}

void SPRITES::Clear() { _sprites().clear(); }

void SPRITES::SetupSprite(const std::string& code) {
  SpriteData* entry = GetSpriteDescriptor(code);
  if (!entry) {
    print("SPRITES.SetupSprite: unknown sprite " + code);
    return;
  }
  // Asked already and still on its way: the answer fills every code of the key, so asking
  // again would only queue the same call once more (each monster made asks).
  if (entry->asked && ImageCache::pending(entry->key)) return;
  // Set before the request because onAssetLoaded resets it: if the answer came inside the call,
  // setting it afterwards would leave the mark standing. An entry marked but no longer pending is
  // requested again.
  entry->asked = true;
  ImageCache::GetImageWithCallBack(entry->key, ImageCache::Plain(&SPRITES::onAssetLoaded));
}

// The table keeps ownership, so the pointer holds only until the next Setup or Clear. An unknown
// code gives null.
SpriteData* SPRITES::GetSpriteDescriptor(const std::string& code) {
  auto& table = _sprites();
  auto it = table.find(code);
  return it == table.end() ? nullptr : it->second.get();
}

// Also answers for a code the table lacks, such as before Setup, with a new entry built from the
// main yard's sheets. That entry is not added to the table, so onAssetLoaded never fills it.
std::shared_ptr<SpriteData> SPRITES::sheetData(const std::string& code) {
  auto& table = _sprites();
  if (auto it = table.find(code); it != table.end()) return it->second;
  for (const Sheet& s : sheets(false))
    if (code == s.code) return std::make_shared<SpriteData>(s.key, s.width, s.height, s.anchorX, s.anchorY);
  return nullptr;
}

// Matches by key, since the answer does not name a code. If the table was cleared meanwhile, no
// entry matches and the picture is dropped.
void SPRITES::onAssetLoaded(const std::string& key, const Picture& picture) {
  for (auto& [code, entry] : _sprites()) {
    if (entry->key != key) continue;
    entry->image = picture;
    entry->asked = false;
  }
}

// Column and row are not checked against the sheet's size. The entry's rect is shared scratch
// space, overwritten by each call, so its position only tells the last frame asked for.
void SPRITES::GetFrame(BitmapData* target, SpriteData* entry, int column, int row) {
  if (!entry || !entry->image) return;
  entry->rect.x = entry->rect.width * column;
  entry->rect.y = entry->rect.height * row;
  if (!target) {
    print("passed in a null canvas", true);
    return;
  }
  // Fractional frame edges fall on the pixel below them, so neighbouring frames tile the
  // sheet without gaps or overlaps.
  const int left = static_cast<int>(std::floor(entry->rect.x));
  const int top = static_cast<int>(std::floor(entry->rect.y));
  // The width comes from two floored edges, not from a rounded width. IC2 frames are 64.4 wide:
  // column 1 covers pixels 64 to 128, 64 wide, and column 2 covers 128 to 193, 65 wide.
  const int right = static_cast<int>(std::floor(entry->rect.x + entry->rect.width));
  const int bottom = static_cast<int>(std::floor(entry->rect.y + entry->rect.height));
  const Point at{std::floor(entry->offset.x), std::floor(entry->offset.y)};
  target->copyPixels(*entry->image, IntRect{left, top, right - left, bottom - top}, at);
}

// An unknown code ends as a null entry, which GetFrame ignores without a message.
void SPRITES::GetFrameById(BitmapData* target, const std::string& code, int column, int row) {
  GetFrame(target, GetSpriteDescriptor(code), column, row);
}

// Returns an id to pass back as lastFrameId on the next call, -1 when rendering is off, or 0 for
// an unknown code. As skip values are not negative for angles in range, passing -1 forces a draw.
int SPRITES::GetSprite(BitmapData* target, const std::string& code, const std::string& state, double angle,
                       int frame, int lastFrameId) {
  if (!GLOBAL::_render()) return -1;
  SpriteData* entry = GetSpriteDescriptor(code);
  if (!entry) {
    print("could not get frame " + code);
    return 0;
  }
  int a = value::toInt32(angle);
  // Adds one turn only: -24 becomes 336, column 28 of 30. Callers must keep the angle from -360 to
  // below 360, since larger values are not wrapped and would point past the last column.
  if (a < 0) a += 360;
  const Choice c = chooseFrame(code, state, a, frame);
  // The skip value is compared uncut, so only a whole number can match: at angle 96 a last id of 8
  // skips the copy, while at angle 100 the value 8.33 never equals an id and the frame is copied
  // again.
  if (c.row && !(c.skip && static_cast<double>(lastFrameId) == *c.skip)) {
    GetFrame(target, entry, static_cast<int>(c.column), *c.row);
  }
  // The id is returned even when nothing was copied, be it for a match, a missing row or a picture
  // not yet loaded.
  return static_cast<int>(std::trunc(c.returns));
}

}  // namespace qf
