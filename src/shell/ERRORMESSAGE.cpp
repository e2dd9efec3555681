/*
 * Builds the error box from library art and stops the game. Show records and logs the error, draws
 * the orange box, the oops window or both by type, and raises the halt flag as it leaves. The clip
 * drawn last is kept in mc_ and is the one that slides in. Restart buttons go through one
 * replaceable hook, and the hub's local flag decides whether the oops window restarts the program
 * or asks the page to reload.
 */
#include "shell/ERRORMESSAGE.hpp"

#include "platform/clips/clip_library.hpp"
#include "platform/core/process_restart.hpp"
#include "platform/fx/ease.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/Console.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {
// Side of the square blocker centred on the screen: a centre of 380, 375 puts its corner at -1020,
// -1025.
constexpr double kBlockerSide = 2800;
constexpr double kRestartGap = 8;

clips::ClipLibrary& library() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(ERRORMESSAGE::kArt)) lib.bind<ERRORMESSAGE>(ERRORMESSAGE::kArt);
  return lib;
}

// The language text of a message that is a key; any other message is shown as it came.
std::string oopsBody(const std::string& message) {
  // An unchanged result from KEYS::Get counts as "no such key", so the message is escaped; a found
  // language text keeps its markup.
  std::string text = KEYS::Get(message);
  return text == message ? escapeHtml(message) : text;
}

void restartNow() {
  std::string why;
  if (!restartProcess(&why)) Console::warning("ERRORMESSAGE restart: " + why);
}

// The clip's present x is read as the target, so its position must be final before this call; it
// starts 50 further left.
void slideIn(const DisplayObjectPtr& mc) {
  const double home = mc->x();
  mc->setX(home - 50);
  fx::TweenOptions options;
  options.ease = fx::ease::elasticOut();
  GLOBAL::tweener().to(mc, 0.5, {fx::prop(mc, "x", &DisplayObject::x, &DisplayObject::setX, home)}, options);
}
}  // namespace

// An empty hook is filled with the process restart on demand, so a recorder stays until it is
// cleared.
std::function<void()>& ERRORMESSAGE::restartHook() {
  std::function<void()>& hook = state().restart;
  if (!hook) hook = restartNow;
  return hook;
}

std::shared_ptr<ERRORMESSAGE> ERRORMESSAGE::create() { return library().create<ERRORMESSAGE>(kArt); }

void ERRORMESSAGE::Show(const std::string& message, int type) {
  // The game stops even when drawing the box fails.
  struct HaltOnExit {
    // Runs on a normal return and while an exception unwinds, so the flag goes up after the
    // drawing.
    ~HaltOnExit() { GLOBAL::_halt() = true; }
  } halt;
  // The entry is made before any drawing and holds a shared pointer, which keeps this box alive;
  // mc_ is only weak.
  state().shown.push_back({message, type, std::static_pointer_cast<ERRORMESSAGE>(shared_from_this())});
  // The game stops here; the terminal and the log file say why.
  LOGGER::Report("error: " + message);
  if (GLOBAL::isFullScreen()) GLOBAL::stage()->setDisplayState(DisplayState::Normal);

  // Stands when only the orange box shows; showOops puts its window here instead, so with both
  // shown the window alone slides.
  mc_ = shared_from_this();
  if (type != GLOBAL::ERROR_OOPS_ONLY) showOrangeBox(message);
  if (type != GLOBAL::ERROR_ORANGE_BOX_ONLY) showOops(message);
  slideIn(_mc());
  LOGGER::Log("err", "OOPS");
}

void ERRORMESSAGE::showOrangeBox(const std::string& message) {
  setPosition(0, 0);
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(shared_from_this());
  auto text = child<TextField>("tMessage");
  text->setAutoSize(TextFieldAutoSize::Left);
  // Server texts arrive here: shown as text, never read as markup.
  text->setHtmlText(message.empty() ? "No message???" : escapeHtml(message));
  auto bg = child<clips::LibraryClip>("bg");
  // A text 40 high gives a background of 60; a Restart button 22 high raises that to 60 + 22 + 8 =
  // 90.
  double height = text->height() + 20;
  // Nothing else offers a way out of the standalone client when only this box shows.
  if (GLOBAL::_local() && !findChild<DisplayObject>(kRestartButton)) {
    addRestartButton(text->y() + text->height() + kRestartGap);
    height += findChild<DisplayObject>(kRestartButton)->height() + kRestartGap;
  }
  bg->resizeArt(bg->artWidth(), height);
  LOGGER::Log("err", "HALT: " + message);
}

void ERRORMESSAGE::addRestartButton(double top) {
  auto button = library().create<clips::ButtonClip>("Button_CLIP");
  button->setName(kRestartButton);
  button->setLabel("Restart");
  // Keeps the button 10 inside the background's right edge: art 300 wide and a button 80 wide give
  // x = 210.
  const double right = child<clips::LibraryClip>("bg")->artWidth() - 10;
  button->setPosition(right - button->artWidth(), top);
  // The hook is looked up at the click, so one set after the box was drawn still counts.
  button->addEventListener(events::kClick, [](Event&) { restartHook()(); });
  addChild(button);
}

void ERRORMESSAGE::showOops(const std::string& message) {
  Console::print(" *** ERRORMESSAGE SHOWING OOPS " + message);
  GLOBAL::RefreshScreen();
  LOGGER::Log("err", "HALT " + message + " | " + Console::getStackTrace());

  oops_ = library().create<clips::LibraryClip>(kOopsArt);
  oops_->setPosition(0, 0);
  // An error may come before GAME::Data has made the root; then the stage itself takes the window.
  if (const auto& root = GLOBAL::_ROOT()) {
    root->addChild(oops_);
  } else if (const auto& stage = GLOBAL::stage()) {
    stage->addChild(oops_);
  }
  oops_->child<frame>("mcFrame")->Setup(false);
  if (KEYS::_setup()) {
    oops_->child<TextField>("tA")->setHtmlText("<b>" + KEYS::Get("pop_oops_title") + "</b>");
    oops_->child<TextField>("tB")->setHtmlText(oopsBody(message));
  }
  blocker_ = oops_->child<DisplayObject>("blocker");
  const Point centre = GLOBAL::_SCREENCENTER();
  blocker_->setPosition(centre.x - kBlockerSide / 2, centre.y - kBlockerSide / 2);
  blocker_->setWidth(kBlockerSide);
  blocker_->setHeight(kBlockerSide);

  auto action = oops_->child<clips::ButtonClip>("bAction");
  if (GLOBAL::_local()) {
    // No hosting page to reload: start the program again instead.
    action->setLabel("Restart");
    action->addEventListener(events::kClick, [](Event&) { restartHook()(); });
  } else {
    action->setLabel("Reload");
    action->addEventListener(events::kClick, [](Event&) { GLOBAL::CallJS("reloadPage"); });
  }
  mc_ = oops_;
}

void ERRORMESSAGE::Resize() {
  GLOBAL::RefreshScreen();
  const Rect& screen = GLOBAL::_SCREEN();
  setPosition(screen.x, screen.y);
  // Only showOops sets the blocker, so a box with just the orange part has none to fit.
  if (blocker_) {
    // Over the whole screen again: its corner moves with the screen, not only its size.
    blocker_->setPosition(screen.x, screen.y);
    blocker_->setWidth(screen.width);
    blocker_->setHeight(screen.height);
  }
}

}  // namespace qf
