#pragma once
// The realm map's markers: the player's own realm yard, a neighbour's realm yard and a wild
// tribe's yard, on the realm's own art (PlayerBaseAshdeep_CLIP, ForeignBaseAshdeep_CLIP,
// WildMonsterBaseAshdeep_CLIP). They behave as the surface map's markers: "off", "over" and
// "down" with an event of each name, the options panel while "down", the 400 ms leave poll;
// their actions are the realm's (PlayerHandler here), and a nail in the art holds them to the
// board.
#include <cstdint>
#include <memory>
#include <string>

#include "maproom/views/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"

namespace qf::maproom_ashdeep {

using maproom::BoardMarker;

// Whether a portrait address is one the client fetches: a picture of the content server's image
// folder, or of the profile-picture service when one is configured. Addresses come from other
// players' records; any other leaves the placeholder.
bool portraitAllowed(const std::string& address);

class PlayerBase : public maproom::PlayerBase {
 public:
  static constexpr const char* kArt = "PlayerBaseAshdeep_CLIP";
  // The player's own yard for the bridge's yard id and seed, with the player's portrait.
  static std::shared_ptr<PlayerBase> create(std::int64_t baseID, std::int64_t baseSeed);

 protected:
  void fasten() override;
};

// A neighbour's realm yard.
class ForeignBase : public maproom::ForeignBase {
 public:
  static constexpr const char* kArt = "ForeignBaseAshdeep_CLIP";
  static std::shared_ptr<ForeignBase> create();
  // One whose tree is built when first needed (see ServedMarker::ensureArt).
  static std::shared_ptr<ForeignBase> createDeferred();
  // The model the marker was set up with.
  BaseObjectPtr model() const { return std::static_pointer_cast<BaseObject>(data); }

 protected:
  void fasten() override;
  void labelOptions() override;
  bool loadPortrait() override;
  std::shared_ptr<maproom::MapBasePopup> makeOptions() override;
  std::shared_ptr<maproom::MarkerHandler> makeHandler() override;
};

// A wild tribe's realm yard.
class WildMonsterBase : public maproom::WildMonsterBase {
 public:
  static constexpr const char* kArt = "WildMonsterBaseAshdeep_CLIP";
  static std::shared_ptr<WildMonsterBase> create();
  static std::shared_ptr<WildMonsterBase> createDeferred();
  BaseObjectPtr model() const { return std::static_pointer_cast<BaseObject>(data); }
  // Set once the portrait has been asked for.
  bool loadingImage = false;

 protected:
  void dress() override;
  std::string shownName() const override;
  bool loadPortrait() override;
  std::shared_ptr<maproom::MapBasePopup> makeOptions() override;
  std::shared_ptr<maproom::MarkerHandler> makeHandler() override;
};

}  // namespace qf::maproom_ashdeep
