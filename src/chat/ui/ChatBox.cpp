/*
 * Draws the chat window and turns the player's presses into changes of its height and of the chat
 * connection. A pushed line is kept twice, as text for the output field and as a ChatBoxMsg, and
 * ResizeMessages stacks the latter afresh under the mask. A height change runs from toggleHide or
 * foldForView through animateTo to heightChangeDone, and _animating holds off further presses in
 * between. Whether the window is open is kept in the panel (`_open`), while _enabled, _maximized
 * and viewFolded_ are kept here. create() builds the parts, and init() then applies the saved
 * state.
 */
#include "chat/ui/ChatBox.hpp"

#include <algorithm>

#include "chat/Chat.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/FinishTweens.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/bubblepopup.hpp"
#include "shell/LOGIN.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"

namespace qf {

namespace {

std::shared_ptr<Sprite> part(const std::shared_ptr<Sprite>& parent, const char* name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  parent->addChild(s);
  return s;
}

// Looked up afresh at each use and not owned; it can be null, so callers test it before use.
QFNChat* controller() { return Chat::_qfnChat().get(); }

}  // namespace

// --- a line ---

std::shared_ptr<ChatBoxMsg> ChatBoxMsg::create(ChatMsgData data, bool own,
                                               const std::optional<std::string>& namePrefix) {
  auto line = std::make_shared<ChatBoxMsg>();
  line->msgData = std::move(data);
  line->isOwnMessage = own;
  const auto art = clips::ClipLibrary::shared().build("ChatBox_msg_CLIP");
  line->addChild(art);
  line->bg = art->child<Clip>("bg");
  line->txt = art->child<TextField>("txt");
  line->txt->setHtmlText(line->msgData.msg);
  line->ignoreBtn = art->child<Clip>("ignoreBtn");
  // Hidden until rollOver finds that the line's sender can be ignored or unignored.
  line->ignoreBtn->setVisible(false);
  // A line with a sender carries a name area as wide as the prefix; it has no action.
  if (line->msgData.username) {
    const auto name = clips::ClipLibrary::shared().build("ChatBox_msg_name_CLIP");
    name->setName("name");
    const auto label = name->child<TextField>("label");
    label->setAutoSize(TextFieldAutoSize::Left);
    label->setHtmlText(namePrefix.value_or(""));
    name->setPosition(line->txt->x(), line->txt->y());
    // A prefix that measures nothing still gets a width of 1, so the name area does not collapse
    // to zero.
    name->setWidth(std::max(1.0, label->textWidth()));
    line->addChild(name);
  }
  // The listeners are stored in the line itself, so a shared pointer in them would keep the line
  // alive for good; the weak one lets it go when history and display drop it.
  const std::weak_ptr<ChatBoxMsg> self = line;
  line->on<MouseEvent>(events::kRollOver, [self](MouseEvent&) {
    if (auto l = self.lock()) l->rollOver();
  });
  line->on<MouseEvent>(events::kRollOut, [self](MouseEvent&) {
    if (auto l = self.lock()) l->rollOut();
  });
  // Only a line with a sender's prefix can be acted on.
  if (line->msgData.username) {
    line->ignoreBtn->on<MouseEvent>(events::kMouseDown, [self](MouseEvent&) {
      if (auto l = self.lock()) l->pressIgnore();
    });
    line->ignoreBtn->on<MouseEvent>(events::kRollOver, [self](MouseEvent&) {
      if (auto l = self.lock()) l->buttonOver();
    });
    line->ignoreBtn->on<MouseEvent>(events::kRollOut, [](MouseEvent&) { ChatBox::PopupHide(); });
  }
  return line;
}

// Own lines and lines without a sender or user id get no button. On the others the button shows
// just when its action would change something: unignore for a user who is ignored now, ignore for
// one who is not. The check runs at each roll-over, so a line pushed earlier follows the present
// ignore list.
void ChatBoxMsg::rollOver() {
  QFNChat* chat = controller();
  if (!chat || !msgData.userid || !msgData.username || isOwnMessage) return;
  const bool ignored = chat->userIsIgnored(*msgData.userid);
  if (msgData.msgtype == "IgnoreList") {
    if (!ignored) return;
    ignoreBtnFrame = 2;
    ignoreBtn->gotoAndStop(2);
  } else {
    if (ignored) return;
    ignoreBtnFrame = 1;
    ignoreBtn->gotoAndStop(1);
  }
  ignoreBtn->setVisible(true);
}

void ChatBoxMsg::rollOut() { ignoreBtn->setVisible(false); }

void ChatBoxMsg::buttonOver() {
  const std::string text = msgData.msgtype == "IgnoreList" ? "Click to unignore user" : "Click to ignore user";
  // Anchored 10 left of the button at half its height, with the line itself as parent, so the
  // bubble moves with the line.
  ChatBox::PopupShow(ignoreBtn->x() - 10, ignoreBtn->y() + ignoreBtn->height() / 2, text,
                     std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()));
}

// --- the hover bubble ---

namespace {
// The bubble is held by the current game context rather than by a window or a line, which is why
// the Popup functions can be static. The local struct serves as the key of the service.
std::shared_ptr<bubblepopupRight>& currentPopup() {
  struct Popup {
    std::shared_ptr<bubblepopupRight> bubble;
  };
  return GameContext::current().service<Popup>().bubble;
}
}  // namespace

void ChatBox::PopupShow(double x, double y, const std::string& text, const DisplayObjectContainerPtr& parent) {
  // Removes the earlier bubble first; otherwise it would stay on the display with nothing left
  // pointing to it.
  PopupHide();
  auto bubble = bubblepopupRight::create();
  bubble->Setup(x, y, text);
  bubble->Nudge("left");
  // Without a parent the bubble is still kept as the current one, but it is not put on the display
  // here.
  if (parent) parent->addChild(bubble);
  currentPopup() = bubble;
}

void ChatBox::PopupUpdate(const std::string& text) {
  if (const auto& bubble = currentPopup()) bubble->Update(text);
}

void ChatBox::PopupHide() {
  auto& bubble = currentPopup();
  if (bubble) bubble->removeFromParent();
  bubble.reset();
}

std::shared_ptr<Sprite> ChatBox::popup() { return currentPopup(); }

// The line's kind decides between the two actions, as it does in rollOver and buttonOver; the
// three must agree or the button would do other than its picture and bubble say.
void ChatBoxMsg::pressIgnore() {
  QFNChat* chat = controller();
  if (!chat || !msgData.userid) return;
  if (msgData.msgtype == "IgnoreList") {
    chat->unignoreUser(*msgData.userid);
  } else {
    chat->ignoreUser(*msgData.userid, msgData.username);
  }
}

// --- the lines as text ---

void AbstractChatBox::clearChat() { _chats.clear(); }

void AbstractChatBox::push(const std::string& line, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&, bool keepAll) {
  _chats.push_back(line);
  // Cuts from the front, so the newest lines stay. Lines pushed with keepAll can go past the limit
  // until the next ordinary push: with 60 kept, that push makes 61 and drops the oldest 21.
  if (!keepAll && _chats.size() > MAX_LINES) _chats.erase(_chats.begin(), _chats.end() - MAX_LINES);
  if (const auto out = output()) {
    std::string html;
    for (const std::string& l : _chats) html += l + "<br>";
    out->setHtmlText(html);
  }
}

std::string AbstractChatBox::inputText() const {
  const auto field = input();
  return field ? field->text() : "";
}

void AbstractChatBox::clearInputText() {
  if (const auto field = input()) field->setText("");
}

// --- the window ---

std::shared_ptr<ChatBox> ChatBox::create() {
  auto box = std::make_shared<ChatBox>();
  const auto art = clips::ClipLibrary::shared().build("ChatBox_CLIP");
  box->asset = art;
  box->addChild(art);
  box->background = art->child<Sprite>("frame");
  const auto& frame = box->background;
  box->arrowUp_ = art->path<Clip>("frame.arrowUp");
  box->mcToggle_ = art->path<Clip>("frame.mcToggle");
  box->mcScreen_ = art->path<Clip>("frame.mcScreen");
  box->mcMask_ = art->path<Sprite>("frame.mcMask");
  box->output_ = art->path<TextField>("frame._output");
  box->inputbar_ = art->child<Sprite>("input");
  box->input_ = art->path<TextField>("input._input");
  // The parts that Skin() switches; each needs a frame for both skin numbers.
  for (const char* skinned : {"frame.border", "frame.header", "frame.mcScreen", "input.inputWoodBg", "input.inputTxtBG"})
    box->skinned_.push_back(art->path<Clip>(skinned));
  // The lines in a masked shell over the message screen; the scroll bar beside them.
  auto shell = std::make_shared<Sprite>();
  // The shell takes the mask's position, so the lines inside it can be stacked from y = 0, and it
  // goes directly above the mask in the frame's child order.
  shell->setName("messageShell");
  shell->setPosition(box->mcMask_->x(), box->mcMask_->y());
  frame->addChildAt(shell, frame->getChildIndex(box->mcMask_.get()) + 1);
  box->messages_ = part(shell, "messages");
  shell->setMask(box->mcMask_);
  box->scroll_ = std::make_shared<ScrollSet>();
  box->scroll_->setName("scroll");
  box->scroll_->setX(366);
  frame->addChild(box->scroll_);
  box->scroll_->Init(box->messages_, box->mcMask_, ScrollSet::BROWN, 0, 35);
  box->scroll_->AutoHideEnabled(false);
  // Starts hidden; ResizeMessages and heightChangeDone show it once the lines are taller than the
  // mask.
  box->scroll_->setVisible(false);
  box->send_ = Button::create();
  box->send_->setName("bSay");
  box->send_->SetupKey("btn_say", false, 40, 26);
  box->send_->Highlight(false);
  box->send_->setPosition(332, 4);
  box->inputbar_->addChild(box->send_);

  // Weak for the same reason as in a line: the window owns the controls that hold these listeners.
  const std::weak_ptr<ChatBox> self = box;
  box->arrowUp_->on<MouseEvent>(events::kMouseDown, [self](MouseEvent&) {
    if (auto b = self.lock()) b->toggleHide(Trigger::Arrow);
  });
  box->mcToggle_->on<MouseEvent>(events::kMouseDown, [self](MouseEvent&) {
    if (auto b = self.lock()) b->OnChatDisableClick(true);
  });
  box->send_->on<MouseEvent>(events::kMouseDown, [self](MouseEvent&) {
    auto b = self.lock();
    if (!b || b->sendingDisabled_) return;
    if (QFNChat* chat = controller()) chat->SendMessage();
    // The press moved the focus to the button's side; giving it back lets the player type the next
    // line at once.
    if (const StagePtr& stage = GLOBAL::stage()) stage->setFocus(b->input_);
  });
  // Typing leaves full screen first, and lets go of a drag of the yard.
  auto focusInput = [self](Event&) {
    auto b = self.lock();
    if (!b || b->sendingDisabled_) return;
    if (GLOBAL::isFullScreen()) GLOBAL::goFullScreen();
    // The focus is set just when it is elsewhere, since this handler also runs on focus-in and
    // would otherwise set it again from within its own event.
    if (const StagePtr& stage = GLOBAL::stage(); stage && stage->focus() != b->input_.get()) stage->setFocus(b->input_);
    MAP::Release();
  };
  box->input_->addEventListener(events::kMouseUp, focusInput);
  box->input_->addEventListener(events::kFocusIn, focusInput);
  // Set without a tween, so that the first animateTo starts from known heights.
  box->layOutHeights(CLOSED);
  box->inputbar_->setVisible(false);
  return box;
}

void ChatBox::clearChat() {
  // Text lines and line objects are cleared together, because push trims both by the same limit
  // and expects them to match.
  AbstractChatBox::clearChat();
  _chatHistory.clear();
}

// For "<b>[Ann]</b>" the "[" is at 3 and the next "<" at 8, so four characters from 3 are taken:
// "[Ann". The opening bracket stays in the result and the closing one is left out.
std::string ChatBox::usernameOf(const std::string& prefix) {
  const std::size_t open = prefix.find('[');
  if (open == std::string::npos) return "";
  // The search runs on the escaped text, so a "<" within a name, written as an entity, does not
  // end it early.
  const std::size_t tag = prefix.find('<', open);
  if (tag == std::string::npos || tag == open) return "";
  // The prefix is markup: the name in it is escaped, and the name is wanted as the player sees it.
  return unescapeHtml(prefix.substr(open, tag - 1 - open));
}

void ChatBox::push(const std::string& line, const std::optional<std::string>& namePrefix,
                   const std::optional<std::string>& userId, const std::optional<std::string>& kind, bool keepAll) {
  AbstractChatBox::push(line, namePrefix, userId, kind, keepAll);
  // With a prefix the username is set even when usernameOf finds nothing and gives an empty text;
  // the line then still gets its name area and button listeners. It is absent just when the prefix
  // is.
  ChatMsgData data{line, namePrefix ? std::optional<std::string>(usernameOf(*namePrefix)) : std::nullopt, userId,
                   kind};
  // The server knows a player by the id in decimal, so the ids are compared as text; a line
  // without a user id is not the player's own.
  const bool own = userId && *userId == std::to_string(LOGIN::_playerID());
  _chatHistory.push_back(ChatBoxMsg::create(std::move(data), own, namePrefix));
  if (!keepAll && _chatHistory.size() > MAX_LINES)
    _chatHistory.erase(_chatHistory.begin(), _chatHistory.end() - MAX_LINES);
  ResizeMessages();
}

// Rebuilds the whole stack, so it serves after a push, a trim or a clear alike. The running y ends
// as the total height of the lines, which decides whether the scroll bar is needed.
void ChatBox::ResizeMessages() {
  messages_->removeChildren();
  double y = 0;
  for (std::size_t i = 0; i < _chatHistory.size(); ++i) {
    ChatBoxMsg& line = *_chatHistory[i];
    // Stripes go by place in the list, and own lines count too: once the oldest line is trimmed,
    // the line from place 1 moves to 0 and changes from frame 2 to 1.
    line.bgFrame = line.isOwnMessage ? 3 : (i % 2 == 0 ? 1 : 2);
    line.bg->gotoAndStop(line.bgFrame);
    line.setY(y);
    line.setScaleY(1);
    // The width comes before the height is read, because the wrapping of the text can change its
    // height.
    line.txt->setWidth(330);
    line.ignoreBtn->setX(315);
    line.bg->setHeight(line.txt->height());
    messages_->addChild(_chatHistory[i]);
    y += line.txt->height();
  }
  const QFNChat* chat = controller();
  // Shows the bar but does not hide it; hiding is left to animateTo and heightChangeDone. A closed
  // or folded window keeps it hidden however many lines there are.
  if (!scroll_->visible() && chat && chat->_open && !viewFolded_ && y > mcMask_->height()) scroll_->setVisible(true);
  background->addChild(scroll_);  // to the front
  scroll_->Update();
  // A new line must not pull the bar away from a player who is dragging it.
  if (!scroll_->IsDragging()) scroll_->ScrollTo(1);
}

// The layout data is drawn for the width of 380; the parts code places keep to it.
void ChatBox::ResizeWindow() {
  // _chatWidth starts at 0, so the first call does the work and later ones, made at each update,
  // return here.
  if (_chatWidth == WIDTH) return;
  input_->setWidth(310);
  input_->setMaxChars(100);
  _chatWidth = WIDTH;
}

void ChatBox::Skin() {
  _skinTag = GLOBAL::AshdeepMode() ? 2 : 1;
  for (const auto& part : skinned_) part->gotoAndStop(_skinTag);
  // The arrow's frames are found by label ("on1", "on2"), the other parts' by number.
  arrowUp_->gotoAndStop("on" + std::to_string(_skinTag));
}

// Logging out takes precedence over the switch's own state. An enabled chat in skin 2 gives
// "close2", a disabled one "on2", and either shows "wait2" while logging out. The skin number
// comes from Skin(), so update() calls that first.
void ChatBox::UpdateChatStatus() {
  const QFNChat* chat = controller();
  const std::string skin = std::to_string(_skinTag);
  switchFrame_ = (chat && chat->isLoggingOut ? "wait" : _enabled ? "close" : "on") + skin;
  mcToggle_->gotoAndStop(switchFrame_);
}

void ChatBox::update() {
  ResizeWindow();
  ResizeMessages();
  // During the tutorial both controls are hidden. Afterwards they come back in "build" mode, and
  // in other modes they stay as they were.
  if (!TUTORIAL::hasFinished()) {
    arrowUp_->setVisible(false);
    mcToggle_->setVisible(false);
  } else if (GLOBAL::mode() == "build") {
    arrowUp_->setVisible(true);
    mcToggle_->setVisible(true);
  }
  Skin();
  UpdateChatStatus();
}

void ChatBox::EnableInput(bool enabled) {
  // Whatever was typed is dropped when the bar is shown as well as when it is hidden.
  clearInputText();
  inputEnabled_ = enabled && !sendingDisabled_;
  inputbar_->setVisible(inputEnabled_);
}

void ChatBox::disableChatBoxForAB() {
  // Once this flag is set EnableInput keeps the bar hidden even when asked to show it, so a later
  // press of the switch cannot bring it back.
  sendingDisabled_ = true;
  send_->Enabled(false);
  EnableInput(false);
}

void ChatBox::init() {
  _enabled = GLOBAL::StatGet("chatmin") != 1;
  _maximized = false;
  input_->setMaxChars(100);
  const QFNChat* chat = controller();
  if (chat && !chat->initialized) OnChatDisableClick(false);
  // If the call above already started a height change, _animating is set and this one returns at
  // once. It does the work when that call was skipped or returned early, as during the tutorial.
  toggleHide(Trigger::Apply);
}

// A press flips _enabled first and the rest then applies the new value; with `pressed` false the
// present value is applied without a flip, as init() needs.
void ChatBox::OnChatDisableClick(bool pressed) {
  if (_animating) return;
  const bool finished = TUTORIAL::hasFinished();
  if (pressed && finished) _enabled = !_enabled;
  QFNChat* chat = controller();
  if (!finished || !chat || chat->isLoggingOut) return;
  EnableInput(_enabled);
  if (!_enabled && chat->IsJoined()) {
    chat->disableChat();
    LOGGER::Stat(value::Json::array({68, "hide"}));
  } else if (Chat::flagsShouldChatExist() && !chat->IsConnected()) {
    Chat::connectAndLogin();
    LOGGER::Stat(value::Json::array({68, "unhide"}));
  }
  UpdateChatStatus();
  // Comes after the flip, since the Switch case reads _enabled as the state wanted now.
  toggleHide(pressed ? Trigger::Switch : Trigger::Apply);
}

// Works out the new open and maximised state, stores it and animates to the height that fits.
// Apply goes to the normal height, the arrow opens a closed window and then alternates between
// OPEN and MAXIMISED, and the switch is the trigger that closes. Without a panel the window counts
// as open.
void ChatBox::toggleHide(Trigger trigger) {
  if (_animating) return;
  QFNChat* chat = controller();
  bool open = chat ? chat->_open : true;
  // The arrow of a window folded for the view gives back the height the player had.
  if (trigger == Trigger::Arrow && viewFolded_ && open) {
    viewFolded_ = false;
    animateTo(_maximized ? MAXIMISED : OPEN);
    return;
  }
  // A press ends the fold, while Apply respects it; so just Apply can reach the last line with the
  // window still folded, and it then animates to CLOSED although `_open` stays true.
  if (trigger != Trigger::Apply) viewFolded_ = false;
  const bool closed = !open;
  auto keepOpen = [&] {
    if (chat) chat->toggleMinimizedStat(false);
  };
  switch (trigger) {
    case Trigger::Apply:
      _maximized = false;
      break;
    case Trigger::Arrow:
      if (closed) {
        open = true;
        keepOpen();
      } else {
        if (!_maximized) keepOpen();
        _maximized = !_maximized;
      }
      break;
    case Trigger::Switch:
      // Switching on opens a closed window at its normal height, or maximises one that is already
      // open.
      if (_enabled) {
        if (closed) {
          open = true;
        } else {
          _maximized = true;
        }
        keepOpen();
      } else {
        if (closed) return;  // nothing animates
        open = false;
        _maximized = false;
        if (chat) chat->toggleMinimizedStat(true);
      }
      break;
  }
  // Stored before the animation, because heightChangeDone reads `_open` to decide on the saved
  // state and the scroll bar.
  if (chat) chat->_open = open;
  animateTo(!open || viewFolded_ ? CLOSED : _maximized ? MAXIMISED : OPEN);
}

// While the window is closed just the flag changes, and a later Apply takes it into account.
// Otherwise the usual change is started and its tweens are finished on the spot; the list of
// targets must match those animateTo moves, or a part would lag behind.
void ChatBox::foldForView(bool folded) {
  if (viewFolded_ == folded) return;
  viewFolded_ = folded;
  const QFNChat* chat = controller();
  if (!chat || !chat->_open) return;  // closed by the player already
  animateTo(folded ? CLOSED : _maximized ? MAXIMISED : OPEN);
  // A change of view folds or opens the chat at once: what lies under it is in reach from the
  // view's first frame.
  finishTweensNow(background);
  finishTweensNow(mcScreen_);
  finishTweensNow(mcMask_);
  finishTweensNow(scroll_);
  finishTweensNow(inputbar_);
  finishTweensNow(arrowUp_);
}

// The table gives the bar's top in the window's space; the bar stands in the panel, which
// moves by `panel`, so it keeps beside the lines rather than floating above them.
double ChatBox::scrollY(const Heights& h) { return h.scroll - h.panel; }

void ChatBox::layOutHeights(const Heights& h) {
  background->setY(h.panel);
  mcScreen_->setHeight(h.screen);
  mcMask_->setHeight(h.visible);
  // The result is 30 in all three states, as in OPEN: -148 - (-178) = 30.
  scroll_->setY(scrollY(h));
  inputbar_->setY(h.inputBar);
}

// Over 0.5 s; each step re-places what stands on the chat.
void ChatBox::animateTo(const Heights& to) {
  // Presses of the arrow and the switch are dropped while this is set; heightChangeDone clears it.
  _animating = true;
  scroll_->setVisible(false);
  fx::TweenOptions move;
  move.ease = fx::ease::quadOut;
  move.overwrite = fx::Overwrite::All;
  move.scope = &tweens_;
  // Just the panel's tween reports steps and the end, so listeners hear of each step once and
  // heightChangeDone runs once per change.
  move.onUpdate = [] { QFNChat::chatBoxMoved(); };
  const std::weak_ptr<ChatBox> self = std::static_pointer_cast<ChatBox>(shared_from_this());
  move.onComplete = [self] {
    if (auto b = self.lock()) b->heightChangeDone();
  };
  GLOBAL::tweener().to(background, CHANGE_SECONDS,
                       {fx::prop(background, "y", &DisplayObject::y, &DisplayObject::setY, to.panel)}, std::move(move));
  // Passed by copy to three tweens, so unlike the other options it must not be moved from.
  fx::TweenOptions areas;
  areas.ease = fx::ease::quadOut;
  areas.overwrite = fx::Overwrite::All;
  areas.scope = &tweens_;
  GLOBAL::tweener().to(mcScreen_, CHANGE_SECONDS,
                       {fx::prop(mcScreen_, "height", &DisplayObject::height, &DisplayObject::setHeight, to.screen)},
                       areas);
  GLOBAL::tweener().to(mcMask_, CHANGE_SECONDS,
                       {fx::prop(mcMask_, "height", &DisplayObject::height, &DisplayObject::setHeight, to.visible)},
                       areas);
  GLOBAL::tweener().to(scroll_, CHANGE_SECONDS,
                       {fx::prop(scroll_, "y", &DisplayObject::y, &DisplayObject::setY, scrollY(to))}, areas);
  fx::TweenOptions bar;
  bar.ease = to.inputShown ? fx::ease::expoOut : fx::ease::quadIn;
  bar.overwrite = fx::Overwrite::All;
  bar.scope = &tweens_;
  GLOBAL::tweener().to(inputbar_, CHANGE_SECONDS,
                       {fx::prop(inputbar_, "y", &DisplayObject::y, &DisplayObject::setY, to.inputBar),
                        fx::prop(inputbar_, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha,
                                 to.inputShown ? 1.0 : 0.0)},
                       std::move(bar));
  // The arrow points the other way while maximised. It fades out with a closed window but stays
  // visible on a folded one, where it is the player's way back.
  if (TUTORIAL::hasFinished()) {
    fx::TweenOptions arrow;
    arrow.ease = fx::ease::expoOut;
    arrow.overwrite = fx::Overwrite::All;
    arrow.scope = &tweens_;
    GLOBAL::tweener().to(arrowUp_, CHANGE_SECONDS,
                         {fx::prop(arrowUp_, "rotation", &DisplayObject::rotation, &DisplayObject::setRotation,
                                   _maximized && !viewFolded_ ? 180.0 : 0.0),
                          fx::prop(arrowUp_, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha,
                                   to.inputShown || viewFolded_ ? 1.0 : 0.0)},
                         std::move(arrow));
  }
}

void ChatBox::heightChangeDone() {
  // Cleared before anything else, so that the window accepts presses again whatever follows.
  _animating = false;
  scroll_->Update();
  scroll_->setVisible(messages_->height() > mcMask_->height());
  QFNChat* chat = controller();
  if (chat && !chat->_open) {
    chat->toggleMinimizedStat(true);
    scroll_->setVisible(false);
  } else if (chat && GLOBAL::StatGet("chatmin") != 0) {
    chat->toggleMinimizedStat(false);
  }
  // A folded window still counts as open in the panel, so the height test above may have shown the
  // bar; it is hidden again here.
  if (viewFolded_) scroll_->setVisible(false);
  scroll_->ScrollTo(1);
  update();
}

}  // namespace qf
