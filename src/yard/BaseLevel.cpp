// Base value, points and level with its announcement, and the footprint ellipses battle code
// tests overlap with.
#include <cmath>
#include <numbers>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "catalogue/building_props.hpp"
#include "chat/Chat.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"
#include "yard/LevelPoints.hpp"
#include "yard/OpenNeighbours.hpp"

namespace qf {

namespace {

using levels::kLevels;

constexpr const char* kLevelUpArt = "popup_levelup";


// The level-up window, drawn only when the popup queue comes to it: its brag button posts the
// feed story and moves the queue on.
void queueLevelUpWindow(int level) {
  const value::Json v1{{"v1", level}};
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  const std::string number = std::to_string(level);
  // The story is put together when the window is queued and copied into the click handler, which
  // runs long after this function has returned.
  const value::Json story = value::Json::array(
      {"levelup" + number, KEYS::Get(ashdeep ? "ash_pop_levelup_streamtitle" : "pop_levelup_streamtitle", v1),
       KEYS::Get(ashdeep ? "ash_pop_levelup_body" : "pop_levelup_body"), "levelup/levelup" + number + ".v2.png"});
  clips::LibraryClipPtr window = uiLibrary().build(kLevelUpArt);
  window->child<TextField>("tTitle")->setHtmlText("<b>" + KEYS::Get("pop_levelup_title") + "</b>");
  window->child<TextField>("tHeadline")->setHtmlText(KEYS::Get("pop_levelup_headline", v1));
  window->child<TextField>("tBody")->setHtmlText(KEYS::Get("pop_levelup_body"));
  auto brag = window->child<Button>("bAction");
  brag->SetupKey("btn_brag");
  brag->Highlight(true);
  brag->addEventListener(events::kClick, [story](Event&) {
    GLOBAL::CallJS("sendFeed", story);
    POPUPS::Next();
  });
  POPUPS::Push(window, {}, nullptr, "levelup", "levelup.v2.png");
}

// Matches on the class string, so a building of these four classes adds nothing to the base value
// whatever its cost or level.
bool leftOutOfValue(const BFOUNDATION& b) {
  return b._class == "decoration" || b._class == "enemy" || b._class == "immovable" || b._class == "trap";
}

const catalogue::BuildingProps* record(int type) { return GLOBAL::buildingRecord(type); }

// Either sign is enough: the C++ type or type number 7. The pointer is read without a check, so
// callers rule out null first.
bool isMushroom(const BFOUNDATION* b) {
  return dynamic_cast<const BMUSHROOM*>(b) != nullptr || b->_type == 7;
}

// Both ellipses of an overlap test; the whole part of the centre distance against the sum.
bool overlaps(const BFOUNDATION& b, double x, double y, double size, double angle) {
  // The building's centre lies _middle below its y. Each edge distance is taken towards the other
  // centre, hence the two opposite angles. EllipseEdgeDistance expects full widths and halves
  // them: a size of 100 reaches 50 sideways, while a building's _size of 100 reaches 25.
  const double cx = b.x, cy = b.y + b._middle;
  const double d1 = BASE::EllipseEdgeDistance(std::atan2(y - cy, x - cx), size, size * angle);
  const double d2 =
      BASE::EllipseEdgeDistance(std::atan2(cy - y, cx - x), b._size * 0.5, b._size * 0.5 * angle);
  const double dist = std::trunc(std::hypot(x - cx, y - cy));
  // Ellipses that just touch do not overlap, but the dropped fraction counts in favour of overlap:
  // a distance of 75.9 against a sum of 75.5 passes as 75.
  return dist < d1 + d2;
}

}  // namespace

const std::array<std::int64_t, 100>& BASE::s_levels() { return kLevels; }

// Adds up build time and the four resource costs of each building's current level only, then takes
// a tenth, rounded up: a sum of 1234 gives 124.
double BASE::CalcBaseValue() {
  double sum = 0;
  const bool outpost = isOutpost();
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || leftOutOfValue(*b)) continue;
    // Outside an outpost, a building still under construction counts for nothing until its
    // countdown ends.
    if (!outpost && b->_countdownBuild.Get() > 0) continue;
    const catalogue::BuildingProps* props = record(b->_type);
    if (!props || !props->costs) continue;
    const std::int64_t level = std::max<std::int64_t>(1, b->_lvl.Get());
    // A level beyond the cost table drops the building from the sum; it is not priced at the last
    // known level.
    if (level > static_cast<std::int64_t>(props->costs->size())) continue;
    const catalogue::CostLevel& cost = (*props->costs)[static_cast<std::size_t>(level - 1)];
    sum += static_cast<double>(cost.time) + cost.r1 + cost.r2 + cost.r3 + cost.r4;
  }
  const double value = std::ceil(sum * 0.1);
  // The stored value only rises here, so losing a building does not lower the level. The returned
  // value is the fresh one and may be smaller.
  if (isMainYardOrAshdeepMainYard() && value > _baseValue()) _baseValue() = value;
  return value;
}

void BASE::PointsAdd(double points) { _basePoints() = std::floor(_basePoints() + points); }

// More than a getter: it refreshes the base value and, in build mode, may announce, save and
// broadcast a new level.
BaseLevelInfo BASE::BaseLevel() {
  CalcBaseValue();
  const double total = _basePoints() + _baseValue();
  BaseLevelInfo info;
  info.points = value::toInt64(total);
  // There is no break, so the last threshold reached wins. Stopping at 99 keeps the i + 1 lookup
  // inside the 100 entries and makes 99 the highest level.
  for (std::size_t i = 0; i < 99; ++i) {
    if (total >= static_cast<double>(kLevels[i])) {
      info.level = static_cast<int>(i) + 1;
      info.lower = kLevels[i];
      info.upper = kLevels[i + 1];
      info.needed = info.upper - info.points;
    }
  }
  const bool build = GLOBAL::mode() == "build";
  if (GLOBAL::_render() && info.level > _baseLevel() && info.level > 1 && build) {
    // A previous level of 0 means none was noted yet: the level is stored and logged, but there is
    // no window, save or broadcast.
    info.leveled = _baseLevel() > 0;
    // Noted before anything is shown or reported: the statistic reads the level again.
    _baseLevel() = info.level;
    if (info.leveled && TUTORIAL::_stage() > TUTORIAL::kOverStage) queueLevelUpWindow(info.level);
    LOGGER::Stat(value::Json::array({33, info.level}));
  }
  if (info.leveled) {
    Save();
    neighbours::broadcastDisplayNameUpdate(info.level);
  }
  if (build) LOGIN::_playerLevel() = info.level;
  return info;
}

double BASE::EllipseEdgeDistanceSqrd(double angle, double width, double height) {
  // Semi-axes come from whole sizes: a width of 41.9 gives 20.5.
  const double a = std::trunc(width) / 2, b = std::trunc(height) / 2;
  const double t = std::tan(angle);
  // Where the ray y = t * x meets the ellipse. With width 100, height 50 and angle 0, x is 50 and
  // the result 2500.
  double x = std::pow(std::pow(a, -2) + t * t * std::pow(b, -2), -0.5);
  const double degrees = angle * 180 / std::numbers::pi;
  if (degrees < -90 || degrees > 90) x = -x;
  const double y = t * x;
  return x * x + y * y;
}

double BASE::EllipseEdgeDistance(double angle, double width, double height) {
  return std::sqrt(EllipseEdgeDistanceSqrd(angle, width, height));
}

// Appends to the list without clearing it, so earlier entries stay.
void BASE::GetBuildingOverlap(double x, double y, double size, std::vector<BFOUNDATION*>& out) {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || isMushroom(b)) continue;
    if (overlaps(*b, x, y, size, _angle())) out.push_back(b);
  }
}

// Stops at the first hit. Mushrooms never count, whatever the flags.
bool BASE::BuildingOverlap(Point p, int size, bool skipTraps, bool skipDestroyed, bool skipDecorations,
                           bool skipImmovable) {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || isMushroom(b)) continue;
    if (skipTraps && b->_class == "trap") continue;
    if (skipDestroyed && b->health <= 0) continue;
    if (skipDecorations && b->_class == "decoration") continue;
    if (skipImmovable && (b->_class == "immovable" || b->_class == "enemy")) continue;
    if (overlaps(*b, p.x, p.y, size, _angle())) return true;
  }
  return false;
}

}  // namespace qf

namespace qf::neighbours {

void broadcastDisplayNameUpdate(int level) {
  CallTrace::note("Chat._qfnChat.broadcastDisplayNameUpdate");
  // Recorded before the chat is looked up, so the level is noted even when there is no chat.
  calls().displayNameLevels.push_back(level);
  if (const auto& chat = Chat::_qfnChat()) chat->broadcastDisplayNameUpdate(level);
}

}  // namespace qf::neighbours
