#pragma once
// The thank-you window after a store purchase: the item's frame, its title and body, and the
// brag button that posts the purchase to the hosting page.
#include <optional>
#include <string>

#include "platform/clips/clip_library.hpp"

namespace qf {

class popup_purchase {
 public:
  popup_purchase() = delete;
  static constexpr const char* kArt = "popup_purchase";
  // The language keys and the page picture of one item's window.
  struct Texts {
    std::string title, body, feedTitle, feedBody, image;
  };
  static std::optional<Texts> textsOf(const std::string& code);
  static bool shows(const std::string& code) { return textsOf(code).has_value(); }
  static clips::LibraryClipPtr Create(const std::string& code);
};

}  // namespace qf
