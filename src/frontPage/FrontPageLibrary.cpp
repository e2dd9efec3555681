#include "frontPage/FrontPageLibrary.hpp"

#include <memory>

namespace qf {

void FrontPageLibrary::initialize() {
  addCategories();
  addMessages();
}

void FrontPageLibrary::addCategories() {
  State& s = state();
  s.EVENTS = std::make_shared<frontPage::ReplayableEventsCategory>();
  s.PROMOTIONS = std::make_shared<frontPage::Promotions>();
  s.NEWS = std::make_shared<frontPage::News>();
  s.WHATS_AVAILABLE = std::make_shared<frontPage::WhatsAvailable>();
  s.UNDERUSED_FEATURES = std::make_shared<frontPage::UnderusedFeatures>();
  s.LONG_TERM = std::make_shared<frontPage::LongTerm>();
  s.PRO_TIPS = std::make_shared<frontPage::ProTips>();
  s.CATEGORIES = {s.EVENTS, s.PROMOTIONS, s.NEWS, s.WHATS_AVAILABLE, s.UNDERUSED_FEATURES, s.LONG_TERM, s.PRO_TIPS};
}

// The built-in messages come with the front page's content; until then the categories start
// empty and only the events' messages reach the front page.
void FrontPageLibrary::addMessages() {
  if (state().testMessages) state().testMessages();
}

FrontPageLibrary::CategoryPtr FrontPageLibrary::getCategoryByName(const std::string& name) {
  for (const CategoryPtr& c : CATEGORIES())
    if (c->name == name) return c;
  return nullptr;
}

FrontPageLibrary::MessagePtr FrontPageLibrary::getMessageByName(const std::string& name) {
  for (const CategoryPtr& c : CATEGORIES())
    if (MessagePtr m = c->getMessageByName(name)) return m;
  return nullptr;
}

}  // namespace qf
