#pragma once
// The push controls of every window: the labelled Button (art Button_CLIP) and its tab-row
// twin ButtonBrown, the small highlightable SmallButton, and the check box (CheckBox_CLIP).
//
// Button frames: 1 normal, 2 selected or pointer over, 3 disabled, 4 highlighted,
// 5 highlighted under the pointer. A disabled button still reports clicks: owners test
// Enabled() in their handlers and tell shared-handler buttons apart by labelKey().
#include <memory>
#include <string>

#include "platform/clips/button_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class Button : public clips::ButtonClip {
 public:
  static constexpr const char* kArt = "Button_CLIP";
  static constexpr std::uint32_t kLabelColour = 0x333333;
  // A new button from the standard art.
  static std::shared_ptr<Button> create();

  Button();

  // A width or height above 0 scales the whole button to it; a non-empty label is shown bold
  // and kept in label(); a tab button's label sits at y 2.
  virtual void Setup(const std::string& label = "", bool tab = false, double width = 0, double height = 0);
  // Keeps the key in labelKey(), then Setup with its text (the key itself when missing).
  void SetupKey(const std::string& key = "", bool tab = false, double width = 0, double height = 0);
  virtual void Update();
  virtual void Over(Event* event = nullptr);
  virtual void Out(Event* event = nullptr);

  bool Enabled() const { return _enabled; }
  void Enabled(bool on);
  // The plain button's names for the same state, so code holding a Button reaches its rule.
  bool enabled() const { return _enabled; }
  void setEnabled(bool on) { Enabled(on); }
  bool Highlight() const { return _highlight; }
  void Highlight(bool on);
  bool Selected() const { return _selected; }
  void Selected(bool on);
  int Counter() const { return _counter; }
  void Counter(int n);
  bool tab() const { return _tab; }
  const std::shared_ptr<TextField>& labelField() const { return _txt; }

  // The frame rule: the state frame, and the frame under and after the pointer (0: unchanged).
  static int stateFrame(bool highlight, bool enabled, bool selected);
  static int overFrame(bool highlight, bool enabled);
  static int outFrame(bool highlight, bool enabled, bool selected);

  void setup() override;

 protected:
  void updateLook() override {}  // the pointer handlers below keep the frame rule
  void centreLabel() override;
  // Steps the label's type down until the whole text fits its field.
  void fitLabel();
  // Shows a frame and redraws the cached picture.
  void showFrame(int frame);
  void labelChanged();

  bool _highlight = false, _enabled = true, _selected = false, _tab = false;
  int _counter = 0;
  std::shared_ptr<TextField> _txt;

 private:
  void fitLabelSize();
  // One line at the face's middle; two lines centred in the face.
  void placeLabel();
  void makeLabel();
};

class ButtonBrown : public Button {
 public:
  static constexpr const char* kArt = "ButtonBrown_CLIP";
  static constexpr std::uint32_t _onColor = 0x333333;   // dark
  static constexpr std::uint32_t _offColor = 0xDBB47C;  // light tan
  static std::shared_ptr<ButtonBrown> create();

  void Setup(const std::string& label = "", bool tab = false, double width = 0, double height = 0) override {
    SetupColour(label, tab, width, height);
  }
  void SetupColour(const std::string& label, bool tab = false, double width = 0, double height = 0,
                   const std::string& colour = "#333333");
  void SetupKeyColour(const std::string& key, bool tab = false, double width = 0, double height = 0,
                      const std::string& colour = "#333333");
  void Update() override;
  void Over(Event* event = nullptr) override;
  void Out(Event* event = nullptr) override;

  // The label colour shown with each frame change (0: unchanged).
  static std::uint32_t updateColour(bool highlight, bool enabled, bool selected);
  static std::uint32_t overColour(bool highlight, bool enabled);
  static std::uint32_t outColour(bool highlight, bool enabled, bool selected);

 private:
  void applyColour(std::uint32_t colour);
};

class SmallButton : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "SmallButton_CLIP";
  static std::shared_ptr<SmallButton> create();
  SmallButton();
  void setup() override { gotoAndStop(1); }
  bool Highlight() const { return highlight_; }
  void Highlight(bool on);
  void Over(Event* event = nullptr);
  void Out(Event* event = nullptr);

 private:
  bool highlight_ = false;
};

class Checkbox : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "CheckBox_CLIP";
  static constexpr int FRAME_DESELECT = 1;
  static constexpr int FRAME_SELECT = 2;
  static constexpr const char* CHECK_EVENT = "cb_checked";
  static std::shared_ptr<Checkbox> create();
  // A new box in the placeholder's place, name, scale and shown frame (its state is clear).
  static std::shared_ptr<Checkbox> Replace(const DisplayObjectPtr& placeholder);

  Checkbox();
  void setup() override { gotoAndStop(1); }

  void onDown(Event* event = nullptr);
  void onUp(Event* event = nullptr);
  void onOver(Event* event = nullptr);
  void onOut(Event* event = nullptr);
  void onClick(Event* event = nullptr);
  void Update();

  bool Checked() const { return checked_; }
  void Checked(bool on);
  bool selected() const { return checked_; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);
  // State only: the frame follows at the next Update.
  void select() { checked_ = true; }
  void deselect() { checked_ = false; }
  void fromInt(int value) { checked_ = value != 0; }
  void toggle();
  int toInt() const { return checked_ ? 1 : 0; }
  // Unhooks the pointer handlers.
  void Remove();

  static int frameFor(bool ticked, bool enabled, bool pressed, bool over);

 private:
  void flip();
  bool checked_ = false, enabled_ = true, over_ = false, pressed_ = false;
  std::vector<ListenerId> hooks_;
};

}  // namespace qf
