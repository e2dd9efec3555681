#pragma once
// The front-page window's requests to its handler: the next or previous category, or one
// chosen from the tabs.
#include <memory>

#include "platform/display/event.hpp"

namespace qf::frontPage {

class Category;

class FrontPageEvent : public Event {
 public:
  static constexpr const char* NEXT = "next";
  static constexpr const char* PREVIOUS = "previous";
  static constexpr const char* CHANGE_CATEGORY = "changeCategory";

  explicit FrontPageEvent(const std::string& type, std::shared_ptr<Category> chosen = nullptr, bool bubbles = false,
                          bool cancelable = false)
      : Event(type, bubbles, cancelable), category(std::move(chosen)) {}

  std::shared_ptr<Category> category;
};

}  // namespace qf::frontPage
