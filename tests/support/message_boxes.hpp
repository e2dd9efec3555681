#pragma once
// The texts of the message boxes on the top layer, oldest first.
#include <memory>
#include <string>
#include <vector>

#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/MESSAGE.hpp"

namespace qf::test {

inline std::vector<std::string> messageBoxTexts() {
  std::vector<std::string> out;
  for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
    if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i)))
      out.push_back(box->child<TextField>("tMessage")->text());
  return out;
}

}  // namespace qf::test
