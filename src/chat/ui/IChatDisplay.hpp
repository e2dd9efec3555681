#pragma once
// What the chat panel needs of a display of chat lines. Lines are HTML text; the panel
// listens for key presses on the display itself.
#include <optional>
#include <string>

namespace qf {

class IChatDisplay {
 public:
  virtual ~IChatDisplay() = default;
  // Forgets the kept lines; the display shows the change at the next push or update.
  virtual void clearChat() = 0;
  // Wires the controls and applies the saved state.
  virtual void init() = 0;
  // One line at the bottom: its HTML, the sender's name prefix (the HTML the line starts
  // with), the sender's chat user name and the line's kind.
  virtual void push(const std::string& line, const std::optional<std::string>& namePrefix = std::nullopt,
                    const std::optional<std::string>& userId = std::nullopt,
                    const std::optional<std::string>& kind = std::nullopt, bool keepAll = false) = 0;
  // Lays the display out again.
  virtual void update() = 0;
  virtual std::string inputText() const = 0;
  virtual void clearInputText() = 0;
};

}  // namespace qf
