/*
 * Fills the contest's front-page windows with their text keys, pictures and button actions as they
 * are built. The period's windows hand a keyword to KeywordMessage, while the promotions build on
 * the plain Message and set its fields themselves, since their title and body can come from
 * different keys. The handler's wins and tier, the Vodudaz's level and the player's map are read
 * at that moment, so a window built before an import keeps the older values.
 */
#include "kingOfTheHill/KOTHMessages.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/core/settings.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr const char* kWinPicture = "event_kothwin";
constexpr const char* kLosePicture = "event_kothlose";
constexpr int kMapRoom = 11;  // the map room's building type
constexpr int kUpgradableTownHall = 6;

std::string pictureOf(const std::string& keyword) { return std::string(frontPage::KeywordMessage::PREFIX) + keyword + ".jpg"; }

// Falls back to level 1 when CREEPS gives no Vodudaz, so the reward text still gets a number.
int attackingVodudazLevel() {
  const ChampionBase* v = CREEPS::vodudaz();
  return v ? static_cast<int>(v->_level.Get()) : 1;
}

}  // namespace

std::string kothEventPage() {
  const Json& extra = GameContext::current().settings().extra;
  const char* key = "kothEventPage";
  return extra.is_object() && extra.contains(key) && extra[key].is_string() ? extra[key].get<std::string>() : "";
}

// The number passed to the text counts the running period as won: with 2 wins in a row it is 3.
KOTHQuota1MetMessage::KOTHQuota1MetMessage()
    : KeywordMessage(KOTHHandler::instance().tier >= 1 ? "kothquota1_havevodudaz" : "kothquota1_novodudaz", "",
                     pictureOf(kWinPicture), "", Json{{"v1", KOTHHandler::instance().wins + 1}}) {}

KOTHQuota2MetMessage::KOTHQuota2MetMessage() : KeywordMessage("kothquota2", "", pictureOf(kWinPicture)) {}

KOTHRewardMessage::KOTHRewardMessage(bool kept)
    : KeywordMessage(kept ? "kothendkeep" : "kothendwin", "btn_brag", pictureOf(kWinPicture), "",
                     Json{{"v1", attackingVodudazLevel()}}) {}

void KOTHRewardMessage::onButtonClick() {
  GLOBAL::Brag("event4-reward", "fb_kothstream_title", "fb_kothstream_desc", "fb_kothstream.png");
  POPUPS::Next();
}

VodudazWinSoonMessage::VodudazWinSoonMessage() : KeywordMessage("vodudazwin", "", pictureOf(kWinPicture)) {}

KOTHEndMessage::KOTHEndMessage(bool lostVodudaz)
    : KeywordMessage(lostVodudaz ? "kothendlosevodudaz" : "kothendlose", "", pictureOf(kLosePicture)) {}

VodudazAtRiskMessage::VodudazAtRiskMessage() : KeywordMessage("vodudazrisk", "", pictureOf(kLosePicture)) {}

namespace {

struct PromoForm {
  std::string bodyPart, buttonKey;
  std::function<void()> action;
};

// The mr1 ending picks the first map's body text: event_kothpromo1 becomes event_kothpromo1mr1. A
// town hall below level 6, or none, leaves the button out.
PromoForm promoForm(const std::string& keyword) {
  if (MapRoomManager::instance().isInMapRoom2or3())
    return {keyword, "btn_rsvp", [] {
              // Looked up at the click, not when the window is built; with no page configured the
              // click opens nothing.
              if (const std::string page = kothEventPage(); !page.empty()) GLOBAL::gotoURL(page, {}, true);
            }};
  const BFOUNDATION* hall = GLOBAL::townHall();
  if (GLOBAL::_bMap() && hall && hall->_lvl.Get() >= kUpgradableTownHall)
    return {keyword + "mr1", "btn_upgradenow", [] { frontPage::Message::upgradeBuilding(kMapRoom); }};
  return {keyword + "mr1", "", {}};
}

}  // namespace

KOTHPromoMessage::KOTHPromoMessage(const std::string& keyword, const std::string& pictureKeyword)
    : Message("", "") {
  PromoForm form = promoForm(keyword);
  const std::string titleKey = std::string(frontPage::KeywordMessage::PREFIX) + keyword + "_title";
  name = titleKey;
  title = KEYS::Get(titleKey);
  body = KEYS::Get(std::string(frontPage::KeywordMessage::PREFIX) + form.bodyPart + "_desc");
  imageURL = frontPage::KeywordMessage::getImageURLFromKeyword(pictureKeyword.empty() ? keyword : pictureKeyword);
  _buttonCopy = form.buttonKey.empty() ? "" : KEYS::Get(form.buttonKey);
  action_ = std::move(form.action);
}

void KOTHPromoMessage::onButtonClick() {
  // Empty when the form has no button, and calling an empty std::function throws.
  if (action_) action_();
}

// The base constructor has already filled in the promotion, so this replaces the picture on every
// map but the button only on the later ones; on the first map the upgrade form stays.
KOTHStartMessage::KOTHStartMessage() : KOTHPromoMessage("event_kothstart") {
  imageURL = std::string(_IMAGE_DIRECTORY) + "fp_event_kothstart.v2.jpg";
  if (MapRoomManager::instance().isInMapRoom2or3()) {
    _buttonCopy = KEYS::Get("btn_openmap");
    action_ = [] { GLOBAL::ShowMap(); };
  }
}

}  // namespace qf
