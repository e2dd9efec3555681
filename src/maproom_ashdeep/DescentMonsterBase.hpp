#pragma once
// The marker of one descent yard: its look by depth (darker below the descent's level, gone
// once destroyed), its popup with the depth gauge, and the three states. Only the next yard to
// attack opens its popup; the deeper ones only react to the mouse passing over them.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "maproom/PushPin.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/LeavePoll.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class Button;
class DescentBasePopup;
class DescentLayer;

class DescentMonsterBase : public maproom::BoardMarker {
 public:
  static constexpr const char* kArt = "DescentMonsterBase_CLIP";
  static constexpr int kLevels = 13;
  static constexpr Point kPopupAt{20, -250};
  // Popup places by level 1 to 13, relative to the marker.
  static constexpr std::array<Point, kLevels> popupCoordMap = {{{15, -230},
                                                                {-145, -215},
                                                                {15, -225},
                                                                {15, -225},
                                                                {40, -215},
                                                                {-170, -210},
                                                                {-170, -215},
                                                                {40, -200},
                                                                {-170, -225},
                                                                {30, -230},
                                                                {50, -240},
                                                                {-170, -220},
                                                                {-60, -280}}};
  static constexpr int colorCode = maproom::PushPin::RED;
  // Picture of a look, below the image root.
  static std::string pictureOf(const std::string& label) { return "descent/" + label + ".png"; }

  static std::shared_ptr<DescentMonsterBase> create();
  ~DescentMonsterBase() override;

  void setup() override;
  // Builds the marker for its record; clicks are taken when the level is the board's
  // targetLvl now.
  void Setup(const maproom_ashdeep::BaseObjectPtr& record, int boardTargetLvl);
  // The next yard: hover and, when its level is the destroyed count + 1, clicks.
  void InitTargetListener(int boardTargetLvl);
  void SetLevelArt();
  void setState(const std::string& state) override;

  // The look's frame label: the level's art, "_dark" below the descent level, "_destroyed".
  static std::string artLabel(int level, int descentLevel, bool destroyed);
  int level() const;
  bool destroyed() const;
  bool takesHover() const { return hover_; }
  bool takesClicks() const { return clicks_; }
  const Rect& hitArea() const { return *hit_; }

  std::shared_ptr<DescentBasePopup> popUp;
  std::shared_ptr<Sprite> offState;
  std::shared_ptr<clips::LibraryClip> mcBase;
  std::shared_ptr<maproom::MarkerHandler> handler;

 private:
  void listen();
  void pressed();
  bool hover_ = false, clicks_ = false, listening_ = false;
  Rect small_, medium_, large_;
  const Rect* hit_ = &small_;
  maproom::LeavePoll poll_;
};

}  // namespace qf
