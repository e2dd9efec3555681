/*
 * Fills the realm map's table, with one row class for wild tribes and another for the other
 * records. The list hands its board to the surface list in Setup, so players must be set before
 * that call, and makeRow picks the class for a record. Both row classes act through a
 * PlayerHandler and send their display errors to the same log.
 */
#include "maproom_ashdeep/ListView.hpp"

#include <exception>
#include <string>

#include "maproom_ashdeep/PlayerHandler.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/markup.hpp"

namespace qf::maproom_ashdeep {

using value::Json;

namespace {

void logDisplayError(const std::string& line) { LOGGER::Log("err", line); }

}  // namespace

// --- rows ---

std::shared_ptr<maproom::MarkerHandler> ListViewItem::makeHandler() const { return PlayerHandler::create(); }

bool ListViewItem::loadPortrait() {
  // A row without a record counts as a success, since there is no picture to ask for.
  if (!data) return true;
  // The picture may arrive after the row is gone, so the callback holds the row weakly and then
  // does nothing.
  std::weak_ptr<ListViewItem> weak = std::static_pointer_cast<ListViewItem>(shared_from_this());
  try {
    // The loader asks nothing for an empty address or one off the configured hosts; a load
    // that fails on the way keeps the placeholder.
    portrait().load(data->pic, [weak](const BitmapDataPtr& picture) {
      if (auto self = weak.lock()) self->showPortrait(picture);
    });
    return true;
  } catch (const std::exception& e) {
    logDisplayError(std::string("MapRoom ListViewItem Display: ") + e.what());
    return false;
  }
}

void ListViewItem::logError(const std::string& line) const { logDisplayError(line); }

WMListViewItem::WMListViewItem() : maproom::WMListViewItem(kArt) {}

std::shared_ptr<maproom::MarkerHandler> WMListViewItem::makeHandler() const { return PlayerHandler::create(); }

void WMListViewItem::Update() {
  maproom::WMListViewItem::Update();
  if (!data) return;
  // The name goes into HTML text, so markup characters in it are escaped to show as typed.
  const std::string name = escapeHtml(data->ownerName);
  const std::string level = std::to_string(data->level.Get());
  auto nameText = clip_->child<TextField>("name_txt");
  // Art with a level_txt field shows the level there and the name in name_txt. Without that field
  // both go into name_txt, through a text that takes the level as v2.
  if (auto levelText = std::dynamic_pointer_cast<TextField>(clip_->getChildByName("level_txt"))) {
    levelText->setHtmlText(boldMarkup(level));
    nameText->setHtmlText(boldMarkup(KEYS::Get("ash_ai_tribe_mapview", Json{{"v1", name}})));
  } else {
    nameText->setHtmlText(boldMarkup(KEYS::Get("ash_ai_tribe_listview", Json{{"v1", name}, {"v2", level}})));
  }
}

bool WMListViewItem::loadPortrait() { return loadTribePicture(); }

void WMListViewItem::logError(const std::string& line) const { logDisplayError(line); }

// --- the list ---

std::shared_ptr<ListView> ListView::create() { return createAs<ListView>(); }

void ListView::Setup() {
  maproom::ListView::Setup(players);
  bridge_ = openBridge();
}

void ListView::Clear() {
  maproom::ListView::Clear();
  players.reset();
}

std::shared_ptr<maproom::ListViewItem> ListView::makeRow(const maproom::model::BaseObjectPtr& record) const {
  if (record->isWildMonster()) return std::make_shared<WMListViewItem>();
  return std::make_shared<ListViewItem>();
}

}  // namespace qf::maproom_ashdeep
