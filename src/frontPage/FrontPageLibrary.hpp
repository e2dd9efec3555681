#pragma once
// The seven front-page categories, in the order they qualify and show as tabs, and the
// built-in messages put into them. Rebuilt on every yard load.
#include <functional>
#include <string>
#include <vector>

#include "frontPage/categories/CategoryKinds.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class FrontPageLibrary {
 public:
  FrontPageLibrary() = delete;
  using CategoryPtr = frontPage::CategoryPtr;
  using MessagePtr = frontPage::MessagePtr;

  struct State {
    std::shared_ptr<frontPage::News> NEWS;
    std::shared_ptr<frontPage::Promotions> PROMOTIONS;
    std::shared_ptr<frontPage::WhatsAvailable> WHATS_AVAILABLE;
    std::shared_ptr<frontPage::UnderusedFeatures> UNDERUSED_FEATURES;
    std::shared_ptr<frontPage::LongTerm> LONG_TERM;
    std::shared_ptr<frontPage::ProTips> PRO_TIPS;
    std::shared_ptr<frontPage::ReplayableEventsCategory> EVENTS;  // null until first built
    std::vector<CategoryPtr> CATEGORIES;
    // Test seam: messages a test adds in place of the built-in ones, each time they would be
    // added, so the handler's rules are tried on messages the test controls.
    std::function<void()> testMessages;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static const std::shared_ptr<frontPage::News>& NEWS() { return state().NEWS; }
  static const std::shared_ptr<frontPage::Promotions>& PROMOTIONS() { return state().PROMOTIONS; }
  static const std::shared_ptr<frontPage::WhatsAvailable>& WHATS_AVAILABLE() { return state().WHATS_AVAILABLE; }
  static const std::shared_ptr<frontPage::UnderusedFeatures>& UNDERUSED_FEATURES() {
    return state().UNDERUSED_FEATURES;
  }
  static const std::shared_ptr<frontPage::LongTerm>& LONG_TERM() { return state().LONG_TERM; }
  static const std::shared_ptr<frontPage::ProTips>& PRO_TIPS() { return state().PRO_TIPS; }
  static const std::shared_ptr<frontPage::ReplayableEventsCategory>& EVENTS() { return state().EVENTS; }
  static const std::vector<CategoryPtr>& CATEGORIES() { return state().CATEGORIES; }

  static void initialize();
  // Seven new categories, in the order of the tabs.
  static void addCategories();
  // Every built-in message into its category.
  static void addMessages();
  static CategoryPtr getCategoryByName(const std::string& name);
  static MessagePtr getMessageByName(const std::string& name);
};

}  // namespace qf
