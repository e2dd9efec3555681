#pragma once
// What the event bars share: the countdown text, the top of the open chat box they stand on,
// and pictures loaded into a holder in place of what it held.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_object.hpp"

namespace qf::eventBar {

// Bold: the time left in the short form with days, or the notice of an event without dates.
std::string countdownHtml(double secondsLeft);
// Chat y + chat box y + its background y, while the chat has a box with a background.
std::optional<double> chatTop();
// A bar's y above the chat box's top: `gap` up, or the bar's own height when it is taller, so
// none of the bar lies over the chat.
inline double aboveChat(double chatTop, double gap, double barHeight) { return chatTop - (barHeight > gap ? barHeight : gap); }
// Loads the picture and, once there, puts it into the holder in place of its content (the
// holder gone by then: nothing). `placed` runs with the new picture.
void loadInto(const std::string& key, const std::shared_ptr<DisplayObjectContainer>& holder,
              std::function<void(const DisplayObjectPtr&)> placed = {}, int priority = 4);

}  // namespace qf::eventBar
