#pragma once
// The small overlay above each building: state label, countdown progress bar (50 strips) and
// health bar (20 strips). Bitmaps are redrawn only when the shown strip or label changes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class BFOUNDATION;

class BuildingOverlay {
 public:
  BuildingOverlay() = delete;

  static constexpr int kBarWidth = 51, kStripHeight = 6, kLabelHeight = 21;
  static constexpr int kProgressStrips = 50, kHealthStrips = 20;

  struct Record {
    std::shared_ptr<Sprite> container;
    std::shared_ptr<BitmapData> bmdtext, bmdprogress, bmdhp;
    std::string indextext;
    int indexprogress = -1;
    int indexhp = -1;
  };

  static void Setup(BFOUNDATION& building);
  static void Update(BFOUNDATION& building, bool force = false);
  static void clearBuilding(const BFOUNDATION& building);
  static void Clear();

  // Strip choices, kept apart so they can be checked without pictures. -1 means none.
  static int progressStrip(double total, double remaining);
  static int repairStrip(double health, double maxHealth);
  static int healthStrip(double health, double maxHealth);
  // The label state and progress strip of the building as it stands ("" and -1 when idle).
  static std::pair<std::string, int> progressState(const BFOUNDATION& building);

  static const Record* record(std::uint32_t id);
  static int labelWidth();
  static const BitmapData& healthSheet();
  static const BitmapData& progressSheet();
  static const BitmapData* labelPicture(const std::string& state);
};

}  // namespace qf
