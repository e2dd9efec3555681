#pragma once
// The brag windows buildings show when they are built or upgraded.
#include <string>

#include "platform/core/value.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

// The highlighted "btn_brag" button: asks the page to post the feed story
// [id, title, body, picture] and closes the window.
YardWindow::Button bragButton(value::Json story);

// The built or upgraded window of a building: bold title, text, the brag button and the popup
// picture "build.v2.png".
void showBuildingBrag(const std::string& title, const std::string& text, value::Json story);

}  // namespace qf
