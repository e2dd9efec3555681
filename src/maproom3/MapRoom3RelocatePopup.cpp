/*
 * Carries a yard move from the choice of place to the reload of the yard. Show queues the window
 * and requests the friends, and friendsArrived turns them into rows. A row's button or the random
 * button calls Relocate, whose question leads to confirmed; that sends the request, and its
 * outcome goes to relocationAnswered or relocationFailed. The window is kept by the game context
 * and callbacks find it through instance(), while m_IsShowing decides whether showing, hiding or a
 * friend list has any effect.
 */
#include "maproom3/MapRoom3RelocatePopup.hpp"

#include "maproom3/MapRoom3RelocatePopupDisplayList.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/reader.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Holds the window strongly, so it outlives each showing and the same one is used again within a
// game context.
struct RelocatePopupState {
  std::shared_ptr<MapRoom3RelocatePopup> window;
};
RelocatePopupState& relocatePopupState() { return GameContext::current().service<RelocatePopupState>(); }

// The server flag "nwm_relocate": 0 or 1, sent as a number or as its text; none otherwise.
std::optional<int> relocationFlag() {
  const Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains("nwm_relocate")) return std::nullopt;
  const Json& flag = flags["nwm_relocate"];
  // Null, booleans, objects and empty text are turned away before the conversion, so they cannot
  // pass for a 0 or 1. A flag of 2 gets through here but still ends as none.
  if (!flag.is_number() && !(flag.is_string() && !flag.get<std::string>().empty())) return std::nullopt;
  const double n = value::toNumber(flag);
  if (n == 0) return 0;
  if (n == 1) return 1;
  return std::nullopt;
}

void setBold(const MapRoom3RelocatePopup& popup, const char* part, const char* key) {
  popup.child<TextField>(part)->setHtmlText(boldMarkup(KEYS::Get(key)));
}

}  // namespace

std::shared_ptr<MapRoom3RelocatePopup> MapRoom3RelocatePopup::window() {
  RelocatePopupState& s = relocatePopupState();
  if (!s.window) {
    clips::ClipLibrary& lib = uiLibrary();
    if (!lib.bound(kArt)) lib.bind<MapRoom3RelocatePopup>(kArt);
    s.window = lib.create<MapRoom3RelocatePopup>(kArt);
  }
  return s.window;
}

MapRoom3RelocatePopup& MapRoom3RelocatePopup::instance() { return *window(); }

std::shared_ptr<Button> MapRoom3RelocatePopup::randomButton() const { return child<Button>("randomButton"); }
std::shared_ptr<Sprite> MapRoom3RelocatePopup::contentsContainer() const {
  return child<Sprite>("contentsContainer");
}

void MapRoom3RelocatePopup::setup() {
  setBold(*this, "titleText", "mr3_relocate_main_yard_title");
  child<TextField>("selectDescriptionText")->setHtmlText(KEYS::Get("mr3_relocate_main_yard_description_select"));
  child<TextField>("randomDescriptionText")->setHtmlText(KEYS::Get("mr3_relocate_main_yard_description_random"));
  child<TextField>("orText")->setHtmlText(KEYS::Get("mr3_relocate_main_yard_or"));
  setBold(*this, "levelTitleText", "mr3_relocate_main_yard_title_level");
  setBold(*this, "nameTitletext", "mr3_relocate_main_yard_title_name");
  setBold(*this, "worldtTitleText", "mr3_relocate_main_yard_title_world");
  // The frame and the mask take no mouse input, so they do not catch clicks meant for the rows.
  for (const char* part : {"contentsFrame", "contentsMask"}) child<DisplayObject>(part)->setMouseEnabled(false);
  randomButton()->SetupKey("btn_random");
  // The -1 stands for no friend; confirmed leaves the user id out of the request for it.
  m_OnRandom = randomButton()->addEventListener(events::kClick, [](Event&) { instance().Relocate(-1); });
}

void MapRoom3RelocatePopup::Show() {
  if (m_IsShowing) return;
  POPUPS::Push(shared_from_this());
  // Set before the request goes out, because friendsArrived drops any list that comes while this
  // is false.
  m_IsShowing = true;
  // A failure only leaves the request layer's log line; the random move stays on offer.
  m_FriendLoader.load(MapRoomManager::instance().mapRoom3URL + "getfriendinfo", {},
                      [](const Json& reply) { instance().friendsArrived(reply); });
}

void MapRoom3RelocatePopup::friendsArrived(const Json& reply) {
  if (!m_IsShowing) return;
  const Json& friends = value::Reader(reply).at("friends");
  // With no friends in the reply, no list is built and loadedFriendData() is left as it was, null
  // on a fresh showing.
  if (!friends.is_array() || friends.empty()) return;
  std::vector<std::shared_ptr<MapRoom3FriendData>> records;
  for (const Json& entry : friends) records.push_back(std::make_shared<MapRoom3FriendData>(entry));
  // Copied, not moved, since the same records are handed to the display list below; both vectors
  // share the friend objects.
  m_LoadedFriendData = records;
  if (m_DisplayList) {
    m_DisplayList->removeFromParent();
    m_DisplayList->Clear();
  }
  m_DisplayList = MapRoom3RelocatePopupDisplayList::Create(std::move(records), k_MAX_FRIEND_ITEMS_TO_DISPLAY);
  contentsContainer()->addChild(m_DisplayList);
}

void MapRoom3RelocatePopup::Hide() {
  // Without this check a second call would advance the popup queue again.
  if (!m_IsShowing) return;
  POPUPS::Next();
  m_IsShowing = false;
  m_FriendLoader.Clear();
  if (m_DisplayList) {
    m_DisplayList->removeFromParent();
    m_DisplayList->Clear();
    m_DisplayList.reset();
  }
  m_LoadedFriendData.reset();
}

void MapRoom3RelocatePopup::Relocate(int userId) {
  const std::optional<int> flag = relocationFlag();
  if (!flag) return;
  // The flag changes only the question and its button text; both wordings lead to the same
  // confirmed call.
  const bool on = *flag == 1;
  GLOBAL::Message(KEYS::Get(on ? "mr3_relocate_confirmation" : "mr3_relocate_confirmationOFF"),
                  KEYS::Get(on ? "mr3_relocate_confirmationyes" : "mr3_relocate_confirmation_OK"),
                  [userId](const Json&) { instance().confirmed(userId); });
}

void MapRoom3RelocatePopup::confirmed(int userId) {
  // Hiding clears the rows and drops the friend records, which is harmless here because the user
  // id was captured by value when the question was asked.
  Hide();
  GLOBAL::WaitShow(KEYS::Get("wait_relocating"));
  URLLoaderApi::Pairs fields;
  if (userId != -1) fields.emplace_back("userid", userId);
  URLLoaderApi().load(MapRoomManager::instance().mapRoom3URL + "relocate", fields, relocationAnswered,
                      [](const std::string&) { relocationFailed(); });
}

void MapRoom3RelocatePopup::relocationAnswered(const Json& reply) {
  // The wait notice comes down first, so it is gone on the refused path as well as the successful
  // one.
  GLOBAL::WaitHide();
  // An answer that arrives can still be a refusal, in which case the map and the yard stay as they
  // are.
  if (!value::replySucceeded(reply)) {
    GLOBAL::ErrorMessage(kRelocationRefused);
    const Json& error = value::Reader(reply).at("error");
    LOGGER::Log("err", std::string(kRelocationRefused) + " " + (error.is_string() ? error.get<std::string>()
                                                                                  : value::toText(error)));
    return;
  }
  MapRoomManager& maps = MapRoomManager::instance();
  // A move answered without a header address keeps the map's own header: the map is still
  // built anew, so the home cell shows where the server now has it.
  const std::string header = value::Reader(reply).text("mapheaderurl");
  // The map is given its header before the yard load begins.
  maps.OnMapRoom3RelocationSuccessful(header.empty() ? maps.headerURL : header);
  BASE::LoadBase("", 0, 0, "build", false, static_cast<int>(EnumYardType::PLAYER));
}

void MapRoom3RelocatePopup::relocationFailed() {
  GLOBAL::WaitHide();
  GLOBAL::ErrorMessage(kRelocationFailed);
  LOGGER::Log("err", kRelocationFailed);
}

}  // namespace qf
