#pragma once
// The 50-pixel portrait of a cell's owner in the map's popups: a tribe's picture through the
// image cache, a player's through the picture loader (its picture of the image root, or the
// social network's by id with the portal flag). A portrait still on its way when the next
// one is asked for is dropped.
#include <memory>
#include <string>

#include "platform/display/sprite.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class MapRoomCell;

class CellPortrait {
 public:
  void show(const MapRoomCell& cell, const std::shared_ptr<Sprite>& holder);
  // Empties the holder and forgets what is on its way.
  void clear();
  // The address a player's portrait was asked from, "" for none.
  const std::string& address() const { return address_; }
  // What was asked for: a tribe's picture key or a player's address, "" for none.
  const std::string& asked() const { return picture_; }
  // The portrait on show, or none.
  DisplayObjectPtr shown() const;

 private:
  GamePictureLoader loader_;
  std::string address_;
  std::string picture_;
  std::weak_ptr<Sprite> holder_;
  std::shared_ptr<int> asked_ = std::make_shared<int>(0);
};

}  // namespace qf
