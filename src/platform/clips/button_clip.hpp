#pragma once
// A push button drawn as a clip: its frames are the looks of its states, found by label
// ("up", "over", "down", "disabled") or, in art without labels, by number (1 to 4).
// It follows the pointer by itself (over, out, press, release) and keeps the language key
// its label came from, so owners sharing one click handler can tell buttons apart and a
// language change can relabel them.
#include <functional>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf::clips {

enum class ButtonState { Up, Over, Down, Disabled };

class ButtonClip : public LibraryClip {
 public:
  ButtonClip();

  // Label texts go to the child "tLabel" when the art has one.
  void setLabel(std::string text);
  // Remembers the key and shows `text` (the key's text in the current language).
  void setLabelKey(std::string key, std::string text);
  // Shows the remembered key's text again through `lookup` (after a language change).
  void relabel(const std::function<std::string(const std::string&)>& lookup);
  const std::string& label() const { return label_; }
  const std::string& labelKey() const { return labelKey_; }

  // A disabled button shows its disabled look and no hand cursor; it still dispatches
  // clicks, so owners test enabled() in their handlers.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  ButtonState state() const;
  // The frame that shows a state in this art.
  int frameFor(ButtonState s) const;

  // Redraws the faces at a new size and centres the label on them.
  void resizeArt(double width, double height) override;

  void setup() override;

 protected:
  // Shows the frame of the current state; subclasses with more looks override it.
  virtual void updateLook();
  // Puts the label in the middle of the faces; subclasses with their own layout override it.
  virtual void centreLabel();
  void rememberKey(std::string key) { labelKey_ = std::move(key); }
  void rememberLabel(std::string text) { label_ = std::move(text); }

 private:
  friend class ClipLibrary;

  std::string label_, labelKey_;
  bool enabled_ = true, over_ = false, pressed_ = false;
};

using ButtonClipPtr = std::shared_ptr<ButtonClip>;

}  // namespace qf::clips
