/*
 * Creates the warning banner from its library art and sets its markup text, adding a font tag only
 * when the size is above 0.
 */
#include "ui/UI_WARNING.hpp"

#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<UI_WARNING> UI_WARNING::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<UI_WARNING>(kArt);
  return lib.create<UI_WARNING>(kArt);
}

void UI_WARNING::Update(const std::string& text, int fontSize) {
  if (fontSize > 0)
    tText()->setHtmlText("<font size=\"" + std::to_string(fontSize) + "\">" + text + "</font>");
  else
    tText()->setHtmlText(text);
}

}  // namespace qf
