/*
 * Builds the popup in which the player answers a tribe's taunt by choosing how strongly it should
 * attack. The tribe is looked up from the attacking base's id and supplies the taunt and the
 * picture, while the button labels come from text keys. Each of the three choices, like the
 * frame's close handler, moves on to the next popup and then saves the base.
 */
#include <memory>
#include <string>

#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// Closing leaves the preference as it was, but still advances the popup queue and saves.
void closeAttackSettings() {
  SOUNDS::Play("close");
  POPUPS::Next();
  BASE::Save();
}

}  // namespace

void WMATTACK::ShowAttackSettings() {
  const auto& tribe = TRIBES::TribeForBaseID(_attackersBaseID());
  clips::LibraryClipPtr w = uiLibrary().build("popup_attacksettings");
  w->child<TextField>("title_txt")->setHtmlText(KEYS::Get("ai_settings_title"));
  w->child<TextField>("taunt_txt")->setHtmlText(boldMarkup(tribe.taunt));
  if (!tribe.splash.empty())
    ImageCache::loadImageAndAddChild(tribe.splash, w->child<DisplayObjectContainer>("mcImage"));
  const struct {
    const char* button;
    const char* label;
    int preference;
  } choices[] = {{"bMore", "ai_settings_more_btn", 1},
                 {"bSame", "ai_settings_same_btn", 0},
                 {"bLess", "ai_settings_less_btn", -1}};
  for (const auto& c : choices) {
    const auto button = w->child<Button>(c.button);
    button->SetupKey(c.label);
    // The number is captured by value because the table is local and gone by the time of a click;
    // bLess, for example, hands -1 to _attackPreference.
    button->addEventListener(events::kClick, [preference = c.preference](Event&) {
      SOUNDS::Play("click1");
      _attackPreference(preference);
      POPUPS::Next();
      BASE::Save();
    });
  }
  w->child<frame>("mcFrame")->Setup(true, closeAttackSettings);
  POPUPS::Push(w);
}

}  // namespace qf
