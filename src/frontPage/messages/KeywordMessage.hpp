#pragma once
// A message whose keys and picture follow from one keyword k: title "fp_k_title", body "fp_k",
// picture "popups/front_page/fp_k.jpg", name k. Most front-page messages are of this family.
#include <string>

#include "frontPage/messages/Message.hpp"

namespace qf::frontPage {

class KeywordMessage : public Message {
 public:
  static constexpr const char* PREFIX = "fp_";

  // The video and body arguments stand for what a kind sets before the keys are looked up.
  explicit KeywordMessage(const std::string& keyword, const std::string& buttonKey = "",
                          const std::string& imageFile = "", const std::string& videoAddress = "",
                          Json bodyArguments = nullptr);

  static std::string getImageURLFromKeyword(const std::string& keyword);
  const std::string& keyword() const { return _keyword; }

 protected:
  std::string _keyword;
};

}  // namespace qf::frontPage
