#pragma once
// What the champion windows share: a champion's four stats at a level and food bonus, how
// they read as text, and their bars on the fixed scales of the champion table's strongest
// fully fed champions.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/fx/tween.hpp"

namespace qf::champion_window {

// Damage, health, speed and buff in percent, in the bars' order.
enum Stat { kDamage, kHealth, kSpeed, kBuff };
inline constexpr std::array<const char*, 4> kStatNames = {"Damage", "Health", "Speed", "Buff"};
inline constexpr std::array<const char*, 4> kLabelKeys = {"gcage_labelDamage", "gcage_labelHealth", "gcage_labelSpeed",
                                                          "gcage_labelBuff"};
// The scales: Rurid's top damage, Vedar's top health, Rurid's top speed, and 100%.
inline constexpr std::array<double, 4> kScales = {9600, 250000, 4, 100};
// A glide's length and the pause between one bar's start and the next's.
inline constexpr double kGlideSeconds = 0.4, kGlideStagger = 0.05;

using Stats = std::array<double, 4>;

// The table's values of the champion at the level, plus the food-bonus entries at that food
// bonus when it is above 0.
Stats statsAt(const std::string& id, int level, int foodBonus = 0);
// A fill's width on a stat's scale: 100 / scale x value, not cut at 100.
double fillWidth(Stat stat, double value);
// Speed cut (not rounded) to one decimal, after a guard for the sum of two table numbers
// landing just below a tenth (2.3 + 0.4).
std::string speedText(double speed);
// The buff cut to a whole number, then "%".
std::string buffText(double buffPercent);
// The text each stat shows.
std::string statText(Stat stat, double value);

// The bars a window glides: the fill it asked for last, by the bar's name, read by tests
// and kept when a glide is cut short by the next one.
class BarGlides {
 public:
  // Glides the bar's `mcBar` to the width (circular ease in and out) after the delay.
  void glide(const clips::LibraryClipPtr& bar, double width, double delay);
  // Sets a fill at once.
  void set(const DisplayObjectPtr& fill, const std::string& name, double width);
  // The width last asked of the bar's fill; -1 for a bar never set.
  double target(const std::string& name) const;
  void clear() { tweens_.clear(); }

 private:
  std::map<std::string, double> targets_;
  fx::TweenScope tweens_;
};

// Fills the four texts and glides the four bars, `prefix` and `suffix` naming them on the
// art ("t" prefix "Damage" suffix; the bars "b" ...), staggered when asked.
void showStats(clips::LibraryClip& art, BarGlides& bars, const Stats& stats, const std::string& prefix = "",
               const std::string& suffix = "", bool staggered = true);
// The four labels in bold.
void showLabels(clips::LibraryClip& art, const std::string& prefix = "", const std::string& suffix = "");

}  // namespace qf::champion_window
