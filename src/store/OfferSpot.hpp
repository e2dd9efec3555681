#pragma once
// The offers widget of the top bar's slot, as far as the bar needs it so far: the partner's
// offer module is not part of the client yet, so the widget hears "no offer" as soon as it is
// placed and hides, disables and removes itself.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class OfferSpot : public Sprite {
 public:
  explicit OfferSpot(std::weak_ptr<DisplayObject> host) : host_(std::move(host)) {}
  const std::weak_ptr<DisplayObject>& host() const { return host_; }

  // Called once the widget is in its slot.
  void Start() { NoOffer(); }

 private:
  void NoOffer() {
    setVisible(false);
    setMouseEnabled(false);
    setMouseChildren(false);
    removeFromParent();
  }
  std::weak_ptr<DisplayObject> host_;
};

}  // namespace qf
