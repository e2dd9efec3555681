/*
 * Runs the mushrooms of a yard, both as buildings that draw themselves and as a service that
 * plants, grows and harvests them. The service restores the saved crop or plants a first one, then
 * adds mushrooms for the time passed since BASE::_lastSpawnedMushroom. PickWorker queues a job for
 * one mushroom; HasWorker then shakes its pictures step by step and finally hands it to Pick,
 * which pays the find, frees the worker and recycles the building. Saved place and jittered
 * drawing are kept apart: _position and _origin stay put while _pictureAt and _shadowAt move.
 */
#include "buildings/BMUSHROOM.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "buildings/MushroomSpots.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKERS.hpp"

namespace qf {

namespace {

using Json = value::Json;
constexpr double kDegree = 0.0174532925;
constexpr int kType = 7;
constexpr double kSide = 30;
constexpr int kLineMs = 3000;
constexpr const char* kTopArt = "doodad_mushroom_mc";
constexpr const char* kShadowArt = "doodad_mushroom_shadow";
constexpr const char* kRadudArt = "popup_mushroomradud";

// Draws from the simulation's generator, so adding, dropping or reordering calls shifts every
// later draw. Purely visual jitter takes cosmeticRandom instead.
double rnd() { return simulationRandom().nextDouble(); }
int wholeRandom(int below) { return static_cast<int>(std::floor(rnd() * below)); }

// The yard is centred on 0,0 and its edges count as inside: at width 1000, x = 500 is in and 501
// is out.
bool outsideYard(double x, double y) {
  const double w = GLOBAL::_mapWidth(), h = GLOBAL::_mapHeight();
  return x > w / 2 || x < -w / 2 || y > h / 2 || y < -h / 2;
}

bool purchaseWaiting() { return BASE::_pendingPurchase().has_value(); }

void logFailure(const std::string& where, const std::exception& e) {
  LOGGER::Log("err", "MUSHROOMS." + where + ": " + e.what() + " | ");
  GLOBAL::ErrorMessage("");
}

// The shadow clip drawn once into a bitmap with the point where its bounds start: a multiply
// blend of a clip with children would be composited through a canvas-sized layer every frame.
std::pair<BitmapDataPtr, Point> rasterise(const DisplayObject& clip) {
  // Bounds are widened to whole pixels so no edge is cut: from -3.4 to 10.2 gives left = -4 and w
  // = 11 + 4 = 15. The minimum of 1 keeps an empty clip from asking for a zero-sized bitmap.
  const Rect b = clip.getBounds(&clip);
  const double left = std::floor(b.x), top = std::floor(b.y);
  const int w = std::max(1, value::toInt32(std::ceil(b.right()) - left));
  const int h = std::max(1, value::toInt32(std::ceil(b.bottom()) - top));
  auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
  // Shifts the bounds' corner to pixel 0,0; the returned point is what the caller adds back when
  // placing the bitmap.
  bitmap->draw(clip, Matrix::translation(-left, -top));
  return {bitmap, Point{left, top}};
}

// The Radud find, queued with its sound and header picture.
void queueRadudWindow(int amount) {
  clips::LibraryClipPtr window = uiLibrary().build(kRadudArt);
  window->child<TextField>("tTitle")->setHtmlText("<b>" + KEYS::Get("pop_goldenmushroom_title") + "</b>");
  window->child<TextField>("tMessage")
      ->setHtmlText(KEYS::Get("pop_goldenmushroom_desc", Json{{"v1", amount}}));
  POPUPS::Push(window, {}, nullptr, "chaching", "goldmushroom.png");
}

}  // namespace

// --- the building ---

void BMUSHROOM::SetProps() {
  _footprint = {Rect{0, 0, kSide, kSide}};
  _gridCost = {{Rect{0, 0, kSide, kSide}, 10}};
  BFOUNDATION::SetProps();
}

void BMUSHROOM::Setup(const Json& record) {
  // A record without a frame gets 1, and values outside 1 to 5 are clamped, so 9 becomes 5. This
  // has to be settled before PlaceB, because makePictures reads the frame just once, when it
  // builds the clips.
  const int frame = value::toInt32(value::toNumber(record.contains("frame") ? record["frame"] : Json(1)));
  _mushroomFrame = std::clamp(frame, 1, 5);
  BFOUNDATION::Setup(record);
  // Comes after the base has read the record, so a mushroom starts at full health whatever was
  // saved.
  health = maxHealth;
}

std::optional<Json> BMUSHROOM::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  if (record) (*record)["frame"] = _mushroomFrame;
  return record;
}

void BMUSHROOM::PlaceB() {
  BFOUNDATION::PlaceB();
  makePictures();
  // Taken after the base has placed the building; the shaking is measured from this point and
  // returns to it before the pick.
  _origin = _position;
  _pictureAt = _origin;
  _shadowAt = _origin;
  updateRasterData();
}

void BMUSHROOM::makePictures() {
  clips::ClipLibrary& library = uiLibrary();
  // A filled slot is left alone, so placing again keeps the existing pictures, and a later change
  // of _mushroomFrame would not show.
  if (!_rasterData[_RASTERDATA_TOP]) {
    _topPicture = library.build(kTopArt);
    _topPicture->child<Clip>("mc")->gotoAndStop(_mushroomFrame);
    _topPicture->setMouseEnabled(false);
    _topPicture->setMouseChildren(false);
    _topHolder = std::make_shared<Clip>();
    _topHolder->setMouseEnabled(false);
    _topHolder->setMouseChildren(false);
    _topHolder->addChild(_topPicture);
    _offsets[_RASTERDATA_TOP] = {};
    _rasterPt[_RASTERDATA_TOP] = std::make_shared<Point>();
    _rasterData[_RASTERDATA_TOP] = RasterData::create(DisplayObjectPtr(_topHolder),
                                                      _rasterPt[_RASTERDATA_TOP], RasterData::kUnplacedDepth);
  }
  if (!_rasterData[_RASTERDATA_SHADOW]) {
    _shadowPicture = library.build(kShadowArt);
    _shadowPicture->gotoAndStop(_mushroomFrame);
    _shadowPicture->setMouseEnabled(false);
    _shadowPicture->setMouseChildren(false);
    // The bitmap starts at the shadow's bounds, so its slot needs that corner as offset, whereas
    // the top is drawn as a live clip around its own origin and has offset zero.
    auto [bitmap, at] = rasterise(*_shadowPicture);
    m_shadowBMD = bitmap;
    _offsets[_RASTERDATA_SHADOW] = at;
    _rasterPt[_RASTERDATA_SHADOW] = std::make_shared<Point>();
    _rasterData[_RASTERDATA_SHADOW] = RasterData::create(bitmap, _rasterPt[_RASTERDATA_SHADOW],
                                                         MAP::DEPTH_SHADOW, BlendMode::Multiply, true);
  }
}

void BMUSHROOM::updateRasterData() {
  // The base refresh goes first so that placePictures has the last word on the canvas points and
  // the jitter is kept.
  BFOUNDATION::updateRasterData();
  placePictures();
}

// Writes into the existing points instead of replacing them, since the raster items share those
// pointers.
void BMUSHROOM::placePictures() {
  if (m_isCleared) return;
  const std::pair<std::uint32_t, const Point*> layers[] = {{_RASTERDATA_TOP, &_pictureAt},
                                                           {_RASTERDATA_SHADOW, &_shadowAt}};
  for (const auto& [slot, at] : layers) {
    if (!_rasterData[slot] || !_rasterPt[slot]) continue;
    *_rasterPt[slot] = {at->x + _offsets[slot].x - MAP::kOffsetX, at->y + _offsets[slot].y - MAP::kOffsetY};
  }
}

void BMUSHROOM::showPicking() {
  if (_topPicture) _topPicture->setAlpha(0.5);
}

void BMUSHROOM::Render(const std::string& state) {
  // Returns before noting the state as drawn, so the first call after the catch-up still
  // refreshes.
  if (BASE::_catchupTime() > 0) return;
  const int level = static_cast<int>(_lvl.Get());
  if (_drawn && state == _drawnState && level == _drawnLevel) return;
  updateRasterData();
  _drawn = true;
  _drawnState = state;
  _drawnLevel = level;
}

void BMUSHROOM::HasWorker() {
  // With _shake starting at 0, 61 calls shake and the 62nd picks. A waiting purchase prolongs the
  // shaking, as Pick would refuse. Pick recycles the building, hence the immediate return.
  if (_shake > 60 && !purchaseWaiting()) {
    _pictureAt = _origin;
    _shadowAt = _origin;
    placePictures();
    MUSHROOMS::Pick(*this);
    return;
  }
  if (_shake % 2 == 0) {
    // Only drawn: the pictures jitter around the origin, the building stays where it is.
    Random& r = cosmeticRandom();
    _pictureAt = {_origin.x - 2 + r.nextDouble() * 4, _origin.y - 2 + r.nextDouble() * 4};
    _shadowAt = {_origin.x - 1 + r.nextDouble() * 2, _origin.y - 1 + r.nextDouble() * 2};
  }
  ++_shake;
  updateRasterData();
}

void BMUSHROOM::Click(Event* event) {
  if (TUTORIAL::isRunning() || _picking) return;
  BFOUNDATION::Click(event);
}

// --- the service ---

bool MUSHROOMS::guarded() {
  // True means the service must do nothing. The flag counts in "build" mode alone; the main yard
  // is required in every mode.
  if (GLOBAL::mode() == "build" && !GLOBAL::flagTruthy("mushrooms")) return true;
  return !BASE::isMainYard();
}

BMUSHROOM* MUSHROOMS::create(double x, double y, std::uint32_t id, int frame) {
  // The cast gives null when the factory yields nothing or another class, and then no record is
  // applied.
  auto* made = dynamic_cast<BMUSHROOM*>(BASE::addBuildingC(kType));
  if (!made) return nullptr;
  made->Setup(Json{{"X", x}, {"Y", y}, {"id", id}, {"t", kType}, {"frame", frame}});
  return made;
}

void MUSHROOMS::Setup() {
  if (guarded()) return;
  std::uint32_t count = 0;
  try {
    // Zero marks a yard that never had mushrooms: five rings of four, 20 in all, at radii 400 to
    // 800, with centres 60 degrees apart and turned by a common random twist.
    if (BASE::_lastSpawnedMushroom() == 0) {
      BASE::_mushroomList().clear();
      const int twist = wholeRandom(360);
      for (int ring = 1; ring <= 5; ++ring) {
        const double radius = 100.0 * ring + 300;
        const double angle = (60.0 * ring + twist) * kDegree;
        const double cx = std::sin(angle) * radius, cy = std::cos(angle) * radius;
        const double a = 100 + wholeRandom(80), b = 100 + wholeRandom(80);
        for (int k = 0; k < 4; ++k) {
          const int frame = 1 + wholeRandom(5);
          // Two independent angles scatter the points over a box around the ring's centre rather
          // than along an ellipse.
          const double d1 = wholeRandom(360) * kDegree, d2 = wholeRandom(360) * kDegree;
          // Snaps to tens toward zero: 437 becomes 430 and -437 becomes -430.
          const double x = std::trunc((cx + std::sin(d1) * a) / 10) * 10;
          const double y = std::trunc((cy + std::cos(d2) * b) / 10) * 10;
          create(x, y, count++, frame);
        }
      }
      BASE::_lastSpawnedMushroom() = GLOBAL::Timestamp();
    } else {
      auto& list = BASE::_mushroomList();
      const std::size_t n = std::min<std::size_t>(list.size(), kMaxCrop);
      for (std::size_t i = 0; i < n; ++i) {
        const Json& entry = list[i];
        // An entry is frame, x, y; a shorter one is skipped and uses up no id.
        if (!entry.is_array() || entry.size() < 3) continue;
        const double x = value::toNumber(entry[1]), y = value::toNumber(entry[2]);
        if (outsideYard(x, y)) {
          Spawn(1);
        } else {
          create(x, y, count, value::toInt32(value::toNumber(entry[0])));
        }
        ++count;
      }
      if (list.size() > kMaxCrop) list.resize(kMaxCrop);
    }
  } catch (const std::exception& e) {
    logFailure("SetupA", e);
  }
  try {
    const std::int64_t now = GLOBAL::Timestamp();
    // Whole periods only: two and a half give 2, and the half is dropped because the clock
    // restarts at now.
    std::int64_t periods = (now - BASE::_lastSpawnedMushroom()) / kPeriod;
    if (periods > 0) {
      BASE::_lastSpawnedMushroom() = now;
      periods = std::min<std::int64_t>(periods, kMaxGrowth);
      // Growth stops once the crop reaches kMaxGrowth; a larger crop makes this negative and
      // nothing is spawned.
      periods = std::min<std::int64_t>(periods, kMaxGrowth - static_cast<std::int64_t>(count));
      if (periods > 0) Spawn(static_cast<int>(periods));
    }
  } catch (const std::exception& e) {
    logFailure("SetupB", e);
  }
}

void MUSHROOMS::Spawn(int count) {
  if (guarded()) return;
  BASE::_lastSpawnedMushroom() = GLOBAL::Timestamp();
  LOGGER::Stat(Json::array({35, count}));
  const double w = GLOBAL::_mapWidth(), h = GLOBAL::_mapHeight();
  const std::vector<Rect> footprint = {Rect{0, 0, kSide, kSide}};
  for (int i = 0; i < count; ++i) {
    const int frame = 1 + wholeRandom(5);
    for (int t = 0; t < kSpawnTries; ++t) {
      // Reaches 200 past each edge: at width 1000, x runs from 700 down to -700.
      const double x = std::trunc(200 + w / 2 - rnd() * (w + 400));
      const double y = std::trunc(200 + h / 2 - rnd() * (h + 400));
      // The blocked test applies to spots inside the yard. If every try is blocked, this mushroom
      // is dropped without using a building number.
      if (!outsideYard(x, y) && GRID::FootprintBlocked(footprint, GRID::ToISO(x, y, 0), true)) continue;
      ++BASE::_buildingCount();
      create(x, y, static_cast<std::uint32_t>(BASE::_buildingCount()), frame);
      break;
    }
  }
}

void MUSHROOMS::PickWorker(BMUSHROOM& mushroom) {
  if (mushroom._picking) return;
  // The job key must match the one Pick removes, or the worker would stay on the job.
  if (QUEUE::Add("mushroom" + std::to_string(mushroom._id), &mushroom)) {
    mushroom.showPicking();
    mushroom._picking = true;
    mushroom.updateRasterData();
  } else {
    POPUPS::DisplayWorker(2, static_cast<int>(mushroom._id));
  }
}

bool MUSHROOMS::IsRadudSpot(double x, double y) { return mushrooms::isRadudSpot(x, y); }

bool MUSHROOMS::Pick(BMUSHROOM& mushroom) {
  // A golden find makes a purchase itself, so no pick may start while another is pending.
  if (purchaseWaiting()) return false;
  auto& quests = QUESTS::_global();
  if (!quests.is_object()) quests = Json::object();
  quests["mushroomspicked"] = QUESTS::counter("mushroomspicked") + 1;
  int amount = 0;
  std::string line;
  if (IsRadudSpot(mushroom._position.x, mushroom._position.y)) {
    quests["goldmushroomspicked"] = QUESTS::counter("goldmushroomspicked") + 1;
    // Rolls 1 to 3 and folds 3 into 1, so the smaller prize is twice as likely: a draw of 0.8
    // gives 3, then 1, and pays 3 Raduds; a draw of 0.5 gives 2 and pays 8.
    int k = static_cast<int>(std::floor(rnd() * 3 + 1));
    if (k == 3) k = 1;
    BASE::Purchase("MUSHROOM" + std::to_string(k), 1, "MUSHROOMS");
    amount = k == 1 ? 3 : 8;
    line = KEYS::Get("pop_mushroom_msg1", Json{{"v1", amount}});
    queueRadudWindow(amount);
  } else {
    line = KEYS::Get("pop_mushroom_msg" + std::to_string(2 + wholeRandom(3)));
    BASE::Save();
  }
  LOGGER::Stat(Json::array({34, amount}));
  QUESTS::Check();
  // The released worker walks off with its done-saying, then tells what it found.
  WORKERS::Say(line, QUEUE::Remove("mushroom" + std::to_string(mushroom._id), true, &mushroom), kLineMs);
  // Last, because the steps above still use the mushroom's position, id and queue entry.
  mushroom.RecycleC();
  return true;
}

}  // namespace qf
