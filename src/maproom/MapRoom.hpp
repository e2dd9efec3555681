#pragma once
// The neighbour map's view, as far as its front needs it so far: it keeps the bridge record
// it is handed, fetches the neighbour list, tells the front once its first list has arrived,
// fetches the list again from time to time and on demand, and closes through the bridge.
// The board, the list and the yard popups come with the view's own step.
#include <cstdint>
#include <memory>

#include "maproom/MapRoomBridge.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"

namespace qf {
class URLLoaderApi;
}

namespace qf::maproom {

class MapRoom : public Sprite {
 public:
  using Json = value::Json;
  static constexpr std::int64_t kRefetchSeconds = 15;

  MapRoom();
  ~MapRoom() override;

  // Keeps the record and starts the first fetch of the neighbour list.
  void init(std::shared_ptr<MapRoomBridge> bridge);
  // Once per frame: fetches again once the refetch time after the last completed fetch has passed.
  void Tick();
  // Fetches the list now.
  void Get();
  // Clears the view and drops the record, then calls the record's Hide (nothing without one).
  void Hide();

  std::shared_ptr<MapRoomBridge> BRIDGE;
  // What the first completed fetch opened: 0 the map, 1 the list; -1 before it.
  int shownView = -1;
  std::int64_t scrolledTo = 0;  // the yard it scrolled to, 0 for none
  Json bases = Json::array();   // the neighbour list of the last completed fetch

 private:
  void Fetched(const Json& reply);
  std::shared_ptr<qf::URLLoaderApi> loader_;
  bool fetching_ = false;
  bool loaded_ = false;
  std::int64_t lastFetch_ = 0;  // game time of the last completed fetch
  std::int64_t jitter_ = 0;     // the random extra wait before the next refetch
};

}  // namespace qf::maproom
