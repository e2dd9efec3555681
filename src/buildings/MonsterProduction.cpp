/*
 * Helpers for monster production buildings: they look up display names, queue popups, pace the
 * working animation, put windows up and down, and log statistics.
 */
#include "buildings/MonsterProduction.hpp"

#include <memory>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/CREEPS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf::production {

std::string kindName(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  return row ? KEYS::Get(row->name) : id;
}

std::string buildingName(const BFOUNDATION* building, int type) {
  if (building) return building->name();
  const catalogue::BuildingProps* props = GLOBAL::buildingRecord(type);
  return props ? KEYS::Get(props->name) : "";
}

YardWindow::Button feedButton(value::Json story) {
  // The button owns the story, as it is pressed long after this call returns.
  return {KEYS::Get("btn_warnyourfriends"), true, [story = std::move(story)] {
            GLOBAL::CallJS("sendFeed", story);
            POPUPS::Next();
          }};
}

void pushMonsterPopup(const std::string& text, const std::string& image, std::vector<YardWindow::Button> buttons) {
  auto w = std::make_shared<YardWindow>();
  w->kind = "popup_monster";
  w->text = text;
  w->image = image;
  w->buttons = std::move(buttons);
  POPUPS::Push(w, {}, nullptr, "", image);
}

void workingFrame(BFOUNDATION& b, int& counter, bool working) {
  if (working && GLOBAL::_render() && !b.isBuilding() && !b.isUpgrading()) {
    const std::string& mode = GLOBAL::mode();
    const bool calm = (mode == "build" || mode == "help" || mode == "view") && CREEPS::_creepCount() == 0;
    // In a calm yard counts 0, 3, 6, 9 and 10 draw a frame; otherwise only every tenth does.
    if ((calm && counter % 3 == 0) || counter % 10 == 0) b.AnimFrame();
  }
  // Counts on while idle too; the caller owns the counter.
  ++counter;
}

void addWindow(const DisplayObjectPtr& window) {
  // Added even when there is no layer, so that it pairs with the removal in hideWindow, which
  // doesn't depend on the window either.
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
}

void hideWindow(const DisplayObjectPtr& window) {
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  BASE::BuildingDeselect();
  if (window) window->removeFromParent();
}

void stat(int code, const std::string& id, value::Json more) {
  value::Json data = value::Json::array({code, CREATURELOCKER::kindNumber(id)});
  // Extra values follow flat: code 49 with [2] logs 49, the kind's number, 2.
  for (const value::Json& v : more) data.push_back(v);
  LOGGER::Stat(data);
}

}  // namespace qf::production
