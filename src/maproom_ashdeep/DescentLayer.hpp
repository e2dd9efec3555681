#pragma once
// The board of the descent window: the player's own marker (invisible, at the top of the
// path) and one marker per descent yard on its fixed slot, built from the descent's yard list
// once per opening. The first standing yard after the destroyed ones is the target: the fog
// starts at it and only it opens.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "maproom/MapRoomBridge.hpp"
#include "maproom/model/BaseObject.hpp"
#include "maproom_ashdeep/DescentSlots.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

namespace maproom {
class BoardMarker;
class PlayerBase;
class MiniMap;
}  // namespace maproom
class DescentMonsterBase;

class DescentLayer : public Sprite {
 public:
  using Json = value::Json;
  static constexpr const char* kComplete = "complete";
  static constexpr int kDescentBases = 13;
  static constexpr Point kPlayerAt{350, 10};
  static constexpr std::int64_t kRefetchAfter = 15;
  static constexpr int kJitter = 5;  // 0 to 4 extra seconds
  // Board places by level 0 to 13.
  static constexpr std::array<Point, kDescentBases + 1> descentBaseProps = kDescentSlots;

  // The random extra wait after a build; a test seam.
  static std::function<int()>& jitterSource();
  static std::shared_ptr<DescentLayer> create(std::shared_ptr<MapRoomBridge> record);
  ~DescentLayer() override;

  // Builds the rows of the descent's yards and places the new ones; says "complete".
  void Get();
  void Create(const Json& data);
  void PositionShroud(const std::shared_ptr<DescentMonsterBase>& target);
  bool setMapLinear(const std::shared_ptr<maproom::BoardMarker>& base, int level);
  void Tick();
  void Clear();
  // The descent rows of the yard list, in its order.
  static Json descentRows();

  std::shared_ptr<maproom::PlayerBase> player;
  std::vector<std::shared_ptr<maproom::BoardMarker>> basesWM, basesAll, basesForeign;
  std::vector<maproom::model::BaseObjectPtr> baseData;
  int _wmbToDisplay = kDescentBases;
  int targetLvl = 0;
  std::shared_ptr<DescentMonsterBase> targetBase;
  std::int64_t _lastUpdated = 0;
  bool _getting = false;
  std::shared_ptr<MapRoomBridge> _BRIDGE;
  // The mini map whose dots follow each build; set by the view.
  std::weak_ptr<maproom::MiniMap> miniMap;

 private:
  explicit DescentLayer(std::shared_ptr<MapRoomBridge> record);
  void init();
  void log(const std::string& message) const;
  void markerEvent(const std::shared_ptr<DescentMonsterBase>& marker);
  struct Listening {
    std::weak_ptr<DescentMonsterBase> marker;
    std::vector<ListenerId> ids;
  };
  std::vector<Listening> listening_;
};

}  // namespace qf
