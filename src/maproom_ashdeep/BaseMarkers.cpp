/*
 * Gives the shared map markers the realm's art, options panel and action handler by overriding the
 * hooks of their maproom base classes, which keep the common behaviour. Portrait addresses of the
 * player and of neighbours pass portraitAllowed before use; wild tribes leave the request to their
 * base class. Loading hooks answer false when the request was refused.
 */
#include "maproom_ashdeep/BaseMarkers.hpp"

#include "mailbox/SIGNS.hpp"
#include "maproom_ashdeep/MapBasePopup.hpp"
#include "maproom_ashdeep/PlayerHandler.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "ui/Button.hpp"

namespace qf::maproom_ashdeep {

namespace {

// The art's nail goes over everything the marker shows at rest.
void nailOnTop(clips::LibraryClip& marker) {
  // Adding a child the marker already holds moves it to the top of the drawing order, so this must
  // run after the other parts are in place. Art without a nail is left as it is.
  if (auto nail = marker.findChild<DisplayObject>("nail")) marker.addChild(nail);
}

}  // namespace

bool portraitAllowed(const std::string& address) {
  if (SIGNS::contentPictureKey(address)) return true;
  const std::string service = profilePictureService();
  // An empty service must be ruled out first, as every address begins with an empty prefix. The
  // address must also be longer than the service: with a service of 20 characters it needs those
  // 20 and at least one more.
  return !service.empty() && address.size() > service.size() && address.compare(0, service.size(), service) == 0;
}

// --- the player's own realm yard ---

std::shared_ptr<PlayerBase> PlayerBase::create(std::int64_t baseID, std::int64_t baseSeed) {
  auto marker = maproom::markerFromArt<PlayerBase>(kArt);
  const std::string& own = LOGIN::_playerPic();
  // The player's own address passes the same test as a neighbour's; a refused one is handed on as
  // an empty string.
  marker->start(baseID, baseSeed, portraitAllowed(own) ? own : std::string());
  return marker;
}

void PlayerBase::fasten() { nailOnTop(*this); }

// --- a neighbour's realm yard ---

std::shared_ptr<ForeignBase> ForeignBase::create() { return maproom::markerFromArt<ForeignBase>(kArt); }
std::shared_ptr<ForeignBase> ForeignBase::createDeferred() { return maproom::deferredMarker<ForeignBase>(kArt); }

void ForeignBase::fasten() { nailOnTop(*this); }

void ForeignBase::labelOptions() {
  attackBtn->Setup(KEYS::Get("map_attack_btn"));
  helpBtn->Setup(KEYS::Get("map_help_btn"));
  truceBtn->Setup(KEYS::Get("map_truce_btn"));
  msgBtn->Setup(KEYS::Get("map_message_btn"));
}

bool ForeignBase::loadPortrait() {
  // Another player's address: anything but our own hosts leaves the placeholder, as a failed
  // load does, and is not asked again.
  if (!portraitAllowed(data->pic)) return true;
  // The picture can arrive after the marker is gone; the weak pointer keeps the loader from
  // holding the marker and makes a late arrival do nothing.
  std::weak_ptr<ForeignBase> weak = std::static_pointer_cast<ForeignBase>(shared_from_this());
  const bool started = loader_.load(
      data->pic,
      [weak](const BitmapDataPtr& picture) {
        if (auto self = weak.lock()) self->portraitArrived(picture);
      },
      [](const std::string&) {});
  // Only a request that could not be started is logged and returned as false; one that fails later
  // meets the empty error callback and leaves the placeholder.
  if (!started) LOGGER::Log("err", "ForeignBase state set: 0 - the picture loader refused " + data->pic);
  return started;
}

std::shared_ptr<maproom::MapBasePopup> ForeignBase::makeOptions() { return MapBasePopup::create(); }

std::shared_ptr<maproom::MarkerHandler> ForeignBase::makeHandler() { return PlayerHandler::create(); }

// --- a wild tribe's realm yard ---

std::shared_ptr<WildMonsterBase> WildMonsterBase::create() { return maproom::markerFromArt<WildMonsterBase>(kArt); }
std::shared_ptr<WildMonsterBase> WildMonsterBase::createDeferred() {
  return maproom::deferredMarker<WildMonsterBase>(kArt);
}

void WildMonsterBase::dress() { maproom::MarkerLook::showLevel(*child<TextField>("level_txt"), nullptr, data->level.Get()); }

std::string WildMonsterBase::shownName() const {
  // Upper case is applied after the tribe's name is put in, so the name is raised too. Before the
  // model is set the name is empty.
  return text::upperCase(KEYS::Get("ash_ai_tribe_mapview", value::Json{{"v1", data ? data->ownerName : ""}}));
}

bool WildMonsterBase::loadPortrait() {
  // The base class makes the request; the flag below is set only when it accepted, so a refusal
  // leaves it as it was.
  if (!maproom::WildMonsterBase::loadPortrait()) {
    LOGGER::Log("err", "WildMonsterBase state set: 0 - the picture was not asked for " + data->pic);
    return false;
  }
  loadingImage = true;
  return true;
}

std::shared_ptr<maproom::MapBasePopup> WildMonsterBase::makeOptions() { return MapBasePopup::create(); }

std::shared_ptr<maproom::MarkerHandler> WildMonsterBase::makeHandler() { return PlayerHandler::create(); }

}  // namespace qf::maproom_ashdeep
