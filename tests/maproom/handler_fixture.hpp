#pragma once
// What a map's base handler asks of its bridge record, written down (the yards it loads, the
// mails it drafts, whether it visits a friend), and an item served with an options panel's four
// buttons. Both maps' handler tests use it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maproom/MapRoomBridge.hpp"
#include "maproom/PlayerHandler.hpp"
#include "platform/display/sprite.hpp"

namespace qf::maptest {

struct Load {
  double baseid;
  std::string mode;
  int type;
};

struct BridgeRecorder {
  std::vector<Load> loads;
  std::vector<MailDraft> drafts;
  bool visitingFriend = false;

  // A record whose loads, mails and friend visits land here.
  std::shared_ptr<MapRoomBridge> recordingBridge() {
    auto bridge = std::make_shared<MapRoomBridge>();
    bridge->LoadBase = [this](const std::string&, double, double baseid, const std::string& mode, int type) {
      loads.push_back({baseid, mode, type});
      return true;
    };
    bridge->setVisitingFriend = [this](bool f) { visitingFriend = f; };
    bridge->MessageUI = [this](const MailDraft& d) -> DisplayObjectPtr {
      drafts.push_back(d);
      return std::make_shared<Sprite>();
    };
    return bridge;
  }
};

// An item for RECORD with the four buttons of a new options panel, kept in PANELS.
template <class Panel>
std::shared_ptr<maproom::BaseView> servedOnPanel(std::vector<std::shared_ptr<Panel>>& panels,
                                                 maproom::model::BaseObjectPtr record) {
  auto view = std::make_shared<maproom::BaseView>();
  panels.push_back(Panel::create());
  view->attackBtn = panels.back()->attackBtn;
  view->helpBtn = panels.back()->helpBtn;
  view->truceBtn = panels.back()->truceBtn;
  view->msgBtn = panels.back()->msgBtn;
  view->data = std::move(record);
  return view;
}

}  // namespace qf::maptest
