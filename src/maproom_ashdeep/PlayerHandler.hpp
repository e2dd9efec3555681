#pragma once
// The realm map's base actions, for its markers and list rows and for the descent's markers:
// what a base shows (online, relation, an extra status line), which of its buttons look
// enabled, and the four actions behind them (mail the owner, visit, truce, attack). Bases load
// as realm yards in the realm's modes. A button that looks disabled still runs its action: a
// greyed attack tells why it is refused, a greyed truce gives the realm's truce message.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "maproom/MapRoomBridge.hpp"
#include "maproom/PlayerHandler.hpp"
#include "platform/display/event.hpp"

namespace qf {
class Button;
}

namespace qf::maproom_ashdeep {

using maproom::BaseStatus;
using maproom::BaseView;

// The bridge record of the open map: the descent window's while the descent map is open and
// its window holds one, else the realm window's while the realm map is open; none otherwise.
std::shared_ptr<MapRoomBridge> openBridge();

class PlayerHandler : public maproom::MarkerHandler, public std::enable_shared_from_this<PlayerHandler> {
 public:
  static constexpr std::int64_t kOnlineSeconds = 62;
  // Takes the open map's bridge record, and keeps it after the window drops its own.
  PlayerHandler();
  static std::shared_ptr<PlayerHandler> create() { return std::make_shared<PlayerHandler>(); }

  // Wires the item's buttons from its base record and says what the item shows; again after
  // each change of the record, without doubling the actions.
  BaseStatus configure(const std::shared_ptr<BaseView>& item) override;

  void onMessage();
  void onView();
  void onTruce();
  void onAttack();
  // Loads the base for an attack, then closes the map's window.
  void onAttackB(std::int64_t baseId, const std::string& mode);

  const std::shared_ptr<MapRoomBridge>& bridge() const { return bridge_; }
  const maproom::model::BaseObjectPtr& data() const { return data_; }

 private:
  enum Slot { kAttack, kView, kTruce, kMessage, kSlots };
  void bind(Slot slot, const std::shared_ptr<Button>& button, void (PlayerHandler::*action)());
  void unbind(Slot slot);
  BaseStatus configurePlayer(const BaseView& item);
  void configureTribe(const BaseView& item);
  void hideWindow();

  std::shared_ptr<MapRoomBridge> bridge_;
  maproom::model::BaseObjectPtr data_;
  std::array<maproom::ClickBinding, kSlots> bound_;
};

}  // namespace qf::maproom_ashdeep
