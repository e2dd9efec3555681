/*
 * Blends monsters into goo and runs the animation that shows it. Prep only updates the quest
 * counters; Blend pays the goo, makes the parcels and adds to _blend, while BlendGuardian adds to
 * _blend without paying. A positive _blend makes TickFast step AnimFrame, which throws the gore at
 * frame 15; TickFast then clears _blend and lets the run play on to frame 52. GLOBAL::_bJuicer
 * points at the finished juicer: Constructed or Setup sets it and RecycleC clears it.
 */
#include "buildings/BUILDING9.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BuildingBrag.hpp"
#include "buildings/GridCosts.hpp"
#include "effects/GIBLETS.hpp"
#include "effects/ResourceParcels.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/reader.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/QUESTS.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kJuicedResource = 4;
constexpr int kSurfaceGoo = 4, kAshdeepGoo = 8;
// The animation's frames: the sound, the gore and last parcel, the end of the run.
constexpr int kSoundFrame = 1, kGoreFrame = 15, kEndFrame = 52;
constexpr int kJuiceFrameWidth = 60, kJuiceFrameHeight = 39;
// Caps the blend before the level's factor is applied, so the gore count can still end above 70.
constexpr std::int64_t kMostGore = 70;
// Also the highest frame that counts as rest: TickFast goes on without a blend only above it.
constexpr int kLoadedFrame = 2;

double juicePrice(const std::string& id) { return CREATURES::GetProperty(id, "cResource", 0, true); }

// Adds to a quest counter (counters are whole numbers).
std::int64_t addToCounter(const char* name, std::int64_t amount) {
  const std::int64_t v = QUESTS::counter(name) + amount;
  QUESTS::_global()[name] = v;
  return v;
}

}  // namespace

BUILDING9::BUILDING9() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 80, 80}};
  _gridCost = GridCosts{{Rect{0, 0, 80, 80}, 50}};
  _spoutPoint = Point{0, 12};
  _spoutHeight = 28;
}

// Any level other than 2 or 3 gets 0.6. Description writes the same shares out as 60, 80 and 100,
// so the two must change together.
double BUILDING9::shareAt(std::int64_t level) { return level == 2 ? 0.8 : level == 3 ? 1.0 : 0.6; }

void BUILDING9::Prep(const std::string& creatureID) {
  const std::int64_t count = addToCounter("monstersblended", 1);
  // The counter takes a flat 0.7 of the price, rounded up, whatever the juicer's level: a price of
  // 101 counts as 71.
  addToCounter("monstersblendedgoo", value::toInt64(std::ceil(juicePrice(creatureID) * 0.7)));
  ACHIEVEMENTS::Check("monstersblended", static_cast<double>(count));
  QUESTS::Check();
  if (inBuildMode()) BASE::Save();
}

// Several monsters may arrive during one run: their amounts add up in _blend, but each is paid for
// at once. At level 2 a price of 1000 with factor 0.5 pays 400, while the parcels show 800.
void BUILDING9::Blend(double amount, const std::string& creatureID, double factor) {
  _blend += value::toInt64(amount);
  _guardian = 0;
  const double share = shareAt(_lvl.Get());
  const double price = juicePrice(creatureID);
  const double goo = std::ceil(price * share * factor);
  // An Ashdeep monster juiced on a surface yard pays into the Ashdeep resources.
  const bool ashdeep = BASE::isAshdeepCreep(creatureID) && !BASE::isAshdeepMainYardOrOutpost();
  // A payout that is zero, negative or not finite is not funded; the parcels are made all the
  // same.
  if (std::isfinite(goo) && goo > 0) BASE::Fund(kJuicedResource, goo, false, nullptr, ashdeep);
  _lastType = creatureID.rfind("IC", 0) == 0 ? kAshdeepGoo : kSurfaceGoo;
  // The parcels show the full share; the health factor only cuts the payout.
  ResourcePackages::Create(_lastType, this, std::ceil(price * share));
}

void BUILDING9::BlendGuardian(double amount) {
  _blend += value::toInt64(amount);
  // The latest arrival decides for the whole run: this flag picks the champion's gore and drops
  // the last parcel, until Blend sets it back to 0.
  _guardian = 1;
}

void BUILDING9::TickFast() {
  BFOUNDATION::TickFast();
  // Steps on every second fast tick. A blend starts a run from rest; once _blend is cleared at
  // frame 15, the frame test alone carries the run to its end. During catch-up nothing steps and
  // _blend waits.
  if (_animLoaded && !GLOBAL::_catchup() && (_blend > 0 || animTick() > kLoadedFrame) && _frameNumber % 2 == 0) {
    AnimFrame();
    if (animTick() == kSoundFrame) SOUNDS::Play("juice");
    if (animTick() == kGoreFrame) {
      // AnimFrame has just used _blend for the gore, so it may be cleared only after that call.
      // What arrives from here on starts another run after this one.
      _blend = 0;
      if (_guardian == 0) ResourcePackages::Create(_lastType, this, 1);
    }
    // Back to 0, which is rest unless a new blend is waiting.
    if (animTick() == kEndFrame) animTick() = 0;
  }
  ++_frameNumber;
}

void BUILDING9::AnimFrame(bool advance) {
  const AnimStrip& a = _anims[0];
  if (a.strip && a.frame && !GLOBAL::_catchup()) {
    // The strip holds the frames side by side, 60 pixels apart: frame 3 starts at x 180. The frame
    // is drawn before the tick moves on.
    a.frame->copyPixels(*a.strip, IntRect{kJuiceFrameWidth * _animTick, 0, kJuiceFrameWidth, kJuiceFrameHeight}, Point{0, 0});
    updateRasterData();
  }
  // The picture's arrival only draws the current frame.
  if (!advance) return;
  ++_animTick;
  const std::int64_t level = _lvl.Get();
  const double factor = level == 2 ? 1.2 : level == 3 ? 1.4 : 1;
  // A blend of 100 at level 2 is cut to 70 and gives 84 pieces.
  const int gore = static_cast<int>(std::trunc(static_cast<double>(std::min(_blend, kMostGore)) * factor));
  if (_animTick != kGoreFrame) return;
  const Point spout{_spoutPoint.x + x(), _spoutPoint.y + y()};
  if (_guardian == 0)
    GIBLETS::Create(spout, 0.8, 100, gore, _spoutHeight);
  else
    GIBLETS::Create(spout, 2, 1000, gore);
}

void BUILDING9::Description() {
  BFOUNDATION::Description();
  const std::int64_t level = _lvl.Get();
  // Only levels 1 and 2 have a next share to tell; at other levels, or without upgrade costs, the
  // base's text stays.
  if (_upgradeCosts.empty() || level < 1 || level > 2) return;
  _upgradeDescription = KEYS::Get("building_juicer_conversion",
                                  Json{{"v1", level == 1 ? 60 : 80}, {"v2", level == 1 ? 80 : 100}});
}

void BUILDING9::Constructed() {
  BFOUNDATION::Constructed();
  // Set before the early return, so the pointer is right in every mode and yard; only the brag
  // window is limited.
  GLOBAL::_bJuicer() = this;
  if (!inBuildMode() || !BASE::isMainYard()) return;
  showBuildingBrag(KEYS::Get("pop_juicerbuilt_title"), KEYS::Get("pop_juicerbuilt_body"),
                   Json::array({"build-mjl", KEYS::Get("pop_juicerbuilt_streamtitle"),
                                KEYS::Get("pop_juicerbuilt_streambody"), "build-monsterjuiceloosener.png"}));
}

void BUILDING9::Upgraded() {
  BFOUNDATION::Upgraded();
  if (!inBuildMode()) return;
  const std::int64_t level = _lvl.Get();
  // Rounded rather than cut, so that a share that is not exact in binary cannot lose a percent.
  const auto percent = static_cast<std::int64_t>(std::lround(shareAt(level) * 100));
  showBuildingBrag(KEYS::Get("pop_juicerupgraded_title"),
                   KEYS::Get("pop_juicerupgraded_body", Json{{"v1", level}, {"v2", percent}}),
                   Json::array({"upgrade-fl-" + std::to_string(level),
                                KEYS::Get("pop_juicerupgraded_streamtitle", Json{{"v1", level}}),
                                KEYS::Get("pop_juicerupgraded_streambody"), "upgrade-monsterjuiceloosener.png"}));
}

void BUILDING9::RecycleC() {
  // Cleared before the base recycles, so that the pointer no longer leads to a juicer being taken
  // down.
  GLOBAL::_bJuicer() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING9::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // A juicer still under construction is left out here; Constructed sets the pointer when it is
  // done.
  if (!isBuilding()) GLOBAL::_bJuicer() = this;
  const value::Reader r(record);
  // Older records kept the quest counters on the juicer.
  if (r.has("tjc")) QUESTS::_global()["monstersblended"] = r.whole("tjc");
  if (r.has("tjg")) QUESTS::_global()["monstersblendedgoo"] = r.whole("tjg");
  _animRandomStart = false;
  animTick() = kLoadedFrame;
}

}  // namespace qf
