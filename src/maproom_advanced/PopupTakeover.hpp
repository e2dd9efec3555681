#pragma once
// The takeover of a destroyed cell of the second-generation map: the price in each of the
// four resources (from a tribe's level or a player's cell value, halved beside the home
// yard), its Radud alternative, the "takeovercell" request, and on success the new outpost
// opened in build mode. Made for each attempt, over a blocker on the top layer.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/display/geometry.hpp"
#include "shell/utils/SecNum.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;

class PopupTakeover : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupTakeover_CLIP";
  static constexpr double TAKEOVER_CAP = 65000000;
  static constexpr double kMinimumPrice = 1000000;
  static constexpr double kPriceStep = 250000;

  static std::shared_ptr<PopupTakeover> create(std::shared_ptr<MapRoomCell> cell);

  // The price in each resource before any alliance power: `base` 1 prices a tribe by its
  // level, any other a player's cell by its value (a value that is not above 0 prices at the
  // minimum).
  static double BasePrice(int base, double level, double value, bool besideHome);
  // One of the six neighbours of the home cell on the offset columns; no wrap at the seam.
  static bool AdjacentToHome(int x, int y, Point home);
  static double RadudPrice(double resources);

  void TakeOverConfirm(bool useRadud);
  // Removes the blocker and takes the popup off the screen.
  void Hide() override;
  bool offersHide() const override { return true; }

  const std::shared_ptr<MapRoomCell>& cell() const { return _cell; }
  SecNum _resourceCost, _radudCost;

 private:
  void fill();
  void fillRows();
  void send(const std::string& field, const std::string& value);
  void succeeded();

  std::shared_ptr<MapRoomCell> _cell;
  bool hidden_ = false;
};

}  // namespace qf
