#pragma once
// The pointer-aware base of the planner's clickable parts: a picture and a size, and five
// pointer handlers registered on the item itself, which remove() takes off again.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class PlannerItem : public Sprite {
 public:
  PlannerItem() = default;
  ~PlannerItem() override;
  PlannerItem(const PlannerItem&) = delete;
  PlannerItem& operator=(const PlannerItem&) = delete;

  clips::LibraryClipPtr mc;
  Rect size;

  virtual void remove();
  virtual void update() {}
  virtual void onClick(Event&) {}
  virtual void onRollOver(Event&) {}
  virtual void onRollOut(Event&) {}
  virtual void onMouseDown(Event&) {}
  virtual void onMouseUp(Event&) {}

 protected:
  // Registers the five handlers; made items call it once they are owned by a shared pointer.
  void listen();

 private:
  ListenerId click_, over_, out_, down_, up_;
};

}  // namespace qf
