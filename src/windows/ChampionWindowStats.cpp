/*
 * Turns a champion's table rows into four figures, their texts and their bars. statsAt gathers the
 * figures, showStats walks them in Stat order, and for each one it sets the text and hands the
 * scaled width to BarGlides, which animates the fill. The arrays of keys, names and scales are all
 * indexed by Stat, so an entry moved in one must move in the others. Parts the art lacks are
 * skipped.
 */
#include "windows/ChampionWindowStats.hpp"

#include <cmath>

#include "buildings/CHAMPIONCAGE.hpp"
#include "platform/core/value.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/markup.hpp"

namespace qf::champion_window {

namespace {

constexpr std::array<const char*, 4> kLevelKeys = {"damage", "health", "speed", "buffs"};
constexpr std::array<const char*, 4> kBonusKeys = {"bonusDamage", "bonusHealth", "bonusSpeed", "bonusBuffs"};
// Far below a tenth and far above the error of adding two table numbers.
constexpr double kCutGuard = 1e-9;
// The art of every fill is this wide unscaled.
constexpr double kFillArt = 100;

double table(const std::string& id, int level, const char* key) {
  // A value that is not a finite number counts as 0, so it cannot spread into sums and bar widths.
  const double v = CHAMPIONCAGE::GetGuardianProperty(id, level, key).number();
  return std::isfinite(v) ? v : 0;
}

}  // namespace

Stats statsAt(const std::string& id, int level, int foodBonus) {
  Stats s{};
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = table(id, level, kLevelKeys[i]);
    if (foodBonus > 0) s[i] += table(id, foodBonus, kBonusKeys[i]);
  }
  // The table holds the buff as a fraction: 0.3 becomes 30, on the scale of 100.
  s[kBuff] *= 100;
  return s;
}

double fillWidth(Stat stat, double value) { return 100 / kScales[stat] * value; }

std::string speedText(double speed) {
  // 2.3 + 0.4 is stored as 2.6999999999999997, so ten times it would floor to 26 and read 2.6;
  // with the guard it gives 27 and 2.7.
  const double tenths = std::floor(speed * 10 + kCutGuard);
  return value::numberToText(tenths / 10);
}

std::string buffText(double buffPercent) {
  return value::numberToText(std::floor(buffPercent + kCutGuard)) + "%";
}

std::string statText(Stat stat, double v) {
  switch (stat) {
    case kSpeed: return speedText(v);
    case kBuff: return buffText(v);
    default: return value::numberToText(v);
  }
}

void BarGlides::glide(const clips::LibraryClipPtr& bar, double width, double delay) {
  if (!bar) return;
  // The target is noted before the fill is looked up, so target() answers even for a bar without
  // one.
  targets_[bar->name()] = width;
  const DisplayObjectPtr fill = bar->findChild<DisplayObject>("mcBar");
  if (!fill) return;
  fx::TweenOptions options;
  options.delay = delay;
  options.ease = fx::ease::circInOut;
  options.scope = &tweens_;
  GLOBAL::tweener().to(fill, kGlideSeconds,
                       {fx::prop(fill, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, width / kFillArt)},
                       options);
}

void BarGlides::set(const DisplayObjectPtr& fill, const std::string& name, double width) {
  targets_[name] = width;
  if (fill) fill->setScaleX(width / kFillArt);
}

double BarGlides::target(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? -1 : it->second;
}

void showStats(clips::LibraryClip& art, BarGlides& bars, const Stats& stats, const std::string& prefix,
               const std::string& suffix, bool staggered) {
  for (std::size_t i = 0; i < stats.size(); ++i) {
    const auto stat = static_cast<Stat>(i);
    if (auto t = art.findChild<TextField>(prefix + "t" + kStatNames[i] + suffix)) t->setHtmlText(statText(stat, stats[i]));
    // Staggered bars start at 0, 0.05, 0.1 and 0.15 seconds.
    bars.glide(art.findChild<clips::LibraryClip>(prefix + "b" + kStatNames[i] + suffix), fillWidth(stat, stats[i]),
               staggered ? kGlideStagger * static_cast<double>(i) : 0);
  }
}

void showLabels(clips::LibraryClip& art, const std::string& prefix, const std::string& suffix) {
  static constexpr std::array<const char*, 4> kLabelNames = {"damage_txt", "health_txt", "speed_txt", "buff_txt"};
  for (std::size_t i = 0; i < kLabelNames.size(); ++i)
    if (auto t = art.findChild<TextField>(prefix + kLabelNames[i] + suffix)) t->setHtmlText(boldMarkup(KEYS::Get(kLabelKeys[i])));
}

}  // namespace qf::champion_window
