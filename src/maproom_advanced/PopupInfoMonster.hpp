#pragma once
// A line item of one monster or champion: its small icon and its name, with the count for a
// monster. Used by the map's transfer and attack popups and by the quest windows' rewards.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class PopupInfoMonster : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "PopupInfoMonster_CLIP";
  static constexpr double kIconWidth = 30, kIconHeight = 27;
  static std::shared_ptr<PopupInfoMonster> create();

  // "G" ids are champions, named by the champion table without a count; any other id is a
  // monster named by its language key, followed by ": " and the count when it is not 0.
  void Setup(double x, double y, const std::string& monsterID, std::int64_t quantity);
  static std::string text(const std::string& monsterID, std::int64_t quantity);
  bool _imageRequested = false;
};

}  // namespace qf
