#include "buildings/BMUSHROOM.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using Json = value::Json;
constexpr double kDegree = 0.0174532925;
constexpr int kType = 7;
constexpr double kSide = 30;

double rnd() { return simulationRandom().nextDouble(); }
int wholeRandom(int below) { return static_cast<int>(std::floor(rnd() * below)); }

bool outsideYard(double x, double y) {
  const double w = GLOBAL::_mapWidth(), h = GLOBAL::_mapHeight();
  return x > w / 2 || x < -w / 2 || y > h / 2 || y < -h / 2;
}

bool purchaseWaiting() { return BASE::_pendingPurchase().has_value(); }

void logFailure(const std::string& where, const std::exception& e) {
  LOGGER::Log("err", "MUSHROOMS." + where + ": " + e.what() + " | ");
  GLOBAL::ErrorMessage("");
}

}  // namespace

// --- the building ---

void BMUSHROOM::SetProps() {
  _footprint = {Rect{0, 0, kSide, kSide}};
  _gridCost = {{Rect{0, 0, kSide, kSide}, 10}};
  BFOUNDATION::SetProps();
}

void BMUSHROOM::Setup(const Json& record) {
  const int frame = value::toInt32(value::toNumber(record.contains("frame") ? record["frame"] : Json(1)));
  _mushroomFrame = std::clamp(frame, 1, 5);
  BFOUNDATION::Setup(record);
  health = maxHealth;
}

std::optional<Json> BMUSHROOM::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  if (record) (*record)["frame"] = _mushroomFrame;
  return record;
}

void BMUSHROOM::PlaceB() {
  BFOUNDATION::PlaceB();
  _origin = _position;
  updateRasterData();
}

void BMUSHROOM::Render(const std::string& state) {
  if (BASE::_catchupTime() > 0) return;
  const int level = static_cast<int>(_lvl.Get());
  if (_drawn && state == _drawnState && level == _drawnLevel) return;
  updateRasterData();
  _drawn = true;
  _drawnState = state;
  _drawnLevel = level;
}

void BMUSHROOM::HasWorker() {
  if (_shake > 60 && !purchaseWaiting()) {
    _position = _origin;
    MUSHROOMS::Pick(*this);
    return;
  }
  if (_shake % 2 == 0) {
    // The shake is only drawn: it jitters the pictures around the origin, never the building.
    cosmeticRandom().nextDouble();
  }
  ++_shake;
  updateRasterData();
}

void BMUSHROOM::Click(Event* event) {
  if (TUTORIAL::_stage() < 200 || _picking) return;
  BFOUNDATION::Click(event);
}

// --- the service ---

bool MUSHROOMS::guarded() {
  if (GLOBAL::mode() == "build" && !GLOBAL::flagTruthy("mushrooms")) return true;
  return !BASE::isMainYard();
}

BMUSHROOM* MUSHROOMS::create(double x, double y, std::uint32_t id, int frame) {
  auto* made = dynamic_cast<BMUSHROOM*>(BASE::addBuildingC(kType));
  if (!made) return nullptr;
  made->Setup(Json{{"X", x}, {"Y", y}, {"id", id}, {"t", kType}, {"frame", frame}});
  return made;
}

void MUSHROOMS::Setup() {
  if (guarded()) return;
  std::uint32_t count = 0;
  try {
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
          const double d1 = wholeRandom(360) * kDegree, d2 = wholeRandom(360) * kDegree;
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
    std::int64_t periods = (now - BASE::_lastSpawnedMushroom()) / kPeriod;
    if (periods > 0) {
      BASE::_lastSpawnedMushroom() = now;
      periods = std::min<std::int64_t>(periods, kMaxGrowth);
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
      const double x = std::trunc(200 + w / 2 - rnd() * (w + 400));
      const double y = std::trunc(200 + h / 2 - rnd() * (h + 400));
      if (!outsideYard(x, y) && GRID::FootprintBlocked(footprint, GRID::ToISO(x, y, 0), true)) continue;
      ++BASE::_buildingCount();
      create(x, y, static_cast<std::uint32_t>(BASE::_buildingCount()), frame);
      break;
    }
  }
}

void MUSHROOMS::PickWorker(BMUSHROOM& mushroom) {
  if (mushroom._picking) return;
  if (QUEUE::Add("mushroom" + std::to_string(mushroom._id), &mushroom)) {
    mushroom._picking = true;  // the top picture shows it half transparent while the worker walks
    mushroom.updateRasterData();
  } else {
    POPUPS::DisplayWorker(2, kType);
  }
}

bool MUSHROOMS::IsRadudSpot(double x, double y) {
  Random seeded(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::trunc(x * y))));
  return static_cast<int>(std::floor(seeded.nextDouble() * 4)) == 0;
}

bool MUSHROOMS::Pick(BMUSHROOM& mushroom) {
  if (purchaseWaiting()) return false;
  auto& quests = QUESTS::_global();
  if (!quests.is_object()) quests = Json::object();
  quests["mushroomspicked"] = QUESTS::counter("mushroomspicked") + 1;
  int amount = 0;
  if (IsRadudSpot(mushroom._position.x, mushroom._position.y)) {
    quests["goldmushroomspicked"] = QUESTS::counter("goldmushroomspicked") + 1;
    int k = static_cast<int>(std::floor(rnd() * 3 + 1));
    if (k == 3) k = 1;
    BASE::Purchase("MUSHROOM" + std::to_string(k), 1, "MUSHROOMS");
    amount = k == 1 ? 3 : 8;
  } else {
    BASE::Save();
  }
  LOGGER::Stat(Json::array({34, amount}));
  QUESTS::Check();
  QUEUE::Remove("mushroom" + std::to_string(mushroom._id), true, &mushroom);
  mushroom.RecycleC();
  return true;
}

}  // namespace qf
