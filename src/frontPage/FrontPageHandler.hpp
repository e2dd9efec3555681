#pragma once
// Runs the front page for the run of the client: after each yard load it rebuilds the library
// and applies the saved seen state; at the first home-yard opening that qualifies it queues
// the window (at most once a run); it moves between categories on the window's requests; and
// when the window closes it marks what was shown as seen, reports and asks for a save.
#include <memory>
#include <optional>
#include <vector>

#include "frontPage/FrontPageLibrary.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class FrontPageGraphic;

class FrontPageHandler {
 public:
  FrontPageHandler() = delete;
  using Json = value::Json;
  using CategoryPtr = frontPage::CategoryPtr;
  using MessagePtr = frontPage::MessagePtr;
  using Categories = std::vector<CategoryPtr>;

  struct State {
    std::shared_ptr<FrontPageGraphic> _graphic;
    CategoryPtr _activeCategory;
    MessagePtr _activeMessage;
    std::optional<Categories> _qualifiedCategories;  // none: no category qualifies
    std::vector<MessagePtr> _messagesSeen;
    std::int64_t _timeSpentViewing = 0;
    bool _hasBeenSeenThisSession = false;
    bool _hasBeenSetupThisSession = false;
    std::vector<ListenerId> listeners;  // on _graphic
  };
  static State& state() { return GameContext::current().service<State>(); }

  static void initialize(const Json& saved = nullptr);
  static void setup(const Json& saved);
  static Json exportData();
  static bool showPopup();
  static void refresh();
  static void closeAll();
  static void interupt();

  static bool isVisible() { return state()._graphic != nullptr; }
  static bool hasBeenSeenThisSession() { return state()._hasBeenSeenThisSession; }
  static bool hasBeenSetupThisSession() { return state()._hasBeenSetupThisSession; }
  static void activeCategory(const CategoryPtr& category);
  static void activeMessage(const MessagePtr& message);

  // What the open front page shows (for its owner's checks).
  static const std::shared_ptr<FrontPageGraphic>& graphic() { return state()._graphic; }
  static const CategoryPtr& currentCategory() { return state()._activeCategory; }
  static const MessagePtr& currentMessage() { return state()._activeMessage; }

  // Every category with a qualified message, in library order; none when there is none.
  static std::optional<Categories> qualifiedCategories();

 private:
  static void changeCategory(const CategoryPtr& category);
  static void step(bool forward);
  static void stopListening();
  static void closed();
};

}  // namespace qf
