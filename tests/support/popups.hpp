#pragma once
// The windows the popup queue holds: the one on screen first, then every group's waiting ones.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {

inline std::vector<DisplayObjectPtr> popupWindows() {
  std::vector<DisplayObjectPtr> out;
  if (POPUPS::currentWindow()) out.push_back(POPUPS::currentWindow());
  for (const char* group : POPUPS::kGroups)
    for (const DisplayObjectPtr& w : POPUPS::queuedWindows(group)) out.push_back(w);
  return out;
}

// The queue's window on the screen answered as a player answers it: its action button, else
// its close box; false when no window is up or it offers neither.
inline bool answerQueuedWindow(ScreenPlayer& player) {
  const DisplayObjectPtr w = POPUPS::currentWindow();
  if (!w) return false;
  const std::vector<DisplayObjectPtr> controls = player.controlsIn(*w);
  for (const char* name : {"bAction", "bClose"})
    for (const DisplayObjectPtr& c : controls)
      if (c->name() == name) return player.press(*c);
  return false;
}

// How many windows built from the art the queue holds, on screen or waiting.
inline int popupsOfArt(const std::string& art) {
  int n = 0;
  for (const DisplayObjectPtr& w : popupWindows())
    if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(w)) n += clip->artName() == art;
  return n;
}

// The art names of the queue's windows, the one on screen first.
inline std::vector<std::string> queuedArts() {
  std::vector<std::string> out;
  for (const DisplayObjectPtr& w : popupWindows())
    if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(w)) out.push_back(clip->artName());
  return out;
}

// The text a field shows for markup.
inline std::string shownText(const std::string& markup) {
  auto field = std::make_shared<TextField>();
  field->setHtmlText(markup);
  return field->text();
}

// Draws a panel over the box into the sprite.
inline void drawPanel(Sprite& s, double x, double y, double w, double h, std::uint32_t colour = 0xE8D5A8) {
  s.graphics().beginFill(colour);
  s.graphics().drawRect(x, y, w, h);
  s.graphics().endFill();
}

// A close box in the window's corner: what makes a window the queue shows closable.
inline void addCloseBox(Sprite& window, double x, double y) {
  auto box = std::make_shared<Sprite>();
  box->setName("bClose");
  box->setButtonMode(true);
  drawPanel(*box, 0, 0, 24, 24, 0xAA3322);
  box->setPosition(x, y);
  window.addChild(box);
}

// A window the popup queue shows: a panel 200 by 120 about its centre with a close box.
inline std::shared_ptr<Sprite> drawnWindow(const std::string& name = "") {
  auto w = std::make_shared<Sprite>();
  w->setName(name);
  drawPanel(*w, -100, -60, 200, 120);
  addCloseBox(*w, 70, -56);
  return w;
}

// A window as the editor draws queued ones: a picture holder "mcImage" with drawn art
// ("mcImage.drawn") and the area "mcImageFrame" to centre it in, at (-100, -80), 200 by 120.
inline std::shared_ptr<Sprite> pictureWindow() {
  auto w = std::make_shared<Sprite>();
  auto holder = std::make_shared<Sprite>();
  holder->setName("mcImage");
  auto drawn = std::make_shared<Sprite>();
  drawn->setName("drawn");
  holder->addChild(drawn);
  w->addChild(holder);
  auto area = std::make_shared<Sprite>();
  area->setName("mcImageFrame");
  area->setPosition(-100, -80);
  area->graphics().beginFill(0x000000, 0);
  area->graphics().drawRect(0, 0, 200, 120);
  area->graphics().endFill();
  w->addChild(area);
  addCloseBox(*w, 70, -76);
  return w;
}

}  // namespace qf::test
