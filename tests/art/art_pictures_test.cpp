// The generated art: every picture the building tables, the art-data table and the sprite
// table name exists at the size they give; two runs of the generator give the same bytes;
// the build does not run it again while its inputs stand; the placeholder's letters read.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"
#include "catalogue/art_data.hpp"
#include "catalogue/catalogue.hpp"
#include "catalogue/images.hpp"
#include "platform/core/json.hpp"
#include "platform/display/image_codec.hpp"
#include "rendering/SPRITES.hpp"
#include "support/devserver_process.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using catalogue::ArtData;
using catalogue::ArtEntry;

struct Size {
  int width = 0, height = 0;
  std::string from;  // who names it at this size
};

int whole(double v) { return std::max(1, static_cast<int>(std::ceil(v))); }


// What the client cuts from a layer: the table's box, the record's rect and point over it,
// the frame count of the entry, strips only for the animation layers.
Size layerSize(const catalogue::LayerEntry& e, const std::string& layer, const std::string& key, const ArtData& art,
               const std::string& from) {
  double w = 0, h = 0;
  int frames = 1;
  if (const ArtEntry* a = art.find(key)) w = a->width, h = a->height, frames = a->frames;
  if (e.rect) w = e.rect->width, h = e.rect->height;
  if (e.frames) frames = *e.frames;
  const bool strip = layer.rfind("anim", 0) == 0;
  return {whole(w * (strip ? frames : 1)), whole(h), from};
}

std::map<std::string, std::vector<Size>> namedPictures() {
  std::map<std::string, std::vector<Size>> named;
  const ArtData& art = ArtData::builtIn();
  const std::unique_ptr<catalogue::Catalogue> cat = catalogue::Catalogue::builtIn();
  for (catalogue::Table t : catalogue::kAllTables) {
    for (const catalogue::BuildingProps& rec : cat->table(t)) {
      const std::string from = std::string(catalogue::tableHolderName(t)) + " " + std::to_string(rec.id);
      for (const auto* data : {&rec.imageData, &rec.fortImgData}) {
        if (!*data) continue;
        for (const auto& [level, set] : (*data)->sets)
          for (const auto& [layer, entry] : set.layers) {
            const std::string key = catalogue::pictureKey((*data)->baseurl, entry.file);
            named[key].push_back(layerSize(entry, layer, key, art, from));
          }
      }
      // Buttons, thumbnails and overlays take the table's size.
      for (const std::string& key : catalogue::pictureKeysOf(rec))
        if (!named.count(key)) named[key];
    }
  }
  for (const auto& [key, a] : art.entries()) named[key];
  // Sheets: the table's grid.
  for (bool ashdeep : {false, true})
    for (const SPRITES::Sheet& s : SPRITES::sheets(ashdeep))
      named[s.key].push_back({whole(s.width * s.columns), whole(s.height * s.rows), "sprite " + std::string(s.code)});
  return named;
}

// The art-data entry's own grid ("columns" and "rows", else "frames" side by side).
std::optional<Size> tableSize(const std::string& key) {
  static const json::Json pictures =
      json::decode(test::readFile(fs::path(QF_SOURCE_DIR) / "assets/art/art_data.json"))["pictures"];
  if (!pictures.contains(key)) return std::nullopt;
  const json::Json& o = pictures[key];
  const int columns = o.value("columns", o.value("frames", 1)), rows = o.value("rows", 1);
  return Size{whole(o["size"][0].get<double>() * columns), whole(o["size"][1].get<double>() * rows), "art data"};
}

TEST(ArtPictures, EveryNamedPictureIsDrawnAtTheSizeItsRecordOrTableGives) {
  const auto named = namedPictures();
  ASSERT_GT(named.size(), 1000u);
  for (const auto& [key, sizes] : named) {
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << key << " was not generated";
    std::vector<Size> expected = sizes;
    // A record that gives no rect of its own leaves the table's size.
    if (expected.empty())
      if (auto t = tableSize(key)) expected.push_back(*t);
    ASSERT_FALSE(expected.empty()) << key << ": nothing gives its size";
    for (const Size& s : expected) {
      EXPECT_EQ(pic->width(), s.width) << key << " as " << s.from;
      EXPECT_EQ(pic->height(), s.height) << key << " as " << s.from;
    }
  }
}

// The pictures the ready-made popup windows show: drawn, at their frame's size, not empty.
TEST(ArtPictures, EveryPopupWindowPictureIsDrawn) {
  for (const char* key : {"popups/aintgotnoradud.png", "popups/helpinghand.png", "popups/QFN_WorkerGuy2.png",
                          "popups/purchased.png", "popups/fivestarbob.png", "popups/resourcetwigs.png",
                          "popups/building-outpost.png", "popups/defense2.png", "popups/military.png",
                          "popups/outpost-takeover.png", "popups/resourcegoo.png",
                          "popups/resource-cauldron_magma.png", "popups/fantastic.png",
                          "popups/building-tesla.png", "popups/levelup.v2.png"}) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 130);
    EXPECT_EQ(pic->height(), 130);
    int opaque = 0;
    for (int y = 0; y < pic->height(); ++y)
      for (int x = 0; x < pic->width(); ++x) opaque += (pic->getPixel32(x, y) >> 24) > 200;
    EXPECT_GT(opaque, 130 * 130 / 4);
  }
}

// Reads a generated folder: key -> bytes.
std::map<std::string, std::string> folder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = test::readFile(e.path());
  return files;
}

TEST(ArtGenerator, TwoRunsGiveTheSameBytesAsTheBuild) {
  test::TempDir dir;
  std::map<std::string, std::string> runs[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path out = dir.path() / std::to_string(i);
    // Different thread counts: the order pictures finish in must not matter.
    const test::CommandResult r = test::runProgram(
        QF_ART_BIN, {"--assets", QF_SOURCE_DIR "/assets", "--out", out.string(), "--jobs", i ? "4" : "2"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    runs[i] = folder(out);
  }
  ASSERT_GT(runs[0].size(), 1000u);
  EXPECT_TRUE(runs[0] == runs[1]);
  EXPECT_TRUE(runs[0] == folder(QF_CONTENT_DIR));
}

TEST(ArtGenerator, StalePicturesGoAndUnsafeOptionsAreRefused) {
  test::TempDir dir;
  const fs::path out = dir.path() / "content";
  fs::create_directories(out / "gone");
  std::ofstream(out / "gone" / "old.png") << "stale";
  const test::CommandResult r =
      test::runProgram(QF_ART_BIN, {"--assets", QF_SOURCE_DIR "/assets", "--out", out.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_FALSE(fs::exists(out / "gone" / "old.png"));
  EXPECT_TRUE(fs::exists(out / ".stamp"));
  EXPECT_NE(test::runProgram(QF_ART_BIN, {"--out", out.string()}).exitCode, 0);
  EXPECT_NE(test::runProgram(QF_ART_BIN, {"--assets", (dir.path() / "none").string(), "--out", out.string()}).exitCode, 0);
}

// The build tree is up to date when the tests run: the pictures' rule has nothing to do, and
// it names the tables among its inputs, so an edit to them runs it again.
TEST(ArtGenerator, TheBuildRunsItOnlyWhenItsInputsChange) {
  if (std::string(QF_GENERATOR) != "Ninja") GTEST_SKIP() << "the check reads Ninja's build graph";
  const test::CommandResult dry = test::runProgram(QF_MAKE_PROGRAM, {"-C", QF_BINARY_DIR, "-n", "qf_art"});
  ASSERT_EQ(dry.exitCode, 0) << dry.out;
  // (A dry run may still plan the glob check and the configure step it implies.)
  EXPECT_EQ(dry.out.find("Drawing the content pictures"), std::string::npos) << dry.out;
  EXPECT_EQ(dry.out.find("quillfen-art"), std::string::npos) << dry.out;
  const test::CommandResult query =
      test::runProgram(QF_MAKE_PROGRAM, {"-C", QF_BINARY_DIR, "-t", "query", "content/.stamp"});
  ASSERT_EQ(query.exitCode, 0) << query.out;
  for (const char* input : {"assets/art/art_data.json", "assets/catalogue/types.json",
                            "assets/catalogue/harvesters_storage.json", "quillfen-art"})
    EXPECT_NE(query.out.find(input), std::string::npos) << input << "\n" << query.out;
}

// The placeholder writes the key in a 3 by 5 font; each letter must read as itself.
TEST(PlaceholderArt, TheKeyIsWrittenInLettersThatReadAsThemselves) {
  test::DevServer server;
  const test::RawReply reply = test::rawHttp(server.port(), "GET", "/assets/nowhere/pf0o9.png");
  ASSERT_EQ(reply.status, 200);
  const BitmapDataPtr pic = test::decodedPicture(reply.body);
  ASSERT_TRUE(pic);
  const auto log = server.log();
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back()["placeholder"].get<bool>());
  const std::vector<std::string> letters[] = {
      {"###", "#.#", "###", "#..", "#.."},  // P
      {"###", "#..", "###", "#..", "#.."},  // F
      {".#.", "#.#", "#.#", "#.#", ".#."},  // 0
      {"###", "#.#", "#.#", "#.#", "###"},  // O
      {"###", "#.#", "###", "..#", "###"},  // 9
  };
  for (int i = 0; i < 5; ++i) {
    std::vector<std::string> read;
    for (int row = 0; row < 5; ++row) {
      std::string line;
      for (int col = 0; col < 3; ++col) line += (pic->getPixel32(2 + 4 * i + col, 2 + row) & 0xFFFFFF) == 0xFFFFFF ? '#' : '.';
      read.push_back(line);
    }
    EXPECT_EQ(read, letters[i]) << "letter " << i;
  }
}

TEST(PlaceholderArt, GeneratedPicturesAreServedAndOnlyUnknownKeysGetPlaceholders) {
  test::DevServer server;
  const std::string key = "buildings/townhall/top.1.png";
  const test::RawReply art = test::rawHttp(server.port(), "GET", "/assets/" + key);
  ASSERT_EQ(art.status, 200);
  EXPECT_EQ(art.body, test::readFile(fs::path(QF_CONTENT_DIR) / key));
  EXPECT_EQ(test::rawHttp(server.port(), "GET", "/assets/buildings/../../etc/passwd").status, 400);
  EXPECT_EQ(test::rawHttp(server.port(), "GET", "/assets/buildings//townhall/top.1.png").status, 400);
  const auto log = server.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_FALSE(log[0]["placeholder"].get<bool>());
}

// The server's own log names each placeholder it serves on a line of its own, once, and says
// nothing of a generated picture.
TEST(PlaceholderArt, TheServerLogsEachPlaceholderItServesOnALineOfItsOwn) {
  test::TempDir dir;
  const std::string missing = "worldmap/nothing/drawn/here.png", drawn = "buildings/townhall/top.1.png";
  int port = 0;
  bool asked = false;
  const auto result = test::runProgramUntil(
      QF_DEVSERVER_BIN, {"--port", "0", "--data", (dir.path() / "data").string(), "--exit-with-parent"},
      [&](const std::string& out) {
        if (!asked) {
          const auto at = out.find("port ");
          if (at == std::string::npos || out.find('\n', at) == std::string::npos) return false;
          port = std::atoi(out.c_str() + at + 5);
          for (const std::string& key : {missing, drawn, missing})
            EXPECT_EQ(test::rawHttp(port, "GET", "/assets/" + key).status, 200) << key;
          asked = true;
        }
        return out.find("here.png") != std::string::npos;
      },
      std::chrono::seconds(20));
  ASSERT_TRUE(asked) << result.out;
  std::vector<std::string> placeholderLines;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find("placeholder") != std::string::npos) placeholderLines.push_back(line);
  ASSERT_EQ(placeholderLines.size(), 1u) << result.out;
  EXPECT_NE(placeholderLines[0].find(missing), std::string::npos) << placeholderLines[0];
  EXPECT_EQ(result.out.find(drawn), std::string::npos) << result.out;
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

// The mean colour of the opaque pixels of a sheet's first frame.
struct Mean {
  double r = 0, g = 0, b = 0;
  int opaque = 0;
};
Mean firstFrameMean(const BitmapData& pic, int frameWidth, int frameHeight) {
  Mean m;
  for (int y = 0; y < frameHeight; ++y)
    for (int x = 0; x < frameWidth; ++x) {
      const std::uint32_t px = pic.getPixel32(x, y);
      if ((px >> 24) < 128) continue;
      m.r += (px >> 16) & 0xFF, m.g += (px >> 8) & 0xFF, m.b += px & 0xFF;
      ++m.opaque;
    }
  if (m.opaque) m.r /= m.opaque, m.g /= m.opaque, m.b /= m.opaque;
  return m;
}

TEST(ArtPictures, TheStatusIconsAreAFlameAHeartAndTwoGreenVenoms) {
  struct Case {
    const char* code;
    char dominant;  // the strongest channel of the mark
  };
  for (const Case& c : {Case{"flame", 'r'}, Case{"heart", 'r'}, Case{"venom", 'g'}, Case{"venomBal", 'g'}}) {
    const SPRITES::Sheet* sheet = nullptr;
    for (const SPRITES::Sheet& s : SPRITES::sheets(false))
      if (std::string(s.code) == c.code) sheet = &s;
    ASSERT_NE(sheet, nullptr) << c.code;
    const BitmapDataPtr pic = test::generatedPicture(sheet->key);
    ASSERT_TRUE(pic) << sheet->key;
    const Mean m = firstFrameMean(*pic, static_cast<int>(sheet->width), static_cast<int>(sheet->height));
    ASSERT_GT(m.opaque, 0) << c.code << " draws nothing in its first frame";
    if (c.dominant == 'r') {
      EXPECT_GT(m.r, m.g) << c.code;
      EXPECT_GT(m.r, m.b) << c.code;
    } else {
      EXPECT_GT(m.g, m.r) << c.code;
      EXPECT_GT(m.g, m.b) << c.code;
    }
  }
}

// The outpost defender's lamp, shown in place of its strip, in its owner's relationship colour.
TEST(ArtPictures, TheOutpostDefendersLampsShineInTheirRelationshipsColours) {
  struct Case {
    const char* relationship;
    char dominant;  // 'y': red and green over blue
  };
  for (const Case& c : {Case{"self", 'b'}, Case{"ally", 'g'}, Case{"enemy", 'r'}, Case{"neutral", 'y'}}) {
    const std::string key = std::string("buildings/outpostdefender/") + c.relationship + ".light.png";
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << key;
    const BitmapDataPtr strip = test::generatedPicture("buildings/outpostdefender/anim.1.png");
    ASSERT_TRUE(strip);
    EXPECT_EQ(pic->width(), strip->width()) << key << " takes the strip's place";
    EXPECT_EQ(pic->height(), strip->height()) << key;
    const ArtEntry* frame = ArtData::builtIn().find(key);
    ASSERT_TRUE(frame) << key;
    const Mean m = firstFrameMean(*pic, static_cast<int>(frame->width), static_cast<int>(frame->height));
    ASSERT_GT(m.opaque, 0) << key << " draws nothing in its first frame";
    const double r = m.r, g = m.g, b = m.b;
    switch (c.dominant) {
      case 'r': EXPECT_TRUE(r > g && r > b) << key; break;
      case 'g': EXPECT_TRUE(g > r && g > b) << key; break;
      case 'b': EXPECT_TRUE(b > r && b > g) << key; break;
      default: EXPECT_TRUE(r > b && g > b) << key;
    }
  }
}

}  // namespace
}  // namespace qf
