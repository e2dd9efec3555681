#pragma once
// What the hatchery and control centre windows share: paying and refunding a monster, the
// finish-now list, kind pictures in their holders and the info panel of a kind.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class FinishQueue;
class HatcheryBase;
class ScrollSet;

namespace hatcherywindow {

// Pays one monster from the purse of its kind; false (with the shortage text) when short.
bool payFor(const std::string& id);
// Refunds one monster's price into the purse of its kind, up to its cap.
void refund(const std::string& id);
// The counts and names of what finish-now would deliver, as the message lists them.
std::string finishList(const FinishQueue& queue);

// Only kinds unlocked in the locker may be queued.
bool unlockedKind(const std::string& id);
std::string red(const std::string& markup);
std::string smallPicture(const std::string& id);
// Puts a kind's picture into a holder's `mcImage` once; `mcLoading` shows until it arrives.
void showPicture(const clips::LibraryClipPtr& holder, const std::string& key);
void hidePicture(const clips::LibraryClip& holder);
// The name text of a kind, its id when the table lacks it.
std::string kindName(const std::string& id);
// The count of a [kind, count] stack.
std::int64_t stackCount(const value::Json& stack);
// The name text of the yard's hatchery (of the hatchery type when the yard has none).
std::string hatcheryName();
// The info panel's six labels (the cost label names the yard's fourth resource).
void setInfoLabels(const clips::LibraryClip& info);
// The overdrive notice: its power and time left while it runs, else hidden.
void renderOverdrive(Sprite& overdrive);
// Finish-now's question with the building's list and price, whose answer runs `finish`; the
// Radud offer when short; the `fullKey` message at no price.
void askFinish(const HatcheryBase& building, const char* fullKey, std::function<void()> finish);
// The grid's scroll bar in the place of the art's `scroller`, scrolling `monsterCanvas` under
// `monsterMask`; it never fades and stays hidden while the grid fits.
std::shared_ptr<ScrollSet> gridScroll(clips::LibraryClip& art);
// The marker shows while the pointer is over the target.
void showOnHover(DisplayObject& target, const std::shared_ptr<DisplayObject>& marker);
// Puts a building window up, behind a click blocker, on the windows layer.
void openWindow(const std::shared_ptr<Sprite>& window);
// Takes a building window away: its blocker goes, "close" plays, the building is deselected.
void closeWindow(const std::shared_ptr<Sprite>& window);

// The info panel's bars in the order they start: the bar's name and the stat it shows.
using InfoBars = std::array<std::pair<const char*, const char*>, 6>;
// Eases the panel's bars in `order`, each to 100 / the largest value of its stat over the
// compared kinds × the kind's value (the absolute value: healers show their healing); the
// target widths go into `targets`. The kind's values (0 where it has none), in `order`.
std::array<double, 6> easeBars(const clips::LibraryClip& info, const std::string& id, const InfoBars& order,
                               const std::vector<std::string>& compared, fx::TweenScope& tweens,
                               std::array<double, 6>& targets);
// Fills the panel's bars (eased, each scaled to the largest value of its stat over every
// kind) and texts for the kind; the bars' target widths go into `targets`, in `order`.
void fillInfo(const clips::LibraryClip& info, const std::string& id, const InfoBars& order, fx::TweenScope& tweens,
              std::array<double, 6>& targets);

}  // namespace hatcherywindow
}  // namespace qf
