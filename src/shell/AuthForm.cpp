/*
 * Shows a connecting panel until the language texts have loaded, then builds one form that serves
 * both login and registration. The factory starts the language setup and a poll on the frame
 * event; once both load flags are set, the poll stops for good and the panel gives way to the
 * form. Typed text is copied from the fields into member strings, and submit checks those strings
 * before sending a request. isRegisterForm decides the look and the request, and updateState has
 * to follow each change of it. Callbacks hold the form weakly, and those that touch the built form
 * test form_, which disposeUI clears.
 */
#include "shell/AuthForm.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/clips/clip_library.hpp"
#include "platform/core/reader.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/utf8.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr double kFormWidth = 450, kHeaderTop = 12, kFormTop = 62;

std::string upper(std::string s) {
  // The cast matters for UTF-8 text: a byte above 127 may be negative as a char, and passing that
  // to toupper is undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The numbers stand in for the window size while there is no stage.
int stageWidth() {
  const StagePtr& s = GLOBAL::stage();
  return s ? s->stageWidth() : 760;
}
int stageHeight() {
  const StagePtr& s = GLOBAL::stage();
  return s ? s->stageHeight() : 670;
}

// A colour over the button's slate face, keeping its shading.
ColorTransform tint(std::uint32_t rgb) {
  ColorTransform ct;
  // A channel ends as 0.45 of the face plus 0.6 of the colour. Where the colour's channel is 255
  // the offset is 153, so a face value of 100 becomes 45 + 153 = 198, and darker parts of the face
  // stay darker.
  ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.45;
  ct.redOffset = ((rgb >> 16) & 0xFF) * 0.6;
  ct.greenOffset = ((rgb >> 8) & 0xFF) * 0.6;
  ct.blueOffset = (rgb & 0xFF) * 0.6;
  return ct;
}

}  // namespace

AuthForm::AuthForm() = default;
// Stops a picture request that is still running when the form goes.
AuthForm::~AuthForm() { picture_.cancel(); }

// The listeners are attached here and not in the constructor, because a weak pointer to the form
// exists only once make_shared has returned.
std::shared_ptr<AuthForm> AuthForm::create() {
  auto form = std::make_shared<AuthForm>();
  std::weak_ptr<AuthForm> weak = form;
  form->addEventListener(events::kAddedToStage, [weak](Event&) {  // 1
    if (auto f = weak.lock()) f->placed();
  });
  GLOBAL::LanguageSetup();                    // 2
  form->lastPoll_ = GLOBAL::clock().nowMs();  // 3: the poll, every 1000 ms
  form->addEventListener(events::kEnterFrame, [weak](Event&) {
    auto f = weak.lock();
    if (!f || !f->polling_) return;
    const std::int64_t now = GLOBAL::clock().nowMs();
    // The check runs on the first frame at least a second after the last one: with a last poll at
    // 5000, a frame at 5990 is passed over and one at 6005 checks, which makes 7005 the next due
    // time.
    if (now - f->lastPoll_ < 1000) return;
    f->lastPoll_ = now;
    f->checkContentLoaded();
  });
  // KEYS is given the same handler for both kinds of failure; the weak pointer lets it stay
  // registered there after the form is gone.
  auto onFailure = [weak] {  // 4
    if (auto f = weak.lock()) f->showLoadError();
  };
  KEYS::ioErrorListener(onFailure);
  KEYS::securityErrorListener(onFailure);
  return form;
}

bool AuthForm::validUsername(const std::string& name) {
  static const std::regex rule(R"([A-Za-z0-9_]{2,12})");
  // regex_match has to cover the whole name, so "ab_1" passes while "a", a name with a space or
  // one of 13 characters fails.
  return std::regex_match(name, rule);
}

bool AuthForm::validEmail(const std::string& email) {
  // Top-level names longer than four letters (".travel", ".online") are real addresses.
  static const std::regex rule(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})");
  return std::regex_match(email, rule);
}

// Length is counted in characters, not bytes, while the other two tests go byte by byte. A capital
// is A to Z alone, and anything that isalnum refuses counts as special, a space included.
// "Abcdefg!" passes; "Abcdefg1" has the length and the capital but no special character.
bool AuthForm::validPassword(const std::string& password) {
  bool capital = false, special = false;
  for (unsigned char c : password) {
    capital = capital || (c >= 'A' && c <= 'Z');
    special = special || !std::isalnum(c);
  }
  return text::decodeUtf8(password).size() >= 8 && capital && special;
}

// Does nothing unless the settings hold the link as a string; the type tests come first so that a
// missing or odd entry is not read.
void AuthForm::CommunityLink() {
  const Json& extra = GameContext::current().settings().extra;
  if (extra.is_object() && extra.contains("communityInviteUrl") && extra["communityInviteUrl"].is_string())
    GLOBAL::gotoURL(extra["communityInviteUrl"].get<std::string>(), {}, true);
}

void AuthForm::placed() {
  if (const StagePtr& s = GLOBAL::stage()) s->setColor(kBackground);
  // The form is laid out in window pixels: its corner goes to the window's, wherever the design
  // area stands in it.
  setPosition(GLOBAL::_SCREEN().x, GLOBAL::_SCREEN().y);
  // If the form is already built, being added to the stage again must not bring the connecting
  // panel back.
  if (!form_) showConnecting();
}

void AuthForm::showConnecting() {
  // Keeps a second call from stacking another panel over the first.
  if (connecting_) return;
  connecting_ = uiLibrary().create("auth_connecting");
  connecting_->setX(stageWidth() / 2.0);
  connecting_->setY(stageHeight() / 2.0);
  auto status = connecting_->child<TextField>("tStatus");
  status->addEventListener(events::kClick, [](Event&) { CommunityLink(); });
  // A load failure may come before this panel exists, when showLoadError has nothing to write to,
  // so the text KEYS holds by now is picked up here.
  connecting_->child<TextField>("tError")->setText(KEYS::errorMessage());
  addChild(connecting_);
}

void AuthForm::showLoadError() {
  if (connecting_) connecting_->child<TextField>("tError")->setText(KEYS::errorMessage());
}

void AuthForm::checkContentLoaded() {
  if (!polling_) return;
  // Both flags are needed: the form takes its wording from the texts, and the selector takes its
  // rows from the language list.
  if (!GLOBAL::textContentLoaded() || !GLOBAL::supportedLangsLoaded()) return;
  // Cleared before building, so the form is built once and later frames return early.
  polling_ = false;
  if (connecting_) {
    removeChild(connecting_);
    connecting_.reset();
  }
  buildForm();
}

void AuthForm::buildForm() {
  clips::ClipLibrary& lib = uiLibrary();
  buildLanguageSelector();  // 1

  header_ = lib.create("auth_header");  // 2
  auto prefix = header_->child<TextField>("tPrefix");
  auto suffix = header_->child<TextField>("tSuffix");
  prefix->setText(KEYS::Get("auth_header_prefix"));
  suffix->setText(KEYS::Get("auth_header_suffix"));
  // The suffix starts where the prefix box ends, and the pair is centred as one line: boxes of 200
  // and 120 on a stage 760 wide put the header at (760 - 320) / 2 = 220.
  suffix->setX(prefix->boxWidth());
  header_->setX((stageWidth() - (prefix->boxWidth() + suffix->boxWidth())) / 2);
  header_->setY(kHeaderTop);
  addChild(header_);

  form_ = lib.create("auth_form");  // 3
  form_->setX((stageWidth() - kFormWidth) / 2);
  form_->setY(kFormTop);
  addChild(form_);

  loadPicture();  // 4

  wireInput(usernameInput(), kPlaceholderUsername, &AuthForm::usernameValue);  // 5
  wireInput(emailInput(), kPlaceholderEmail, &AuthForm::emailValue);
  // wireInput notes whether the field is masked at this moment. Turning the mask off before this
  // call would make it restore an unmasked field, and the typed password would be readable.
  wireInput(passwordInput(), kPlaceholderPassword, &AuthForm::passwordValue);
  // The placeholder reads as a word, not as masked characters.
  passwordInput()->setDisplayAsPassword(false);

  std::weak_ptr<AuthForm> weak = weakSelf();
  // The listener id is kept so that disposeUI can take the handler off again.
  submitListener_ = submitButton()->addEventListener(events::kClick, [weak](Event&) {  // 6
    if (auto f = weak.lock()) f->submit();
  });
  stateLink()->addEventListener(events::kClick, [weak](Event&) {  // 7
    if (auto f = weak.lock()) f->toggleState();
  });
  // Has to come last, since it sizes, labels and colours the parts created above.
  updateState();
}

void AuthForm::buildLanguageSelector() {
  clips::ClipLibrary& lib = uiLibrary();
  selector_ = lib.create("auth_language_selector");
  selector_->setX(12);
  selector_->setY(12);
  selector_->child<TextField>("tLanguage")->setText("ENGLISH");
  std::weak_ptr<AuthForm> weak = weakSelf();
  auto box = selector_->child<Sprite>("mcBox");
  box->setButtonMode(true);
  box->addEventListener(events::kClick, [weak](Event&) {
    if (auto f = weak.lock()) f->toggleLanguageList();
  });

  // Entries that are not strings are skipped, and a list that is not an array leaves the selector
  // without rows.
  languages.clear();
  const Json& list = KEYS::supportedLanguagesJson();
  if (list.is_array())
    for (const Json& name : list)
      if (name.is_string()) languages.push_back(name.get<std::string>());
  auto listSprite = selector_->child<Sprite>("mcList");
  double y = 0;
  for (const std::string& name : languages) {
    auto row = lib.create("auth_language_row");
    const std::string text = upper(name);
    row->child<TextField>("tName")->setText(text);
    // Rows stand 24 apart, so the third one is at 48.
    row->setY(y);
    y += 24;
    row->setButtonMode(true);
    // The row stores this listener itself, so it refers to itself weakly; a strong pointer would
    // keep it alive for good.
    row->addEventListener(events::kMouseOver, [r = std::weak_ptr(row)](Event&) {
      if (auto p = r.lock()) p->gotoAndStop(2);
    });
    row->addEventListener(events::kMouseOut, [r = std::weak_ptr(row)](Event&) {
      if (auto p = r.lock()) p->gotoAndStop(1);
    });
    row->addEventListener(events::kClick, [weak, text](Event&) {
      if (auto f = weak.lock()) f->chooseLanguage(text);
    });
    listSprite->addChild(row);
    rows_.push_back(row);
  }
  addChild(selector_);
}

void AuthForm::toggleLanguageList() {
  if (!selector_) return;
  auto list = selector_->child<Sprite>("mcList");
  list->setVisible(!list->visible());
}

void AuthForm::chooseLanguage(const std::string& rowText) {
  if (!selector_) return;
  auto label = selector_->child<TextField>("tLanguage");
  label->setText(rowText);
  auto box = selector_->child<clips::LibraryClip>("mcBox");
  // The box grows with the name but not below 110: a text 100 wide gives 124, one 60 wide stays at
  // 110.
  const double width = std::max(110.0, label->textWidth() + 24);
  box->resizeArt(width, box->artHeight());
  label->setWidth(width);
  selector_->child<Sprite>("mcList")->setVisible(false);
  // The row text is in capitals, so names are compared in lower case and the lower-case form goes
  // to KEYS. Without a match the default language is used.
  std::string chosen = KEYS::DEFAULT_LANGUAGE;
  for (const std::string& name : languages)
    if (lower(name) == lower(rowText)) chosen = lower(name);
  KEYS::Setup(chosen);
}

// The placeholder is real text in the field, put in and taken out as focus changes. The member
// pointer says which string receives the edits, so one function serves all three inputs.
void AuthForm::wireInput(const TextFieldPtr& field, const char* placeholder, std::string AuthForm::*value) {
  std::weak_ptr<AuthForm> weak = weakSelf();
  std::weak_ptr<TextField> wf = field;
  const std::string hint = placeholder;
  const bool masked = field->displayAsPassword();
  field->setText(hint);
  field->addEventListener(events::kFocusIn, [wf, hint, masked](Event&) {
    auto f = wf.lock();
    // Text the player has typed differs from the hint and is kept when the field gets focus again.
    if (!f || f->text() != hint) return;
    f->setText("");
    f->setDisplayAsPassword(masked);
  });
  field->addEventListener(events::kFocusOut, [wf, hint](Event&) {
    auto f = wf.lock();
    if (!f || !f->text().empty()) return;
    // A hint put back into an empty password field must be readable, so the mask goes off first;
    // the next focus restores it.
    f->setDisplayAsPassword(false);
    f->setText(hint);
  });
  // Only the player's edits change the value, so a placeholder is never taken for one.
  field->addEventListener(events::kChange, [weak, wf, value](Event&) {
    auto self = weak.lock();
    auto f = wf.lock();
    if (self && f) (*self).*value = f->text();
  });
}

void AuthForm::loadPicture() {
  std::weak_ptr<AuthForm> weak = weakSelf();
  net::HttpCallbacks cb;
  cb.onComplete = [weak](int status, const std::string& body) {
    auto f = weak.lock();
    // The answer may arrive after disposeUI, when there is no picture slot left to fill.
    if (!f || !f->form_) return;
    BitmapDataPtr bitmap;
    if (status >= 200 && status < 300)
      bitmap = decodeImage({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
    // A status outside 200 to 299 and data that does not decode both leave the bitmap null and are
    // reported alike.
    if (!bitmap) {
      f->handleNetworkError();
      return;
    }
    f->form_->child<clips::ImageSlot>("mcPicture")->setPicture(bitmap, true);
  };
  auto failed = [weak](const std::string&) {
    if (auto f = weak.lock()) f->handleNetworkError();
  };
  cb.onIoError = failed;
  cb.onSecurityError = failed;
  picture_ = GameContext::current().http().send(net::HttpRequest::get(GLOBAL::serverUrl() + kPicture), cb);
}

// Safe to repeat, because it derives the whole look from isRegisterForm and does nothing before
// the form is built.
void AuthForm::updateState() {
  if (!form_) return;
  auto user = usernameInput();
  auto line = form_->child<DisplayObject>("mcUsernameLine");
  if (isRegisterForm) {  // 1
    user->setSize(350, 35);
    line->setVisible(true);
  } else {
    // The username field is shrunk to nothing rather than removed, so what was typed is still
    // there on switching back.
    user->setSize(0, 0);
    line->setVisible(false);
  }
  auto button = submitButton();  // 2, 3
  button->setLabel(upper(KEYS::Get(isRegisterForm ? "auth_register_btn" : "auth_login_btn")));
  // The face takes the state's colour; the label keeps its own.
  const ColorTransform face = tint(isRegisterForm ? kAccentOrange : kAccentBlue);
  for (int i = 0; i < button->numChildren(); ++i)
    if (auto part = button->getChildAt(i); part->name() != "tLabel") part->setColorTransform(face);
  auto link = stateLink();  // 4, 5
  link->setText(KEYS::Get(isRegisterForm ? "auth_login_link" : "auth_register_link"));
  // The link takes the accent of the state it leads to: an orange register button goes with a blue
  // login link.
  link->setTextColor(isRegisterForm ? kAccentBlue : kAccentOrange);
}

void AuthForm::toggleState() {
  isRegisterForm = !isRegisterForm;
  updateState();
}

void AuthForm::submit() {
  if (!form_) return;
  // Old messages go first, so a corrected field does not keep its complaint.
  emailError()->setText("");  // 1
  passwordError()->setText("");
  // The strings checked are the player's edits, so an untouched field is empty here and fails,
  // whatever hint it shows.
  const bool emailOk = validEmail(emailValue), passwordOk = validPassword(passwordValue);  // 2
  const bool userOk = validUsername(usernameValue);
  if (emailOk && passwordOk) {  // 3
    if (!isRegisterForm) {
      sendLogin();
    } else if (userOk) {
      sendRegistration();
    } else {
      // Reached when email and password are fine but the username is not. It has no error text in
      // the form, so the complaint is a message; during login the username is not considered.
      GLOBAL::Message(kUsernameMessage);
    }
    return;
  }
  if (!emailOk) emailError()->setText(kEmailMessage);  // 4
  if (!passwordOk) passwordError()->setText(kPasswordMessage);
  if (isRegisterForm && !userOk) GLOBAL::Message(kUsernameMessage);
}

void AuthForm::sendLogin() {
  // Copied now because the reply comes later. The success handler uses these copies and not the
  // form, so the login continues even if the form has gone by then.
  const std::string email = emailValue, password = passwordValue;
  std::weak_ptr<AuthForm> weak = weakSelf();
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "qf/getnewmap", {},
      [email, password](const Json& reply) {
        LOGIN::OnGetNewMap(reply, {{"email", email}, {"password", password}});
      },
      [weak](const std::string&) {
        if (auto f = weak.lock()) f->handleNetworkError();
      });
}

void AuthForm::sendRegistration() {
  std::weak_ptr<AuthForm> weak = weakSelf();
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/register",
      {{"username", usernameValue},
       {"email", emailValue},
       {"password", passwordValue},
       {"last_name", ""},
       {"pic_square", ""}},
      [weak](const Json& reply) {
        auto f = weak.lock();
        if (!f) return;
        // Only an accepted registration counts; a refusal says why.
        if (!value::replySucceeded(reply)) {
          // An error that is missing or not a string becomes an empty reason, which leads to the
          // general failure message.
          const Json e = reply.is_object() && reply.contains("error") ? reply["error"] : Json();
          f->handleRegisterFailure(e.is_string() ? e.get<std::string>() : "");
          return;
        }
        GLOBAL::Message(kRegistered);
        // The typed values are kept, so the player can log in at once with the same email and
        // password.
        f->isRegisterForm = false;
        f->updateState();
      },
      [weak](const std::string&) {
        if (auto f = weak.lock()) f->handleRegisterFailure();
      });
}

void AuthForm::handleNetworkError() { GLOBAL::Message(kNetworkFailed); }

void AuthForm::handleRegisterFailure(const std::string& serverReason) {
  // The reason is text from the server, so it is escaped before it is shown; the built-in message
  // goes out as it is.
  GLOBAL::Message(serverReason.empty() ? std::string(kRegisterFailed) : escapeHtml(serverReason));
}

void AuthForm::disposeUI() {
  if (const StagePtr& s = GLOBAL::stage()) s->setColor(0xFFFFFF);
  polling_ = false;
  // Cancelled before the form check, so a running download is stopped even when there is no form
  // to take down.
  picture_.cancel();
  if (!form_) return;
  if (auto button = submitButton()) button->removeEventListener(submitListener_);
  if (auto slot = form_->findChild<clips::ImageSlot>("mcPicture")) slot->setPicture(nullptr);
  // The block goes with its inputs and button; the header and the language selector stay
  // until the first yard load replaces the top layer.
  removeChild(form_);
  // With form_ empty, a late submit, state change or picture reply returns early, and a second
  // disposeUI stops at the check above.
  form_.reset();
}

}  // namespace qf
