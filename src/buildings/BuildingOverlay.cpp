/*
 * Keeps one small overlay for each building, filed by building id, and redraws its label, progress
 * bar and health bar from the building's own counters. Setup builds the record and then runs
 * Update. Update asks progressState for a label state and a strip, compares them with what the
 * record last showed, and copies pixels when they differ or when the label is forced. Strip sheets
 * and label pictures are drawn once and shared by the records. While rendering is on, Update
 * creates a missing record itself, so a caller need not run Setup first.
 */
#include "buildings/BuildingOverlay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "display/ImageText.hpp"
#include "platform/fx/filters.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"

namespace qf {
namespace {

constexpr std::array<const char*, 4> kStates = {"upgrading", "repairing", "building", "fortifying"};

struct Shared {
  std::map<std::string, BitmapDataPtr> labels;
  int labelWidth = 0;
  bool labelsMade = false;
};

Shared& shared() {
  static Shared s;
  return s;
}

std::map<std::uint32_t, BuildingOverlay::Record>& records() {
  static std::map<std::uint32_t, BuildingOverlay::Record> m;
  return m;
}

// Runs its body once, on the first Setup, so the labels keep the text and glow they were given
// then.
void makeLabels() {
  Shared& s = shared();
  if (s.labelsMade) return;
  s.labelsMade = true;
  fx::GlowFilter glow;
  glow.color = 0x000000;
  glow.alpha = 1;
  glow.blurX = glow.blurY = 2;
  glow.strength = 4;
  glow.quality = 1;
  std::vector<fx::BitmapFilter> filters{glow};
  for (const char* state : kStates) {
    BitmapDataPtr pic = ImageText::Get(KEYS::Get(std::string("bdg_state_") + state), 9, 0, filters);
    // A transparent pixel stands in for a missing picture, so the width and rect of an entry can
    // be read without a null check.
    if (!pic) pic = std::make_shared<BitmapData>(1, 1, true, 0);
    // The widest label sets the width of the text bitmap in Setup, and Update centres the narrower
    // ones within it.
    s.labelWidth = std::max(s.labelWidth, pic->width());
    s.labels[state] = std::move(pic);
  }
}

// The strip sheets are our own art: a dark frame with a coloured fill whose length follows the strip.
BitmapData makeSheet(int strips, bool health) {
  const int w = BuildingOverlay::kBarWidth, h = BuildingOverlay::kStripHeight;
  BitmapData sheet(w, h * strips, true, 0);
  for (int n = 0; n < strips; ++n) {
    const int y = n * h;
    sheet.fillRect({0, y, w, h}, 0xFF101010);
    // Progress fills as n grows; health empties as n grows (strip 0 is full health).
    const double share = health ? 1.0 - static_cast<double>(n) / (strips - 1) : static_cast<double>(n + 1) / strips;
    // The frame takes one pixel on each side, which leaves 49 of the 51 for the fill. Progress
    // strip 0 gets round(49 / 50) = 1 pixel and strip 49 gets all 49, while the last health strip
    // has share 0 and stays an empty frame.
    const int fill = static_cast<int>(std::lround((w - 2) * share));
    const std::uint32_t colour = health ? (n < 7 ? 0xFF3CC83C : n < 13 ? 0xFFE6C828 : 0xFFD23228) : 0xFF3C8CE6;
    if (fill > 0) sheet.fillRect({1, y + 1, fill, h - 2}, colour);
  }
  return sheet;
}

// An index outside the table gives time 0, which progressStrip turns into strip 0 instead of a
// division by zero.
double costTime(const std::vector<catalogue::CostLevel>* costs, std::int64_t index) {
  if (!costs || index < 0 || static_cast<std::size_t>(index) >= costs->size()) return 0;
  return (*costs)[static_cast<std::size_t>(index)].time;
}

void clearBitmap(BitmapData& b) { b.fillRect(b.rect(), 0); }

// A strip is opaque and as large as the bar bitmap, so the copy covers the old picture without a
// clear first.
void copyStrip(BitmapData& target, const BitmapData& sheet, int strip) {
  target.copyPixels(sheet, {0, strip * BuildingOverlay::kStripHeight, BuildingOverlay::kBarWidth,
                            BuildingOverlay::kStripHeight},
                    Point{0, 0});
}

// Detaches the container before its bitmaps are disposed, so nothing on the display list still
// draws from them. The map entry stays, and the caller must erase or replace it.
void release(BuildingOverlay::Record& r) {
  if (r.container) {
    if (auto* parent = r.container->parent()) parent->removeChild(r.container.get());
  }
  for (auto* b : {r.bmdtext.get(), r.bmdprogress.get(), r.bmdhp.get()})
    if (b) b->dispose();
}

}  // namespace

int BuildingOverlay::labelWidth() { return shared().labelWidth; }

const BitmapData& BuildingOverlay::healthSheet() {
  static const BitmapData sheet = makeSheet(kHealthStrips, true);
  return sheet;
}

const BitmapData& BuildingOverlay::progressSheet() {
  static const BitmapData sheet = makeSheet(kProgressStrips, false);
  return sheet;
}

const BitmapData* BuildingOverlay::labelPicture(const std::string& state) {
  auto it = shared().labels.find(state);
  return it == shared().labels.end() ? nullptr : it->second.get();
}

const BuildingOverlay::Record* BuildingOverlay::record(std::uint32_t id) {
  auto it = records().find(id);
  return it == records().end() ? nullptr : &it->second;
}

// Clamped so a countdown above its total (or a health above its maximum) never reads outside the sheet.
int BuildingOverlay::progressStrip(double total, double remaining) {
  if (!(total > 0)) return 0;
  // With a total of 200 and 50 remaining, 49 / 200 * 150 = 36.75 gives strip 36.
  const double p = std::trunc(49.0 / total * (total - remaining));
  return static_cast<int>(std::clamp(p, 0.0, 49.0));
}

// Follows health rather than time: 30 of 100 gives 14.7, so strip 14. Update draws no bar during a
// repair, so there the number only marks the overlay as busy.
int BuildingOverlay::repairStrip(double health, double maxHealth) {
  if (!(maxHealth > 0)) return 0;
  return static_cast<int>(std::clamp(std::trunc(49.0 * health / maxHealth), 0.0, 49.0));
}

// Dead and fully healthy buildings both get -1, no bar. In between, the strip rises as health
// falls: 99 of 100 gives 19 - 18 = 1, 50 gives 19 - 9 = 10, and 1 gives 19, the empty frame.
int BuildingOverlay::healthStrip(double health, double maxHealth) {
  if (health <= 0) return -1;
  if (!(maxHealth > 0)) return 0;
  if (health >= maxHealth) return -1;
  const double h = 19 - std::trunc(19.0 / maxHealth * health);
  return static_cast<int>(std::clamp(h, 0.0, 19.0));
}

// The order of the tests is the priority when several apply: repair, then build, upgrade and
// fortify.
std::pair<std::string, int> BuildingOverlay::progressState(const BFOUNDATION& b) {
  const auto* props = b._buildingProps;
  const std::vector<catalogue::CostLevel>* costs = props && props->costs ? &*props->costs : nullptr;
  if (b._repairing) return {"repairing", repairStrip(b.health(), b.maxHealth())};
  if (b._countdownBuild.Get() > 0) {
    double total = costTime(costs, b._lvl.Get());
    if (b._prefab > 0) {
      // A prefab's countdown covers several levels, so its total is the sum of their times: a
      // _prefab of 3 adds rows 0, 1 and 2. Types count from 1 in the table, hence the index _type
      // - 1, and a type outside it falls back to the building's own props.
      total = 0;
      const auto& table = GLOBAL::_buildingProps();
      const catalogue::BuildingProps* rec =
          table && b._type >= 1 && static_cast<std::size_t>(b._type) <= table->size()
              ? &(*table)[static_cast<std::size_t>(b._type - 1)]
              : props;
      const auto* prefabCosts = rec && rec->costs ? &*rec->costs : nullptr;
      for (int i = 0; i < b._prefab; ++i) total += costTime(prefabCosts, i);
    }
    return {"building", progressStrip(total, static_cast<double>(b._countdownBuild.Get()))};
  }
  if (b._countdownUpgrade.Get() > 0)
    return {"upgrading",
            progressStrip(costTime(costs, b._lvl.Get()), static_cast<double>(b._countdownUpgrade.Get()))};
  if (b._countdownFortify.Get() > 0 && props && props->fortify_costs) {
    const std::int64_t f = b._fortification.Get();
    // Without a cost row for this fortification level, the building is reported as idle.
    if (f >= 0 && static_cast<std::size_t>(f) < props->fortify_costs->size())
      return {"fortifying",
              progressStrip(costTime(&*props->fortify_costs, f), static_cast<double>(b._countdownFortify.Get()))};
  }
  return {"", -1};
}

// Safe to repeat for the same id, because the old overlay is released and erased before a new one
// is made.
void BuildingOverlay::Setup(BFOUNDATION& b) {
  makeLabels();
  auto existing = records().find(b._id);
  if (existing != records().end()) {
    release(existing->second);
    records().erase(existing);
  }
  Record r;
  r.container = std::make_shared<Sprite>();
  // The overlay must not take presses meant for the building below it.
  r.container->setMouseEnabled(false);
  r.container->setMouseChildren(false);
  const int lw = labelWidth();
  r.bmdtext = std::make_shared<BitmapData>(std::max(lw, 1), kLabelHeight, true, 0);
  r.bmdprogress = std::make_shared<BitmapData>(kBarWidth, kStripHeight, true, 0);
  r.bmdhp = std::make_shared<BitmapData>(kBarWidth, kStripHeight, true, 0);
  auto add = [&](const BitmapDataPtr& bmd, double x, double y) {
    auto bitmap = std::make_shared<Bitmap>(bmd);
    bitmap->setPosition(x, y);
    r.container->addChild(bitmap);
  };
  // Centres the label over the bar, whose left edge is at -26: a label width of 41 gives -26 + (51
  // - 41) / 2 = -21.
  add(r.bmdtext, -26 + (kBarWidth - lw) / 2.0, -32);
  add(r.bmdprogress, -26, -20);
  add(r.bmdhp, -26, -14);
  r.container->setPosition(b.x(), b.y());
  if (SpritePtr layer = MAP::_BUILDINGTOPS()) layer->addChild(r.container);
  // The record must be in the map before Update runs, since Update calls Setup for an id it can't
  // find and the two would call each other endlessly.
  records().emplace(b._id, std::move(r));
  Update(b);
}

void BuildingOverlay::Update(BFOUNDATION& b, bool force) {
  if (!GLOBAL::_render()) return;
  auto it = records().find(b._id);
  if (it == records().end()) {
    Setup(b);  // Setup runs the update itself
    if (!force) return;
    it = records().find(b._id);
  }
  Record& r = it->second;
  r.container->setPosition(b.x(), b.y());

  const auto [state, p] = progressState(b);
  // A switch between repairing and a countdown can keep the same strip number while the bar must
  // change (shown or hidden), so a state change redraws the bar too.
  const bool stateChanged = state != r.indextext;
  if (stateChanged || force) {
    r.indextext = state;
    // An empty state comes with strip -1, so the branch for -1 below wipes the old label.
    if (!state.empty()) {
      clearBitmap(*r.bmdtext);
      if (const BitmapData* pic = labelPicture(state))
        r.bmdtext->copyPixels(*pic, pic->rect(), Point{std::floor((labelWidth() - pic->width()) / 2.0), -1});
    }
  }

  if (p == -1) {
    // The stored -1 means the bitmaps are already blank, so an idle building is cleared once and
    // not on each update.
    if (r.indexprogress != -1) {
      r.indexprogress = -1;
      clearBitmap(*r.bmdtext);
      clearBitmap(*r.bmdprogress);
    }
  } else if (p != r.indexprogress || stateChanged) {
    r.indexprogress = p;
    // A repair shows its label without a progress bar.
    if (b._repairing)
      clearBitmap(*r.bmdprogress);
    else
      copyStrip(*r.bmdprogress, progressSheet(), p);
  }

  const double hp = b.health(), maxHp = b.maxHealth();
  if (hp <= 0) {
    r.indexhp = -1;
    clearBitmap(*r.bmdhp);
  } else if (hp < maxHp || !(maxHp > 0)) {
    // healthStrip can't return -1 here, as health is above 0 and either below the maximum or
    // without a valid one, so the strip lies within the sheet.
    const int h = healthStrip(hp, maxHp);
    if (h != r.indexhp) {
      r.indexhp = h;
      copyStrip(*r.bmdhp, healthSheet(), h);
    }
  } else if (r.indexhp != -1) {
    r.indexhp = -1;
    clearBitmap(*r.bmdhp);
  }
}

void BuildingOverlay::clearBuilding(const BFOUNDATION& b) {
  auto it = records().find(b._id);
  if (it == records().end()) return;
  release(it->second);
  records().erase(it);
}

// Releases each overlay first, since emptying the map alone would leave the containers on their
// layer.
void BuildingOverlay::Clear() {
  for (auto& [id, r] : records()) release(r);
  records().clear();
}

}  // namespace qf
