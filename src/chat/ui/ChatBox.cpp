#include "chat/ui/ChatBox.hpp"

#include "chat/Chat.hpp"
#include "progression/TUTORIAL.hpp"

namespace qf {

std::shared_ptr<ChatBox> ChatBox::create() {
  auto box = std::make_shared<ChatBox>();
  box->background = std::make_shared<Sprite>();
  box->background->setName("frame");
  box->addChild(box->background);
  box->output_ = std::make_shared<TextField>();
  box->output_->setName("_output");
  box->output_->setWidth(330);
  box->background->addChild(box->output_);
  box->input_ = std::make_shared<TextField>();
  box->input_->setName("_input");
  box->input_->setType(TextFieldType::Input);
  box->input_->setMaxChars(100);
  box->input_->setVisible(false);
  box->addChild(box->input_);
  return box;
}

void ChatBox::init() {
  // The first start connects once the tutorial is over, open or closed.
  const auto& chat = Chat::_qfnChat();
  if (!chat || chat->initialized || !TUTORIAL::hasFinished()) return;
  if (Chat::flagsShouldChatExist() && !chat->IsConnected()) Chat::connectAndLogin();
}

void ChatBox::clearChat() {
  lines_.clear();
}

void ChatBox::push(const std::string& line, const std::optional<std::string>& namePrefix,
                   const std::optional<std::string>& userId, const std::optional<std::string>& kind, bool keepAll) {
  lines_.push_back(ChatLine{line, namePrefix, userId, kind});
  if (!keepAll && lines_.size() > MAX_LINES) lines_.erase(lines_.begin(), lines_.end() - MAX_LINES);
  render();
}

void ChatBox::update() { render(); }

void ChatBox::render() {
  if (!output_) return;
  std::string html;
  for (const ChatLine& l : lines_) html += l.msg + "<br>";
  output_->setHtmlText(html);
}

std::string ChatBox::inputText() const { return input_ ? input_->text() : ""; }

void ChatBox::clearInputText() {
  if (input_) input_->setText("");
}

void ChatBox::EnableInput(bool enabled) {
  clearInputText();
  if (input_) input_->setVisible(enabled && !sendingDisabled_);
}

void ChatBox::disableChatBoxForAB() {
  sendingDisabled_ = true;
  EnableInput(false);
}

}  // namespace qf
