#pragma once
// One reward line of a siege weapon: its small picture and, in bold, its name with the count
// (the name alone for a count of 0). The quest window and the mission detail place it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class SpecialRewardInfo : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "SpecialInfo_CLIP";
  static constexpr double kIconWidth = 30, kIconHeight = 27;
  static std::shared_ptr<SpecialRewardInfo> create();

  // `image` is a picture key used as it stands (no folder added).
  void Setup(const std::string& name, std::int64_t quantity, const std::string& image);
  static std::string text(const std::string& name, std::int64_t quantity);
};

}  // namespace qf
