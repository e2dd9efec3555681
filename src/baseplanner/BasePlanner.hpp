#pragma once
// The template planner's controller: one opening makes a new service and a new working copy
// of the current yard; it carries out saving into a slot, loading a slot and applying the
// working copy to the yard, the only part of the planner that changes the yard.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "platform/display/event.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BasePlannerPopup;
class BasePlannerService;
class BasePlannerTransferPopup;
class PlannerTemplate;

class BasePlanner : public std::enable_shared_from_this<BasePlanner> {
 public:
  static constexpr std::uint32_t DEFAULT_NUMBER_OF_SLOTS = 2;
  static constexpr std::uint32_t maxNumberOfSlots = 10;
  struct ClassValues {
    std::uint32_t slots = DEFAULT_NUMBER_OF_SLOTS;
    bool canSave = true;
  };
  // The usable slots: 10 while the extra-slots reward is applied, else 2.
  static std::uint32_t& slots() { return GameContext::current().service<ClassValues>().slots; }
  static bool& canSave() { return GameContext::current().service<ClassValues>().canSave; }

  BasePlanner() = default;
  ~BasePlanner();
  BasePlanner(const BasePlanner&) = delete;
  BasePlanner& operator=(const BasePlanner&) = delete;

  void setup();
  void show(Event* event = nullptr);
  void hide(Event* event = nullptr);

  const std::shared_ptr<BasePlannerPopup>& popup() const { return popup_; }
  const std::shared_ptr<BasePlannerService>& service() const { return service_; }
  const std::optional<std::vector<BaseTemplate>>& templatesList() const { return list_; }
  const std::shared_ptr<PlannerTemplate>& workingCopy() const { return working_; }
  const std::shared_ptr<BasePlannerTransferPopup>& slotPopup() const { return slotPopup_; }

  // The flows, as the main window's and the slot popups' events run them.
  void openSavePopup();
  void openLoadPopup();
  void save(std::uint32_t slot, const std::string& name);
  void load(std::uint32_t slot);
  void apply();

 private:
  void loadIntoWorkingCopy(const BaseTemplate& t);
  void onList(const std::vector<BaseTemplate>& list);
  void openSlotPopup(std::shared_ptr<BasePlannerTransferPopup> popup);
  void closeSlotPopup();
  void dropPopup();

  std::shared_ptr<BasePlannerPopup> popup_;
  std::vector<ListenerId> popupListeners_;
  std::shared_ptr<BasePlannerService> service_;
  std::optional<std::vector<BaseTemplate>> list_;
  std::shared_ptr<PlannerTemplate> working_;
  std::shared_ptr<BasePlannerTransferPopup> slotPopup_;
  std::vector<ListenerId> slotListeners_;
};

}  // namespace qf
