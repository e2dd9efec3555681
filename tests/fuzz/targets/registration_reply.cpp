// The registration reply ("player/register") as the login form reads it, after the player
// filled in the registration form and sent it. Every answer is told to the player in one
// message; only an accepted registration turns the form back to the login, a refusal shows the
// server's reason as text, and the form still sends afterwards.
#include <cstdlib>
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/reader.hpp"
#include "platform/core/value.hpp"
#include "shell/AuthForm.hpp"
#include "shell/GLOBAL.hpp"
#include "support/message_boxes.hpp"

namespace {

// A reason the message shows letter for letter: printable, without runs of spaces the text
// layout would fold.
bool shownAsIs(const std::string& text) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos)
    return false;
  for (const char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

}  // namespace

QF_FUZZ_TARGET(registration_reply) {
  using namespace qf;
  fuzz::Game game;
  const auto form = AuthForm::create();
  GLOBAL::_layerTop()->addChild(form);
  // The language loads are refused here; the English texts stay in place.
  game.settle();
  GLOBAL::textContentLoaded() = true;
  GLOBAL::supportedLangsLoaded() = true;
  form->checkContentLoaded();
  game.settle();  // its picture is refused too, and said so
  if (!form->form()) std::abort();

  game.server().serve("player/register", fuzz::text(data, size));
  form->toggleState();
  form->usernameValue = "new_player";
  form->emailValue = "new@example.travel";
  form->passwordValue = "Abcdefg!";
  const std::size_t before = test::messageBoxTexts().size();
  form->submit();
  game.settle();
  const std::vector<std::string> shown = test::messageBoxTexts();
  if (shown.size() != before + 1) std::abort();  // an answer told twice, or not at all
  const value::Json reply = fuzz::jsonOf(data, size).value_or(value::Json());
  const bool accepted = value::replySucceeded(reply);
  if (form->isRegisterForm == accepted) std::abort();  // a refusal taken for an account, or back
  if (accepted && shown.back() != AuthForm::kRegistered) std::abort();
  if (!accepted && reply.is_object() && reply.contains("error") && reply["error"].is_string()) {
    const std::string reason = reply["error"].get<std::string>();
    if (shownAsIs(reason) && shown.back() != reason) std::abort();  // the server's words read as markup
  }

  // The form still sends: the login road, refused here, says so in a message of its own.
  form->isRegisterForm = false;
  form->submit();
  game.settle();
  if (test::messageBoxTexts().size() != shown.size() + 1) std::abort();
  form->disposeUI();
  return 0;
}
