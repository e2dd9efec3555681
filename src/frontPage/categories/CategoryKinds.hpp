#pragma once
// The seven kinds of front-page category, one instance of each in the library.
#include "frontPage/categories/Category.hpp"

namespace qf::frontPage {

// Filled by the event framework with the active event's message. It carries the record it
// imported on, so entries of events and stages no longer in it travel unchanged, and it always
// exports.
class ReplayableEventsCategory : public Category {
 public:
  static constexpr const char* kName = "Replayable Events";
  ReplayableEventsCategory() : Category(kName, 6, false) {}
  Json m_importedData = Json::object();
  void setup(const Json& saved) override;
  Json exportData() const override;
};

class Promotions : public Category {
 public:
  static constexpr const char* kName = "Promotions";
  Promotions() : Category(kName, 1, false) {}
};

// While it is the active category the window shows its news badge.
class News : public Category {
 public:
  static constexpr const char* kName = "News";
  News() : Category(kName, 2, false) {}
};

// Build tips: a tip seen a day ago or earlier is offered again.
class WhatsAvailable : public Category {
 public:
  static constexpr const char* kName = "What's Available";
  static constexpr std::int64_t _TIME_UNTIL_RESET = 86400;
  WhatsAvailable() : Category(kName, 3, false) {}
  void setup(const Json& saved) override;
};

class UnderusedFeatures : public Category {
 public:
  static constexpr const char* kName = "Underused Feature Reminders";
  UnderusedFeatures() : Category(kName, 4, true) {}
};

class LongTerm : public Category {
 public:
  static constexpr const char* kName = "Long-Term Projects";
  LongTerm() : Category(kName, 5, true) {}
};

class ProTips : public Category {
 public:
  static constexpr const char* kName = "Pro-Tips";
  ProTips() : Category(kName, 6, true) {}
};

}  // namespace qf::frontPage
