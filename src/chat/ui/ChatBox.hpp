#pragma once
// The chat window, as far as the panel needs it so far: the kept lines (at most 40) rendered
// as the output field's HTML, the input field that shows once a room is joined, and the panel
// frame other screens stand on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ui/IChatDisplay.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

// One pushed line, as the window keeps it.
struct ChatLine {
  std::string msg;
  std::optional<std::string> namePrefix;
  std::optional<std::string> userid;
  std::optional<std::string> msgtype;
};

class ChatBox : public Sprite, public IChatDisplay {
 public:
  static constexpr std::size_t MAX_LINES = 40;

  // A window with its frame, output and input fields.
  static std::shared_ptr<ChatBox> create();

  void clearChat() override;
  void init() override;
  void push(const std::string& line, const std::optional<std::string>& namePrefix = std::nullopt,
            const std::optional<std::string>& userId = std::nullopt,
            const std::optional<std::string>& kind = std::nullopt, bool keepAll = false) override;
  void update() override;
  std::string inputText() const override;
  void clearInputText() override;

  // Empties the input field and shows (true) or hides it.
  void EnableInput(bool enabled);
  // The window can no longer send, for the rest of its life.
  void disableChatBoxForAB();
  bool sendingDisabled() const { return sendingDisabled_; }

  const std::vector<ChatLine>& lines() const { return lines_; }
  const std::shared_ptr<TextField>& output() const { return output_; }
  const std::shared_ptr<TextField>& input() const { return input_; }

  bool _animating = false;
  // The panel frame; its top edge is the top of the chat.
  std::shared_ptr<Sprite> background;

 private:
  void render();

  std::vector<ChatLine> lines_;
  std::shared_ptr<TextField> output_;
  std::shared_ptr<TextField> input_;
  bool sendingDisabled_ = false;
};

}  // namespace qf
