#pragma once
// Turns a neighbour's record into the status its marker and list row show and into their four
// buttons (attack, help or view, truce, message), and runs the actions behind those buttons.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "maproom/model/BaseObject.hpp"
#include "platform/display/event.hpp"

namespace qf {
class Button;
struct MapRoomBridge;
struct MailDraft;
}  // namespace qf

namespace qf::maproom {

// A marker or list row a handler serves: its record and its four buttons.
class BaseView {
 public:
  virtual ~BaseView() = default;
  model::BaseObjectPtr data;
  std::shared_ptr<Button> attackBtn, helpBtn, truceBtn, msgBtn;
};

struct BaseStatus {
  bool OKattack = true;  // an attack looks possible
  bool OKview = true;    // a visit looks possible
  std::string status;    // the owner's online line
  std::string relation = "Unknown";
  std::string relationColor = "#000000";
  std::string extraStatus;
  std::string extraStatusColor = "#000000";
};

// One button's click listener, taken off before the button is wired anew and when it goes.
class ClickBinding {
 public:
  ClickBinding() = default;
  ClickBinding(const ClickBinding&) = delete;
  ClickBinding& operator=(const ClickBinding&) = delete;
  ~ClickBinding() { clear(); }
  void set(const std::shared_ptr<Button>& button, std::function<void()> onClick);
  void clear();

 private:
  std::weak_ptr<Button> button_;
  ListenerId id_;
};

// What a marker or row hands its record and buttons to; each map has its own actions.
class MarkerHandler {
 public:
  virtual ~MarkerHandler() = default;
  // Sets the served object's buttons from its record; again after each change of the record.
  virtual BaseStatus configure(const std::shared_ptr<BaseView>& player) = 0;
};

class PlayerHandler : public MarkerHandler, public std::enable_shared_from_this<PlayerHandler> {
 public:
  static std::shared_ptr<PlayerHandler> create() { return std::make_shared<PlayerHandler>(); }
  ~PlayerHandler() override;

  BaseStatus configure(const std::shared_ptr<BaseView>& player) override;

  void onHelp();
  void onView();
  void onTruce();
  void onMessage();
  void onAttack();
  void onAttackB(std::int64_t baseID, const std::string& mode);

  const model::BaseObjectPtr& data() const { return data_; }

 private:
  enum Slot { kAttack, kHelp, kTruce, kMessage, kSlots };
  void bind(Slot slot, const std::shared_ptr<Button>& button, void (PlayerHandler::*action)());
  void unbind(Slot slot);
  BaseStatus configurePlayer(const BaseView& player);
  void configureTribe(const BaseView& player);
  bool openCompose(MailDraft draft);
  void loadYard(const std::string& mode, int type);
  void hideMap();
  std::shared_ptr<MapRoomBridge> bridge() const;

  std::weak_ptr<BaseView> player_;
  model::BaseObjectPtr data_;
  std::array<ClickBinding, kSlots> bound_;
};

}  // namespace qf::maproom
