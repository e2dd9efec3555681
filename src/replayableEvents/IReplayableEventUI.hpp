#pragma once
// What the handler needs of an event bar: the display object it puts into the HUD, a set-up
// with the event, and the per-frame refresh. The bar dispatches its button events itself.
#include <memory>

#include "platform/display/display_object.hpp"

namespace qf {

class ReplayableEvent;

class IReplayableEventUI {
 public:
  static constexpr const char* CLICKED_ACTION = "eventBarAction";
  static constexpr const char* CLICKED_INFO = "eventBarInfo";

  virtual ~IReplayableEventUI() = default;
  virtual DisplayObjectPtr eventUI() = 0;
  virtual void setup(const std::shared_ptr<ReplayableEvent>& event) = 0;
  virtual void update() = 0;
};

using IReplayableEventUIPtr = std::shared_ptr<IReplayableEventUI>;

}  // namespace qf
