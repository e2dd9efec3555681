// The radio's notification settings, the first byte choosing which input it is: 0 the
// settings object the login reply brings (read by the settings window), 1 the reply to
// "player/updateemail" (the recorded settings in the window), 2 the page's answer about the
// microblog account. The window opens from what it was given, its save is sent, and when
// the answer comes no save is left running: a refused one puts the settings back as they
// were, an accepted one closes the window.
#include <cstdlib>
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/text/text_field.hpp"
#include "radio/RADIO.hpp"
#include "radio/RADIOSETTINGSPOPUP.hpp"
#include "shell/JSON.hpp"
#include "ui/Button.hpp"

QF_FUZZ_TARGET(radio_settings) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 3);
  fuzz::Game game;
  game.openYard();
  const std::string input = fuzz::text(data, size);
  if (which == 2) {
    RADIO::MicroblogCallback(input);
    return 0;
  }
  const value::Json given = which == 0
                                ? fuzz::jsonOf(data, size).value_or(value::Json())
                                : JSON::decode(fuzz::recordedChoice("radio_settings", "login_settings"));
  RADIO::Setup(given);
  game.server().serve("player/updateemail",
                      which == 1 ? input : fuzz::recordedChoice("radio_settings", "saved"));
  RADIO::Show();
  const auto window = RADIO::window();
  if (!window || !window->parent()) std::abort();  // the window did not open on its settings
  const std::string before = JSON::encode(RADIO::_settings());
  // A change the player makes, saved: both notices to a valid address.
  window->cbNews()->Checked(true);
  window->cbAttack()->Checked(true);
  window->tEmailInput()->setText("fen@example.com");
  window->Save();
  game.settle();
  if (RADIO::_isSaving()) std::abort();  // the answer left the save running
  if (RADIO::_open()) {
    // Refused: what the client holds is what the server holds, and the button saves again.
    if (JSON::encode(RADIO::_settings()) != before) std::abort();
    if (!window->bSave()->Enabled()) std::abort();
  }
  RADIO::Hide();
  return 0;
}
