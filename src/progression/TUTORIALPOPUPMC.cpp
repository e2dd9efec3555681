#include "progression/TUTORIALPOPUPMC.hpp"

#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {
constexpr double kFullScreenButtonLeftOfSound = 31;
}

std::shared_ptr<TUTORIALPOPUPMC> TUTORIALPOPUPMC::create(int posX, int posY) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<TUTORIALPOPUPMC>(kArt);
  auto bubble = lib.create<TUTORIALPOPUPMC>(kArt);
  bubble->SetPos(posX, posY);
  return bubble;
}

std::shared_ptr<Button> TUTORIALPOPUPMC::mcButton() const { return child<Button>("mcButton"); }

void TUTORIALPOPUPMC::setup() {
  const auto button = mcButton();
  // The tutorial tells a press from a polled advance by the event it is handed.
  button->addEventListener(events::kClick, [](Event& e) { TUTORIAL::Advance(&e); });
  button->Highlight(true);
  if (auto* blocker = mcBlocker()->asContainer()) blocker->setMouseChildren(false);
  mcBlocker()->setMouseEnabled(true);
  mcText()->setAutoSize(TextFieldAutoSize::Left);
  m_origButtonWidth = button->width();
}

double TUTORIALPOPUPMC::bubbleHeight() const { return mcBubble()->artHeight(); }

void TUTORIALPOPUPMC::Say(const std::string& html, bool block, bool button) {
  const auto text = mcText();
  text->setHtmlText(html);
  const auto main = mcButton();
  main->SetupKey(TUTORIAL::_stage() < TUTORIAL::kOverStage ? "tut_next_btn" : "tut_finish_btn");
  mcBlocker()->setVisible(block);
  double height = text->height();
  if (button) {
    mcArrow()->setVisible(TUTORIAL::_stage() <= kPointerLastStage);
    main->setWidth(m_origButtonWidth);
    main->setVisible(true);
    height += kButtonRoom;
  } else {
    mcArrow()->setVisible(false);
    main->setVisible(false);
    height += kPlainRoom;
  }
  if (m_button2) m_button2->setVisible(false);
  removeFullScreenButton();
  mcBubble()->resizeArt(mcBubble()->artWidth(), height);
  text->setY(kTextTop - height);
}

void TUTORIALPOPUPMC::showTwoButtons(const std::string& firstKey, const std::string& secondKey,
                                     std::function<void(Event&)> second) {
  mcArrow()->setVisible(false);
  const auto main = mcButton();
  main->setWidth(main->width() / kTwoButtonShrink);
  main->Highlight(false);
  main->SetupKey(firstKey);
  if (m_button2) m_oldButtons.push_back(m_button2);
  m_button2 = Button::create();
  m_button2->setWidth(main->width());
  m_button2->setPosition(main->x() + main->width() + kTwoButtonGap, main->y());
  m_button2->Highlight(true);
  m_button2->SetupKey(secondKey);
  m_button2->addEventListener(events::kClick, [second = std::move(second)](Event& e) {
    if (second) second(e);
  });
  addChild(m_button2);
}

void TUTORIALPOPUPMC::addFullScreenButton(std::function<void(Event&)> onClick) {
  removeFullScreenButton();
  const StagePtr& stage = GLOBAL::stage();
  if (!stage) return;
  m_fullScreenButton = uiLibrary().create<clips::LibraryClip>("buttonFullscreen");
  m_fullScreenButton->addEventListener(events::kClick, [onClick = std::move(onClick)](Event& e) {
    if (onClick) onClick(e);
  });
  stage->addChild(m_fullScreenButton);
  placeFullScreenButton();
}

void TUTORIALPOPUPMC::removeFullScreenButton() {
  if (!m_fullScreenButton) return;
  m_fullScreenButton->removeFromParent();
  m_fullScreenButton.reset();
}

void TUTORIALPOPUPMC::placeFullScreenButton() {
  if (!m_fullScreenButton) return;
  const auto& top = UI2::_top();
  if (!top) return;
  double soundX = top->x();
  if (auto sound = top->findChild<DisplayObject>("mcSound")) soundX = sound->localToGlobal({0, 0}).x;
  m_fullScreenButton->setPosition(soundX - kFullScreenButtonLeftOfSound, top->y());
}

void TUTORIALPOPUPMC::Resize() {
  const Rect& screen = GLOBAL::_SCREEN();
  const Rect& design = GLOBAL::_SCREENINIT();
  const bool full = GLOBAL::isFullScreen();
  const double width = mcBubble()->artWidth(), height = bubbleHeight();
  setX(full ? (design.right() - width) / 2 + posX : screen.x + posX);
  setY(design.y - screen.y + posY);
  const DisplayObjectPtr blocker = mcBlocker();
  blocker->setWidth(screen.width);
  blocker->setHeight(screen.height);
  blocker->setX(full ? -((screen.width - width) * 0.5 + posX) : -posX);
  blocker->setY(full ? -(screen.height * 0.5 - height * 1.5 + posY) : -posY);
  placeFullScreenButton();
}

}  // namespace qf
