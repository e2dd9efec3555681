// The language file, downloaded at start-up as the login does, then its texts used: looked up
// with placeholders and shown as markup in the wait box, a message box and a text field.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/PLEASEWAIT.hpp"

QF_FUZZ_TARGET(language_file) {
  using namespace qf;
  fuzz::Game game;
  KEYS::languageFileJson() = value::Json::object();
  game.server().serve("gamestage/assets/english.json", fuzz::text(data, size));
  GLOBAL::LanguageSetup();
  game.settle();

  const value::Json placeholders{{"v1", "Fen"}, {"v2", 12}, {"v3", value::Json::array({1, "#v1#"})}};
  PLEASEWAIT::Show(KEYS::Get("msg_loading"));
  GLOBAL::Message(KEYS::Get("err_loading_base"), KEYS::Get("btn_retry"));
  TextField field;
  int shown = 0;
  // The first few keys are enough to put every kind of value through the lookups.
  for (const auto& [key, text] : KEYS::languageFileJson().items()) {
    if (++shown > 40) break;
    field.setHtmlText(KEYS::Get(key, placeholders));
  }
  return 0;
}
