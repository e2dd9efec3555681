#include "chat/ui/ChatBox.hpp"

#include "chat/Chat.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"

namespace qf {

namespace {

std::shared_ptr<Sprite> part(const std::shared_ptr<Sprite>& parent, const char* name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  parent->addChild(s);
  return s;
}

QFNChat* controller() { return Chat::_qfnChat().get(); }

}  // namespace

// --- a line ---

std::shared_ptr<ChatBoxMsg> ChatBoxMsg::create(ChatMsgData data, bool own) {
  auto line = std::make_shared<ChatBoxMsg>();
  line->msgData = std::move(data);
  line->isOwnMessage = own;
  line->bg = part(line, "bg");
  line->txt = std::make_shared<TextField>();
  line->txt->setName("txt");
  line->txt->setWidth(330);
  line->txt->setAutoSize(TextFieldAutoSize::Left);
  line->txt->setWordWrap(true);
  line->txt->setMultiline(true);
  line->txt->setHtmlText(line->msgData.msg);
  line->addChild(line->txt);
  line->ignoreBtn = part(line, "ignoreBtn");
  line->ignoreBtn->setX(315);
  line->ignoreBtn->setVisible(false);
  line->ignoreBtn->setButtonMode(true);
  const std::weak_ptr<ChatBoxMsg> self = line;
  line->on<MouseEvent>(events::kRollOver, [self](MouseEvent&) {
    if (auto l = self.lock()) l->rollOver();
  });
  line->on<MouseEvent>(events::kRollOut, [self](MouseEvent&) {
    if (auto l = self.lock()) l->rollOut();
  });
  // Only a line with a sender's prefix can be acted on.
  if (line->msgData.username)
    line->ignoreBtn->on<MouseEvent>(events::kMouseDown, [self](MouseEvent&) {
      if (auto l = self.lock()) l->pressIgnore();
    });
  return line;
}

void ChatBoxMsg::rollOver() {
  QFNChat* chat = controller();
  if (!chat || !msgData.userid || !msgData.username || isOwnMessage) return;
  const bool ignored = chat->userIsIgnored(*msgData.userid);
  if (msgData.msgtype == "IgnoreList") {
    if (!ignored) return;
    ignoreBtnFrame = 2;
  } else {
    if (ignored) return;
    ignoreBtnFrame = 1;
  }
  ignoreBtn->setVisible(true);
}

void ChatBoxMsg::rollOut() { ignoreBtn->setVisible(false); }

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
  box->background = part(box, "frame");
  for (const char* name : {"border", "header"}) part(box->background, name);
  box->arrowUp_ = part(box->background, "arrowUp");
  box->arrowUp_->setX(WIDTH - 24);
  box->arrowUp_->setY(12);
  part(box->background, "arrowDown")->setVisible(false);
  box->mcToggle_ = part(box->background, "mcToggle");
  box->mcToggle_->setX(WIDTH - 48);
  box->mcToggle_->setY(12);
  box->mcScreen_ = part(box->background, "mcScreen");
  box->mcMask_ = part(box->background, "mcMask");
  box->messages_ = part(box->background, "messages");
  box->messages_->setY(24);
  box->scroll_ = part(box, "scroll");
  box->output_ = std::make_shared<TextField>();
  box->output_->setName("_output");
  box->output_->setVisible(false);
  box->background->addChild(box->output_);

  box->inputbar_ = part(box, "input");
  for (const char* name : {"inputWoodBg", "inputTxtBG"}) part(box->inputbar_, name);
  box->input_ = std::make_shared<TextField>();
  box->input_->setName("_input");
  box->input_->setType(TextFieldType::Input);
  box->input_->setMaxChars(100);
  box->input_->setWidth(310);
  box->inputbar_->addChild(box->input_);
  box->send_ = part(box->inputbar_, "bSay");
  box->send_->setX(320);
  box->send_->graphics().beginFill(0x7A5A34);
  box->send_->graphics().drawRect(0, 0, 40, 26);
  box->send_->graphics().endFill();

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
    if (const StagePtr& stage = GLOBAL::stage()) stage->setFocus(b->input_);
  });
  box->layOutHeights(CLOSED);
  box->inputbar_->setVisible(false);
  return box;
}

void ChatBox::clearChat() {
  AbstractChatBox::clearChat();
  _chatHistory.clear();
}

std::string ChatBox::usernameOf(const std::string& prefix) {
  const std::size_t open = prefix.find('[');
  if (open == std::string::npos) return "";
  const std::size_t tag = prefix.find('<', open);
  if (tag == std::string::npos || tag == open) return "";
  return prefix.substr(open, tag - 1 - open);
}

void ChatBox::push(const std::string& line, const std::optional<std::string>& namePrefix,
                   const std::optional<std::string>& userId, const std::optional<std::string>& kind, bool keepAll) {
  AbstractChatBox::push(line, namePrefix, userId, kind, keepAll);
  ChatMsgData data{line, namePrefix ? std::optional<std::string>(usernameOf(*namePrefix)) : std::nullopt, userId,
                   kind};
  const bool own = userId && *userId == std::to_string(LOGIN::_playerID());
  _chatHistory.push_back(ChatBoxMsg::create(std::move(data), own));
  if (!keepAll && _chatHistory.size() > MAX_LINES)
    _chatHistory.erase(_chatHistory.begin(), _chatHistory.end() - MAX_LINES);
  ResizeMessages();
}

void ChatBox::ResizeMessages() {
  messages_->removeChildren();
  double y = 0;
  for (std::size_t i = 0; i < _chatHistory.size(); ++i) {
    ChatBoxMsg& line = *_chatHistory[i];
    line.bgFrame = line.isOwnMessage ? 3 : (i % 2 == 0 ? 1 : 2);
    line.setY(y);
    line.setScaleY(1);
    line.txt->setWidth(330);
    line.ignoreBtn->setX(315);
    messages_->addChild(_chatHistory[i]);
    y += line.txt->height();
  }
}

void ChatBox::ResizeWindow() {
  if (_chatWidth == WIDTH) return;
  for (const auto& name : {"border", "header"})
    if (auto p = background->getChild<Sprite>(name)) {
      p->graphics().clear();
      p->graphics().beginFill(0xE8D8B0);
      p->graphics().drawRect(0, 0, WIDTH, name == std::string("header") ? 24 : 1);
      p->graphics().endFill();
    }
  input_->setWidth(310);
  _chatWidth = WIDTH;
}

void ChatBox::Skin() { _skinTag = GLOBAL::AshdeepMode() ? 2 : 1; }

void ChatBox::UpdateChatStatus() {
  const QFNChat* chat = controller();
  const std::string skin = std::to_string(_skinTag);
  switchFrame_ = (chat && chat->isLoggingOut ? "wait" : _enabled ? "close" : "on") + skin;
}

void ChatBox::update() {
  ResizeWindow();
  ResizeMessages();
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
  clearInputText();
  inputEnabled_ = enabled && !sendingDisabled_;
  inputbar_->setVisible(inputEnabled_);
}

void ChatBox::disableChatBoxForAB() {
  sendingDisabled_ = true;
  EnableInput(false);
}

void ChatBox::init() {
  _enabled = GLOBAL::StatGet("chatmin") != 1;
  _maximized = false;
  input_->setMaxChars(100);
  const QFNChat* chat = controller();
  if (chat && !chat->initialized) OnChatDisableClick(false);
  toggleHide(Trigger::Apply);
}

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
  toggleHide(pressed ? Trigger::Switch : Trigger::Apply);
}

void ChatBox::toggleHide(Trigger trigger) {
  if (_animating) return;
  QFNChat* chat = controller();
  bool open = chat ? chat->_open : true;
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
  if (chat) chat->_open = open;
  animateTo(!open ? CLOSED : _maximized ? MAXIMISED : OPEN);
}

void ChatBox::layOutHeights(const Heights& h) {
  background->setY(h.panel);
  for (const auto& [part, height] : {std::pair{mcScreen_, h.screen}, std::pair{mcMask_, h.visible}}) {
    part->graphics().clear();
    part->graphics().beginFill(0xF4ECD8);
    part->graphics().drawRect(0, 0, 350, height);
    part->graphics().endFill();
  }
  scroll_->setY(h.scroll);
  inputbar_->setY(h.inputBar);
}

// Over 0.5 s; each step re-places what stands on the chat.
void ChatBox::animateTo(const Heights& to) {
  _animating = true;
  scroll_->setVisible(false);
  for (const auto& [part, height] : {std::pair{mcScreen_, to.screen}, std::pair{mcMask_, to.visible}}) {
    part->graphics().clear();
    part->graphics().beginFill(0xF4ECD8);
    part->graphics().drawRect(0, 0, 350, height);
    part->graphics().endFill();
  }
  scroll_->setY(to.scroll);
  fx::TweenOptions move;
  move.ease = fx::ease::quadOut;
  move.overwrite = fx::Overwrite::All;
  move.scope = &tweens_;
  move.onUpdate = [] { QFNChat::chatBoxMoved(); };
  const std::weak_ptr<ChatBox> self = std::static_pointer_cast<ChatBox>(shared_from_this());
  move.onComplete = [self] {
    if (auto b = self.lock()) b->heightChangeDone();
  };
  GLOBAL::tweener().to(background, CHANGE_SECONDS,
                       {fx::prop(background, "y", &DisplayObject::y, &DisplayObject::setY, to.panel)}, std::move(move));
  fx::TweenOptions bar;
  bar.ease = to.inputShown ? fx::ease::expoOut : fx::ease::quadIn;
  bar.overwrite = fx::Overwrite::All;
  bar.scope = &tweens_;
  GLOBAL::tweener().to(inputbar_, CHANGE_SECONDS,
                       {fx::prop(inputbar_, "y", &DisplayObject::y, &DisplayObject::setY, to.inputBar),
                        fx::prop(inputbar_, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha,
                                 to.inputShown ? 1.0 : 0.0)},
                       std::move(bar));
  if (TUTORIAL::hasFinished()) {
    arrowUp_->setRotation(_maximized ? 180 : 0);
    arrowUp_->setAlpha(to.inputShown ? 1 : 0);
  }
}

void ChatBox::heightChangeDone() {
  _animating = false;
  scroll_->setVisible(true);
  QFNChat* chat = controller();
  if (chat && !chat->_open) {
    chat->toggleMinimizedStat(true);
    scroll_->setVisible(false);
  } else if (chat && GLOBAL::StatGet("chatmin") != 0) {
    chat->toggleMinimizedStat(false);
  }
  update();
}

}  // namespace qf
