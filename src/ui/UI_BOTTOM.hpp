#pragma once
// The bottom menu: a bar of stone buttons (Build, Quests, Store, Map; Kits first in
// second-generation outposts) on a nine-slice board at the bottom right of the HUD.
//   UI_BOTTOM  the static controller: builds the bar, wires and enables its buttons, shows and
//              hides it with the mission list and the extra HUD elements;
//   UI_MENU    the bar: loads its pictures and lays the buttons out on the board;
//   StoneButton a button whose label is drawn onto the stone that fits it best.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/nine_slice.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Event;
class UI_MISSIONMENU;
class UI_NEXTWAVE;

class StoneButton : public Sprite {
 public:
  struct Background {
    const char* key;
    int width, height;
  };
  static constexpr std::array<Background, 3> _bgKeys{
      {{"ui/stone1.png", 54, 36}, {"ui/stone2.png", 59, 36}, {"ui/stone3.png", 79, 36}}};
  static constexpr std::array<Background, 4> _bgKeysAshdeep{
      {{"ui/lava1.png", 81, 37}, {"ui/lava2.png", 61, 37}, {"ui/lava3.png", 53, 37}, {"ui/lava4.png", 55, 37}}};
  static constexpr int kHeight = 36;
  // The background whose width differs least from the button's, the first on a tie.
  static const char* chooseBackground(int targetWidth, bool ashdeep);

  // Setup with the language text of the key.
  void SetupKey(const std::string& key, int size = 12);
  // Draws the button with that label (the picture arrives with its background).
  void Setup(const std::string& text, int size = 12);
  bool Enabled() const { return _enabled; }
  void setEnabled(bool enabled);
  const std::string& Alert() const { return _alert; }
  void setAlert(const std::string& text);
  // Removes and discards the drawn picture.
  void Clear();
  int getButtonWidth() const { return _tgtWidth; }
  int getButtonHeight() const { return _bmd ? _bmd->height() : 0; }
  // The background the last Setup chose.
  const std::string& backgroundKey() const { return bgKey_; }

  std::string label;
  int size = 0;
  int margin = 12;
  int spinnerInset = 7;
  BitmapDataPtr _bmd;
  std::string _alert;
  clips::LibraryClipPtr alertMC;

 private:
  void placeAlert();
  bool _enabled = true;
  int _tgtWidth = 0;
  std::string bgKey_;
  DisplayObjectPtr shown_;
  int drawing_ = 0;  // the latest drawing; older arrivals are dropped
};

class UI_MENU : public Sprite {
 public:
  UI_MENU();
  // Loads the pictures and builds the bar.
  void Setup();
  // Lays the buttons out; false, leaving everything as it was, while one is not drawn yet.
  bool sortAll();
  // Places the bar on the screen (once loaded).
  void Resize();
  // The buttons of the row, left to right.
  std::vector<std::shared_ptr<StoneButton>> row() const;

  int woodmargin = 10;
  int buttonspacing = 3;
  fx::ScaleBitmapPtr wood;
  std::shared_ptr<StoneButton> bBuild, bQuests, bStore, bMap, bKits;
  bool _loaded = false;
  bool _sorted = false;

 private:
  const bool _withQuests;
  void boardArrived(const std::shared_ptr<const BitmapData>& board);
};

class UI_BOTTOM {
 public:
  UI_BOTTOM() = delete;
  struct State {
    std::shared_ptr<UI_MENU> mc;
    std::shared_ptr<UI_MISSIONMENU> missions;  // lives for the whole run
    std::shared_ptr<UI_NEXTWAVE> nextwave;
    std::vector<DisplayObjectPtr> children;  // shown and hidden with the menu
    int resizeCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::shared_ptr<UI_MENU>& _mc() { return state().mc; }
  static std::shared_ptr<UI_MISSIONMENU>& _missions() { return state().missions; }
  static std::shared_ptr<UI_NEXTWAVE>& _nextwave() { return state().nextwave; }
  static std::vector<DisplayObjectPtr>& _children() { return state().children; }

  static void Setup();
  static void Show();
  static void Hide();
  static void Update();
  static void Resize();
  static void Clear();
  static void addChild(const DisplayObjectPtr& element);
  static void removeChild(const DisplayObjectPtr& element);
  static void clickedStore(Event* event = nullptr);
  static void ShowStarterKits(Event* event = nullptr);
  // On the third-generation map outside a main yard and the Ashdeep main yard the build,
  // quest and store buttons do nothing.
  static bool menuLocked();
};

}  // namespace qf
