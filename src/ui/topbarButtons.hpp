#pragma once
// The small controls on the top bar: the save, zoom, full-screen, sound and music toggles and
// the protection countdown plate. Each is a named child of the bar's art (mcSave, mcZoom,
// mcFullscreen, mcSound, mcMusic, mcProtected) that comes back as one of these classes.
//
// The services that own a state set the toggle's frame (zoom and full screen also once a
// second from the HUD root); the toggle itself only shows a hint while the pointer rests on
// it and, for four of them, switches its setting when clicked.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/bitmap_data.hpp"

namespace qf {

// What the five hinting toggles share: hand cursor, the bold hint bubble (bubblepopup5) and
// the look of the current frame, cut from the toggles' picture sheet.
class TopBarToggle : public clips::LibraryClip {
 public:
  static constexpr const char* kSheet = "ui/topbar_toggles.png";
  static constexpr int kCell = 22;  // one look on the sheet, in pixels

  void setup() override;

  // The hint on pointer over: one at a time, naming the current state.
  void showHint();
  void hideHint();
  const clips::LibraryClipPtr& hint() const { return hint_; }
  // The language key the hint shows now.
  virtual std::string hintKey() const = 0;

 protected:
  // The row of this toggle on the sheet and how many looks it has there; frame f shows
  // look (f - 1) mod looks, the attack layout's frames repeating the normal ones.
  virtual int sheetRow() const = 0;
  virtual int looks() const = 0;
  // The click's action; none for the saving indicator.
  virtual void act() {}
  virtual bool clickable() const { return true; }
  void frameChanged() override;
  void setHintText();

 private:
  void sheetArrived(const std::shared_ptr<const BitmapData>& sheet);
  void showLook();

  clips::LibraryClipPtr hint_;
  std::vector<std::shared_ptr<const BitmapData>> looks_;
};

class buttonFullscreen : public TopBarToggle {
 public:
  std::string hintKey() const override;

 protected:
  int sheetRow() const override { return 2; }
  int looks() const override { return 1; }
  void act() override;
};

class buttonZoom : public TopBarToggle {
 public:
  std::string hintKey() const override;

 protected:
  int sheetRow() const override { return 1; }
  int looks() const override { return 3; }
  void act() override;
};

// The sound and music switches. Each starts at the frame of the current mute state and
// layout, so a new bar after a yard switch shows what its hint says.
class MuteToggle : public TopBarToggle {
 public:
  void setup() override;
  std::string hintKey() const override;

 protected:
  virtual bool muted() const = 0;
  virtual const char* onKey() const = 0;
  virtual const char* offKey() const = 0;
  int looks() const override { return 2; }
};

class buttonSound : public MuteToggle {
 protected:
  bool muted() const override;
  const char* onKey() const override { return "settings_soundon"; }
  const char* offKey() const override { return "settings_soundoff"; }
  int sheetRow() const override { return 3; }
  void act() override;
};

class buttonMusic : public MuteToggle {
 protected:
  bool muted() const override;
  const char* onKey() const override { return "settings_musicon"; }
  const char* offKey() const override { return "settings_musicoff"; }
  int sheetRow() const override { return 4; }
  void act() override;
};

// Saved (1, or 3 in the attack layout) or saving (2 or 4); its hint follows the frame every
// frame while it shows, so it turns to "saved" without the pointer moving.
class buttonSaving : public TopBarToggle {
 public:
  void setup() override;
  std::string hintKey() const override;

 protected:
  int sheetRow() const override { return 0; }
  int looks() const override { return 2; }
  bool clickable() const override { return false; }
};

// The protection countdown plate: one button as a whole, opening the protection window.
class buttonProtection : public clips::LibraryClip {
 public:
  static constexpr const char* kWindow = "popup_protected";
  static constexpr const char* kPicture = "greenbouncer.png";

  void setup() override;
  // Queues the window that explains the yard's protection and the time it has left.
  static void Show();
};

// Makes the top bar's art come back with these classes.
void bindTopBarButtons(clips::ClipLibrary& lib);

// Fills a hint bubble (bubblepopup5) with bold language text whose right edge sits 10 px right
// of the bubble's origin, the background 5 px beyond the text on each side: the bubble grows
// to the left, so a hint at the screen's right edge stays on screen.
void fitHintBubble(clips::LibraryClip& hint, const std::string& key);

}  // namespace qf
