#pragma once
// The planner's one connection to the game server: the player's template slots under the
// API root's "qf/yardplanner/". Every slot list it reads goes out as a "loadedTemplateList"
// event; a reply it cannot read, or a refused save, sends none.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "platform/display/event.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

class BasePlannerService : public EventDispatcher, public std::enable_shared_from_this<BasePlannerService> {
 public:
  using Fields = URLLoaderApi::Pairs;
  using Completion = std::function<void(const value::Json& reply)>;

  void loadTemplates();
  // onSaved runs when the server has stored the template (a reply with error 0).
  void saveTemplate(BaseTemplate& t, std::uint32_t slotId, std::function<void()> onSaved = {});
  void clearSlot(std::uint32_t slotIndex);
  void callServerMethod(const std::string& operation, const Fields& fields = {}, Completion done = {});

  // A reply of slot records as a list of `slots` entries; none when the reply holds
  // anything but numbers and well-formed records.
  static std::optional<std::vector<BaseTemplate>> readSlotList(const value::Json& reply, std::uint32_t slots);

 private:
  void dispatchList(const value::Json& reply);
};

}  // namespace qf
