#pragma once
// The client's own login and registration screen, shown when the client starts without a
// login token: a connecting panel until the language texts are in, then the form with a
// language selector and two states (log in, register), client-side validation, the
// registration request and the hand-over of the e-mail address and password to the login.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/button_clip.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class AuthForm : public Sprite {
 public:
  static constexpr std::uint32_t kBackground = 0x1A1E26;
  static constexpr std::uint32_t kAccentBlue = 0x5EC2E8, kAccentOrange = 0xF2A541;
  static constexpr const char* kPicture = "assets/popups/C5-LAB-150.png";
  static constexpr const char* kPlaceholderUsername = "Username";
  static constexpr const char* kPlaceholderEmail = "Email";
  static constexpr const char* kPlaceholderPassword = "Password";
  static constexpr const char* kEmailMessage = "Please enter a valid email address";
  static constexpr const char* kPasswordMessage =
      "Password must be at least 8 characters long, contain at least 1 uppercase\nletter, and 1 special "
      "character";
  static constexpr const char* kUsernameMessage =
      "<b>Usernames must be:</b><br><br>\u2022 At least 2 characters long.<br>\u2022 No longer than 12 "
      "characters.<br>\u2022 Can only include numbers and letters.";
  static constexpr const char* kRegistered =
      "You have successfully registered an account. Please login to continue.";
  static constexpr const char* kRegisterFailed = "It seems this account already exists. Please try to login.";
  static constexpr const char* kNetworkFailed =
      "Hmm.. it seems we cannot connect you to the server at this time. Please try again later or check our "
      "server status.";

  // Made by the login, which adds it to the top layer at once.
  static std::shared_ptr<AuthForm> create();
  ~AuthForm() override;

  // The validation rules.
  static bool validUsername(const std::string& name);
  static bool validEmail(const std::string& email);
  static bool validPassword(const std::string& password);

  // Opens the community server's invite address (setting "communityInviteUrl").
  static void CommunityLink();

  // The poll: builds the form once both language loads have arrived.
  void checkContentLoaded();
  void updateState();
  void toggleState();
  void submit();
  // Shows a language row's text in the box and loads the matching language file.
  void chooseLanguage(const std::string& rowText);
  void toggleLanguageList();
  void disposeUI();
  void handleNetworkError();
  // A failed registration; a refusal carries the server's reason.
  void handleRegisterFailure(const std::string& serverReason = "");

  bool isRegisterForm = false;
  std::string usernameValue, emailValue, passwordValue;
  std::vector<std::string> languages;

  // The parts, for the owner and for tests (null before the form is built).
  const clips::LibraryClipPtr& connectingPanel() const { return connecting_; }
  const clips::LibraryClipPtr& form() const { return form_; }
  const clips::LibraryClipPtr& languageSelector() const { return selector_; }
  TextFieldPtr usernameInput() const { return part<TextField>("tUsername"); }
  TextFieldPtr emailInput() const { return part<TextField>("tEmail"); }
  TextFieldPtr passwordInput() const { return part<TextField>("tPassword"); }
  TextFieldPtr emailError() const { return part<TextField>("tEmailError"); }
  TextFieldPtr passwordError() const { return part<TextField>("tPasswordError"); }
  TextFieldPtr stateLink() const { return part<TextField>("tLink"); }
  clips::ButtonClipPtr submitButton() const { return part<clips::ButtonClip>("bSubmit"); }
  bool pollRunning() const { return polling_; }

  AuthForm();

 private:
  std::weak_ptr<AuthForm> weakSelf() { return std::static_pointer_cast<AuthForm>(shared_from_this()); }
  template <class T>
  std::shared_ptr<T> part(const char* name) const {
    return form_ ? form_->findChild<T>(name) : nullptr;
  }
  void placed();
  void showConnecting();
  void showLoadError();
  void buildForm();
  void buildLanguageSelector();
  void loadPicture();
  void wireInput(const TextFieldPtr& field, const char* placeholder, std::string AuthForm::*value);
  void sendRegistration();
  void sendLogin();

  bool polling_ = true;
  std::int64_t lastPoll_ = 0;
  clips::LibraryClipPtr connecting_, header_, form_, selector_;
  std::vector<clips::LibraryClipPtr> rows_;
  net::TransferHandle picture_;
  ListenerId submitListener_;
};

}  // namespace qf
