/*
 * Runs the bar at the top of a yard's HUD. Create picks the panel's frame from the load mode,
 * wires it with the build, attack or scout set-up and refreshes it once; later updates follow the
 * set-up that was made. Resource amounts glide to their new values in _resource, and each step
 * rewrites the row's text and fill bar from there. Setup fills in the title and, on another
 * player's yard, asks for the owner's picture, which joins the panel when it arrives. Listeners
 * are remembered in hook lists so that they can be taken off again.
 */
#include "ui/UI_TOP.hpp"
#include "ui/TextFit.hpp"
#include "ui/CATAPULTPOPUP.hpp"
#include "maproom_ashdeep/DescentDebuffPopup.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/markup.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "kingOfTheHill/KOTHHUDGraphic.hpp"
#include "mailbox/SIGNS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "offerspot/OfferSpot.hpp"
#include "platform/core/plain_path.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "store/BUY.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/hud_pictures.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The order here is the order down the column in SortButtonIcons, and each name is also the one
// ButtonClick looks for.
const char* const kIcons[] = {"bInvite", "bGift", "bInbox", "bAlert"};
// A long owner name on the yard's plate is set smaller, down to this size, to show whole.
constexpr double kSmallestPlateSize = 8;
constexpr double kInviteSpinnerAfter = 129600;  // 36 hours since the last invite prompt

bool isBuildLoad(const std::string& m) { return m == "build" || m == "ibuild"; }
bool isAttackLoad(const std::string& m) {
  return m == "attack" || m == "wmattack" || m == "iattack" || m == "iwmattack";
}
// In these modes showOwnerPicture reads the owner's picture as a relative path rather than as an
// address.
bool isWorldMapLoad(const std::string& m) {
  return m == "wmattack" || m == "wmview" || m == "iwmattack" || m == "iwmview";
}
bool onMap3() { return MapRoomManager::instance().isInMapRoom3(); }

// A server flag that is exactly 1 (as a number or its text).
bool flagIsOne(const char* key) {
  const value::Json& flags = GLOBAL::_flags();
  // Flags that are not an object, or lack the key, count as off.
  if (!flags.is_object() || !flags.contains(key)) return false;
  return value::toNumber(flags[key]) == 1;
}


std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // the bytes of a non-ASCII name have where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The social network's picture address for an id, from the setting "socialPictureUrl" ("{id}"
// marks the place of the id, else it is appended); none while the setting is unset.
std::string socialPictureAddress(double socialId) {
  const value::Json& extra = GameContext::current().settings().extra;
  if (!extra.is_object() || !extra.contains("socialPictureUrl") || !extra["socialPictureUrl"].is_string())
    return "";
  std::string url = extra["socialPictureUrl"].get<std::string>();
  // Written as !(socialId > 0) so that NaN is refused along with zero and negative ids; the floor
  // test refuses fractions.
  if (url.empty() || !(socialId > 0) || socialId != std::floor(socialId)) return "";
  char id[32];
  // Writes the id in full digits: 1234567890 stays as it is instead of turning into 1.23457e+09.
  std::snprintf(id, sizeof id, "%.0f", socialId);
  const auto at = url.find("{id}");
  // With id 42, "pic/{id}/small" becomes "pic/42/small" and "pic/" becomes "pic/42".
  if (at == std::string::npos) return url + id;
  return url.replace(at, 4, id);
}

void placeX(const DisplayObjectPtr& d, double x) {
  // Parts looked up with findChild may be absent from the panel; those are passed over.
  if (d) d->setX(x);
}

}  // namespace

std::shared_ptr<UI_TOP> UI_TOP::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The art has to be tied to this class before the first create, so that the clip comes out as a
  // UI_TOP.
  if (!lib.bound(kArt)) lib.bind<UI_TOP>(kArt);
  auto top = lib.create<UI_TOP>(kArt);
  const std::string& mode = GLOBAL::mode();
  const std::string& load = GLOBAL::_loadmode();
  // Looking at a yard on the third map borrows the attack frame but gets a set-up of its own.
  const bool scout = onMap3() && (mode == "view" || mode == "wmview");
  // The frame is chosen first because the set-ups look up their parts in the panel.
  top->gotoAndStop(scout ? std::string("attack") : load);
  if (isBuildLoad(load)) {
    top->setUp_ = SetUpKind::Build;
    top->setupBuildMode();
  } else if (isAttackLoad(load)) {
    top->setUp_ = SetUpKind::Attack;
    top->setupAttackMode();
  } else if (scout) {
    top->setUp_ = SetUpKind::Scout;
    top->setupScoutMode();
  }
  // The catapult is part of the attack panel: a plain visit, seeing or helping, has no use for it.
  if (top->setUp_ == SetUpKind::Attack || top->setUp_ == SetUpKind::Scout) top->addCatapult();
  top->Update();
  return top;
}

// An attacker with a catapult throws bombs everywhere but on the realm's yards; outside the
// attack modes the window only shows the chosen bomb.
void UI_TOP::addCatapult() {
  if (GLOBAL::_attackersCatapult() <= 0 || BASE::isAshdeepMainYardOrOutpost()) return;
  const std::string& mode = GLOBAL::mode();
  _catapult = CATAPULTPOPUP::create();
  _catapult->setPosition(CATAPULTPOPUP::kHudX, CATAPULTPOPUP::kHudY);
  addChild(_catapult);
  _catapult->Setup(mode != "attack" && mode != "wmattack");
}

// Running tweens write into _resource and call methods of this bar, so they are stopped before its
// fields go.
UI_TOP::~UI_TOP() { tweens_.clear(); }

bool UI_TOP::buildMode() const { return GLOBAL::mode() == "build"; }

// The resource names of the bar's realm.
std::string UI_TOP::resourceName(int n) {
  const auto& names = GLOBAL::_loadmode() == "ibuild" ? GLOBAL::iresourceNames() : GLOBAL::_resourceNames();
  // Resources count from 1 and the names from 0, so resource 1 reads names[0]; a number outside
  // the list gives an empty text.
  if (n < 1 || n > static_cast<int>(names.size())) return "";
  return KEYS::Get(names[n - 1]);
}

// A row's icon and fill bar in the colour of the yard's realm's resource n.
void UI_TOP::showResourceLook(clips::LibraryClip& row, int n) {
  const std::string frame = GLOBAL::getResourceFrame("r" + std::to_string(n));
  // A part that is missing, or has no frame of that label, keeps the look it has.
  for (const char* part : {"mcIcon", "mcBar"})
    if (auto look = row.findChild<clips::LibraryClip>(part); look && look->frameOfLabel(frame) != 0)
      look->gotoAndStop(frame);
}

std::shared_ptr<DisplayObject> UI_TOP::mcPart(const std::string& path) const {
  return clips::resolvePath(*this, "mc." + path);
}

void UI_TOP::listen(const DisplayObjectPtr& target, const std::string& type, std::function<void()> fn) {
  if (!target) return;
  const ListenerId id = target->addEventListener(type, [fn = std::move(fn)](Event&) { fn(); });
  // The target is held weakly, so the list does not keep a removed control alive; the id is what
  // release needs to take off this one listener.
  hooks_.push_back({target, id});
}

void UI_TOP::listenEvent(const DisplayObjectPtr& target, const std::string& type, std::function<void(Event&)> fn,
                         std::vector<Hook>& into) {
  if (!target) return;
  // The caller names the list, so that a group of listeners can be released apart from the others.
  into.push_back({target, target->addEventListener(type, std::move(fn))});
}

void UI_TOP::release(std::vector<Hook>& hooks) {
  // Targets that are already gone are skipped, and the emptied list makes a second release
  // harmless.
  for (const Hook& h : hooks)
    if (auto target = h.target.lock()) target->removeEventListener(h.id);
  hooks.clear();
}

// --- build set-up and update ---

void UI_TOP::setupBuildMode() {
  const clips::LibraryClipPtr panel = mc();
  const auto tipShow = [this](Event& e) { ButtonInfoShow(e); };
  const auto tipHide = [this](Event& e) { ButtonInfoHide(e); };
  const auto points = panel->child<DisplayObject>("mcPoints");
  listenEvent(points, events::kMouseOver, [this](Event& e) { InfoShow(e); }, hooks_);
  listenEvent(points, events::kMouseOut, [this](Event& e) { InfoHide(e); }, hooks_);

  for (int n = 1; n <= 4; ++n) {
    const auto row = panel->child<clips::LibraryClip>("mcR" + std::to_string(n));
    listenEvent(row->child<DisplayObject>("mcHit"), events::kMouseOver, StatsShow(n), hooks_);
    listenEvent(row->child<DisplayObject>("mcHit"), events::kMouseOut, [this](Event& e) { StatsHide(e); }, hooks_);
    const auto add = row->child<DisplayObject>("bAdd");
    listen(add, events::kClick, [this, n] { Topup(n); });
    add->setButtonMode(true);
    if (auto name = row->findChild<TextField>("tName")) name->setText(resourceName(n));
    showResourceLook(*row, n);
    // Set directly, so that the first tween of updateBuildMode starts at the present amount and
    // not at whatever the field held.
    _resource[n - 1] = static_cast<double>(BASE::_resources().get(n));
  }

  const auto radud = panel->child<clips::LibraryClip>("mcR5");
  const auto radudAdd = radud->child<clips::LibraryClip>("bAdd");
  const auto label = radudAdd->child<TextField>("txtAdd");
  // The field has to grow with its text before the width is read, because the button and the row's
  // background are sized by the translated label.
  label->setAutoSize(TextFieldAutoSize::Left);
  label->setText(KEYS::Get("ui_topaddradud"));
  // A label 40.3 wide gives 41 + 11 = 52 for the button and 82 + 52 = 134 for the row's
  // background.
  const double buttonWidth = std::ceil(label->width()) + 11;
  radudAdd->child<DisplayObject>("mcBG")->setWidth(buttonWidth);
  radud->child<DisplayObject>("mcBG")->setWidth(82 + buttonWidth);
  radudAdd->setButtonMode(true);
  listen(radudAdd, events::kClick, [] { GLOBAL::Message(KEYS::Get("disabled_addradud")); });

  const auto outposts = panel->child<clips::LibraryClip>("mcOutposts");
  listenEvent(outposts->child<DisplayObject>("mcHit"), events::kMouseOver, tipShow, hooks_);
  listenEvent(outposts->child<DisplayObject>("mcHit"), events::kMouseOut, tipHide, hooks_);
  listen(outposts->child<DisplayObject>("bNext"), events::kClick, [] { BASE::LoadNext(); });

  // Emptied first, so that running the set-up again would not list the icons twice.
  _buttonIcons.clear();
  for (const char* name : kIcons) {
    const auto icon = panel->child<DisplayObject>(name);
    icon->setButtonMode(true);
    listen(icon, events::kClick, ButtonClick(name));
    listenEvent(icon, events::kMouseOver, tipShow, hooks_);
    listenEvent(icon, events::kMouseOut, tipHide, hooks_);
    if (const auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(icon)) hud::fillSlots(*holder);
    _buttonIcons.push_back(icon);
  }

  const auto earn = panel->child<clips::LibraryClip>("bEarn");
  earn->path<TextField>("bAction.tLabel")->setText(KEYS::Get("btn_earn"));
  if (flagIsOne("showFBCEarn")) {
    listen(earn->child<DisplayObject>("bAction"), events::kClick, ButtonClick("bEarn"));
  } else {
    // Hidden and closed to the mouse, for the control itself and for its children.
    earn->setVisible(false);
    earn->setMouseEnabled(false);
    earn->setMouseChildren(false);
  }
  const auto daily = panel->child<clips::LibraryClip>("bDailyDeal");
  daily->child<TextField>("tLabel")->setText(KEYS::Get("btn_dailydeal"));
  if (flagIsOne("showFBCDaily")) {
    listen(daily, events::kClick, ButtonClick("bDailyDeal"));
    // With the earn button hidden, the daily deal moves into its place so that no gap is left.
    if (!flagIsOne("showFBCEarn")) daily->setX(earn->x());
  } else {
    daily->setVisible(false);
    daily->setMouseEnabled(false);
    daily->setMouseChildren(false);
  }
}

void UI_TOP::updateBuildMode() {
  const clips::LibraryClipPtr panel = mc();
  fx::Tweener& tweener = GLOBAL::tweener();
  for (int n = 1; n <= 4; ++n) {
    double& value = _resource[n - 1];
    fx::TweenOptions options;
    options.ease = fx::ease::linear;
    // An amount that changes within the half second replaces the running tween, and the count goes
    // on from the value then shown. The address of value is the key that ties both tweens to the
    // same row.
    options.overwrite = fx::Overwrite::All;
    options.scope = &tweens_;
    options.onUpdate = [this, n] { UpdateTweenResourceText(n); };
    tweener.to(fx::TweenTarget::key(&value), 0.5,
               {fx::prop(value, "resource", static_cast<double>(BASE::_resources().get(n)))}, options);
  }

  panel->path<TextField>("mcR5.tR")
      ->setHtmlText(boldMarkup(GLOBAL::FormatNumber(static_cast<double>(BASE::_credits().Get()))));

  const auto outposts = panel->child<clips::LibraryClip>("mcOutposts");
  const bool map2 = MapRoomManager::instance().isInMapRoom2();
  outposts->setVisible(map2);
  if (map2) outposts->child<TextField>("tR")->setText(std::to_string(GLOBAL::_mapOutpost().size()));

  const auto setAddButtons = [&](bool shown) {
    // Reaches to row 5, whose add button is wired apart from the other four in the set-up.
    for (int n = 1; n <= 5; ++n)
      panel->path<DisplayObject>("mcR" + std::to_string(n) + ".bAdd")->setVisible(shown);
  };
  const auto earn = panel->child<DisplayObject>("bEarn");
  const auto daily = panel->child<DisplayObject>("bDailyDeal");
  // The early return matters: the code below would make the add buttons and icons visible again.
  // Counters and buffs are not refreshed meanwhile.
  if (TUTORIAL::isRunning()) {
    for (const auto& icon : _buttonIcons) icon->setVisible(false);
    earn->setVisible(false);
    daily->setVisible(false);
    setAddButtons(false);
    SortButtonIcons();
    return;
  }
  setAddButtons(true);
  earn->setVisible(flagIsOne("showFBCEarn"));
  daily->setVisible(flagIsOne("showFBCDaily"));

  const auto invite = panel->child<clips::LibraryClip>("bInvite");
  invite->setVisible(GLOBAL::_canInvite() && !GLOBAL::flagTruthy("gameportal") &&
                     QFNConfig::instance().INVITE_BUTTON);
  // Needs a second session, no gift to give and more than 36 hours since the stat "pi". As the
  // invite selection records that stat, using it puts the spinner out for the next 36 hours.
  invite->child<DisplayObject>("mcSpinner")
      ->setVisible(GLOBAL::_sessionCount() >= 2 && !GLOBAL::_canGift() &&
                   static_cast<double>(GLOBAL::Timestamp() - GLOBAL::StatGet("pi")) > kInviteSpinnerAfter);

  SortButtonIcons();

  panel->child<DisplayObject>("bGift")->setVisible(true);
  updateIconCounter("bGift", POPUPS::QueueCount("gifts"), true);
  panel->child<DisplayObject>("bInbox")->setVisible(true);
  updateIconCounter("bInbox", GLOBAL::_unreadMessages(), false);
  const int alerts = POPUPS::QueueCount("alerts");
  panel->child<DisplayObject>("bAlert")->setVisible(alerts > 0);
  updateIconCounter("bAlert", alerts, true);

  DisplayBuffs();

  // addIcon takes any display object, so the icon is updated only if it really is this graphic.
  // Without a vodudaz it is told false and level 0.
  if (auto koth = std::dynamic_pointer_cast<KOTHHUDGraphic>(_kothIcon)) {
    const ChampionBase* vodudaz = CREATURES::_vodudaz();
    koth->update(vodudaz != nullptr, vodudaz ? static_cast<int>(vodudaz->_level.Get()) : 0);
  }
}

void UI_TOP::updateIconCounter(const std::string& name, int count, bool plusFromTen) {
  const auto icon = mc()->child<clips::LibraryClip>(name);
  const bool shown = count > 0;
  icon->child<DisplayObject>("mcSpinner")->setVisible(shown);
  const auto counter = icon->child<clips::LibraryClip>("mcCounter");
  counter->setVisible(shown);
  // Ten waiting gifts or alerts show as "+", while ten unread messages show as "10".
  if (shown) counter->child<TextField>("t")->setHtmlText(boldMarkup(plusFromTen && count >= 10 ? "+" : std::to_string(count)));
}

void UI_TOP::UpdateTweenResourceText(int n) {
  const auto row = mc()->child<clips::LibraryClip>("mcR" + std::to_string(n));
  // The tween's current value, not the yard's amount, so text and bar move together. It must be in
  // step with the row number: row 1 reads element 0.
  const double v = _resource.at(n - 1);
  row->child<TextField>("tR")->setHtmlText(boldMarkup(GLOBAL::FormatNumber(v)));
  const double cap = BASE::_resources().cap(n);
  double width = 0;
  // A row without capacity keeps an empty bar, which also avoids dividing by zero. With a cap of
  // 1000, an amount of 250 fills a quarter, and 1500 is held at the full width.
  if (cap > 0) width = std::clamp(std::trunc(kRowBarWidth / cap * v), 0.0, kRowBarWidth);
  row->child<DisplayObject>("mcBar")->setWidth(width);
}

void UI_TOP::SortButtonIcons() {
  // Icons start at a y of 195, or 230 on the second map, and follow 55 apart: 195, 250, 305, 360.
  double offset = MapRoomManager::instance().isInMapRoom2() ? 35 : 0;
  double shift = 0;
  int placed = 0;
  for (const auto& icon : _buttonIcons) {
    // A hidden icon takes no place, so the visible ones close up.
    if (!icon->visible()) continue;
    icon->setPosition(9 + shift, 195 + offset);
    offset += 55;
    // After four icons a new column begins 67 to the right, back at 195 whatever the first
    // column's start.
    if (++placed == 4) {
      placed = 0;
      offset = 0;
      shift += 67;
    }
  }
}

void UI_TOP::SetPoints() {
  // Called before the mode check, so it runs in attacks and visits too; moving the check above it
  // would drop that call there.
  const BaseLevelInfo info = BASE::BaseLevel();
  if (!buildMode()) return;
  const auto plate = mc()->child<clips::LibraryClip>("mcPoints");
  plate->child<TextField>("mcLevel")->setText(std::to_string(info.level));
  const double span = static_cast<double>(info.upper - info.lower);
  // A level whose bounds are equal shows an empty bar instead of dividing by zero. With bounds
  // 1000 and 3000, 1500 points fill 500 / 2000, a quarter of the bar.
  const double width =
      span == 0 ? 0 : std::trunc(kPointsBarWidth / span * static_cast<double>(info.points - info.lower));
  const auto bar = plate->child<DisplayObject>("mcBar");
  fx::TweenOptions options;
  options.ease = fx::ease::elasticInOut();
  options.scope = &tweens_;
  GLOBAL::tweener().to(bar, 0.6, {fx::prop(bar, "width", &DisplayObject::width, &DisplayObject::setWidth, width)},
                       options);
}

void UI_TOP::Update() {
  if (GLOBAL::_catchup()) return;
  const std::string& load = GLOBAL::_loadmode();
  if (isBuildLoad(load)) updateBuildMode();
  if (setUp_ == SetUpKind::Attack) updateAttackMode();
  if (setUp_ == SetUpKind::Scout) updateScoutMode();
  SetPoints();
}

// --- the controls' clicks ---

std::function<void()> UI_TOP::ButtonClick(const std::string& control) {
  // The invite selection records its time as the stat "pi" itself.
  if (control == "bInvite") return [] { POPUPS::Invite(); };
  if (control == "bGift") return [] { GLOBAL::Message(KEYS::Get("disabled_gifts")); };
  if (control == "bInbox") return [] { GLOBAL::Message(KEYS::Get("disabled_mail")); };
  if (control == "bAlert") return [] { POPUPS::Show("alerts"); };
  if (control == "bDailyDeal") return [] { BUY::Offers("daily"); };
  if (control == "bEarn") return [] { GLOBAL::Message(KEYS::Get("community_earn")); };
  // listen would attach this empty function all the same, and a click would then throw, so each
  // name wired in setupBuildMode needs a branch above.
  return {};
}

void UI_TOP::Topup(int n) {
  const std::string realm = BASE::isAshdeepMainYardOrOutpost() ? "I" : "";
  std::vector<std::string> codes;
  // Resource 2 gives BR21, BR22 and BR23, and in an Ashdeep yard BR21I, BR22I and BR23I.
  for (int k = 1; k <= 3; ++k) codes.push_back("BR" + std::to_string(n) + std::to_string(k) + realm);
  // The second argument is 0, 0.4, 0.8 and 1 for resources 1 to 4; the last would be 1.2 without
  // the limit.
  STORE::ShowB(2, std::min((n - 1) * 0.4, 1.0), codes);
}

// --- the over-capacity warning ---

void UI_TOP::OverchargeShow(int n) {
  // A bubble that is already up is reused: a warning for another resource moves it and wobbles it
  // again, so there is never a second one.
  if (!_popupWarning) {
    _popupWarning = bubblepopup4::create();
    addChild(_popupWarning);
  }
  _popupWarning->tA()->setText(
      KEYS::Get(BASE::isAshdeepMainYardOrOutpost() ? "ash_ui_needmoreroom" : "ui_needmoreroom"));
  // Follows the rows' pitch of 41: resource 1 puts it at 61, resource 4 at 184.
  _popupWarning->setPosition(150, 20 + 41.0 * n);
  _popupWarning->Wobble();
}

void UI_TOP::OverchargeHide() {
  if (!_popupWarning) return;
  // Tweens on the bubble are stopped while the pointer to it is still at hand.
  GLOBAL::tweener().killTweensOf(_popupWarning.get());
  _popupWarning->removeFromParent();
  _popupWarning = nullptr;
}

// --- title, owner and picture ---

void UI_TOP::Setup() {
  const auto tName = mc()->path<TextField>("mcPoints.tName");
  const bool mainRealm = GLOBAL::mode() == GLOBAL::_loadmode();
  const std::string title = KEYS::Get(mainRealm ? "uitop_quillfen" : "uitop_quillfenashdeep");
  // The player's own yard carries the plain title and needs neither an owner's name nor a picture.
  if (GLOBAL::mode() == "build") {
    tName->setHtmlText(title);
    return;
  }
  const std::string& owner = BASE::_ownerName();
  if (owner.empty()) {
    tName->setHtmlText(title);
  } else {
    // Names ending in s or S take a text of their own: "Moss" uses uitop_yardownershort, "Robin"
    // uitop_yardownerlong.
    const bool endsInS = std::tolower(static_cast<unsigned char>(owner.back())) == 's';
    // Upper-cased before escaping, so the entities keep their lower-case names.
    tName->setHtmlText(KEYS::Get(endsInS ? "uitop_yardownershort" : "uitop_yardownerlong",
                                 value::Json{{"v1", escapeHtml(upper(owner))}}));
    // Measured after the text is set, since the size depends on how long the finished line is.
    fitOnOneLine(*tName, kSmallestPlateSize);
  }
  showOwnerPicture();
  const std::string& load = GLOBAL::_loadmode();
  if (load == "iattack" || load == "iwmattack") {
    // The debuff shows in an Ashdeep yard until the descent is passed; otherwise one left standing
    // is hidden.
    if (!MAPROOM_DESCENT::DescentPassed() && BASE::isAshdeepMainYardOrOutpost())
      DescentDebuffShow();
    else
      DescentDebuffHide();
  }
}

void UI_TOP::showOwnerPicture() {
  const std::string& load = GLOBAL::_loadmode();
  const bool app = GLOBAL::flagTruthy("appportal"), game = GLOBAL::flagTruthy("gameportal");
  const std::string& pic = BASE::_ownerPic();
  // The address comes from the server, and so from another player: only pictures on the
  // content server's image root are fetched, and the social service only when configured.
  std::string key;
  bool underRoot = true;
  if (isWorldMapLoad(load)) {
    if (isPlainRelativePath(pic)) key = pic;
  } else if (app && game) {
    key = socialPictureAddress(BASE::_loadedFBID());
    underRoot = false;
  } else if (auto k = SIGNS::contentPictureKey(pic)) {
    key = *k;
  }
  // No usable picture was named, so the panel keeps the look its art gives it.
  if (key.empty()) return;
  const bool sized = app || game;
  // The picture may arrive after the bar has been dropped, so the callback must not keep the bar
  // alive.
  std::weak_ptr<UI_TOP> self = std::static_pointer_cast<UI_TOP>(shared_from_this());
  ImageCache::GetImageWithCallBack(
      key, ImageCache::Plain([self, sized](const std::string&, const Picture& picture) {
        const auto top = self.lock();
        if (!top || !picture) return;
        const auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(top->mcPart("mcPic.mcBG"));
        if (!holder) return;
        auto bitmap = std::make_shared<Bitmap>(picture, true);
        // On either portal the picture is forced to 50 by 50; elsewhere it keeps its own size.
        if (sized) {
          bitmap->setWidth(50);
          bitmap->setHeight(50);
        }
        holder->addChild(bitmap);
      }),
      underRoot);
}

// --- extra icon, offers slot, layout, clearing ---

namespace {
// The x of a control with and without the extra icon. In each row of the table the two differ by
// 57, so the controls move together and keep their distances.
struct Place {
  const char* control;
  double without, with;
};
constexpr Place kIconShifted[] = {
    {"mcR5", 227, 284}, {"bEarn", 358, 415}, {"bDailyDeal", 436, 493}, {"bOfferSpot", 445, 502}};
}  // namespace

void UI_TOP::addIcon(const DisplayObjectPtr& icon) {
  if (!buildMode() || !icon) return;
  const auto panel = mc();
  icon->setPosition(222, 0);
  panel->addChild(icon);
  // Remembered so that updateBuildMode can refresh it and removeIcon can find it.
  _kothIcon = icon;
  for (const Place& p : kIconShifted) placeX(panel->findChild<DisplayObject>(p.control), p.with);
}

void UI_TOP::removeIcon(const DisplayObjectPtr& icon) {
  const auto panel = mc();
  if (icon && icon->parent() == panel.get()) panel->removeChild(icon);
  if (buildMode())
    for (const Place& p : kIconShifted) placeX(panel->findChild<DisplayObject>(p.control), p.without);
  // The remembered icon goes even if the caller passed another one or null.
  if (_kothIcon) _kothIcon->removeFromParent();
  _kothIcon = nullptr;
}

void UI_TOP::InitOfferspot() {
  const auto slot = mc()->findChild<Sprite>("bOfferSpot");
  if (!slot) return;
  slot->setVisible(true);
  slot->setButtonMode(true);
  slot->setMouseChildren(true);
  // An offers widget from an earlier call is taken out, so calling this again replaces it.
  slot->removeChildren();
  _offerspot = std::make_shared<OfferSpot>(std::static_pointer_cast<UI_TOP>(shared_from_this()));
  _offerspot->setPosition(-5, -5);
  slot->addChild(_offerspot);
  _offerspot->Start();
}

void UI_TOP::resize(const Rect& area) {
  setPosition(area.x + 10, area.y + 4);
  // The places below count from the bar, which itself stands 10 inside the area. In an area 760
  // wide starting at 0, mcMusic gets 760 - 40 = 720 and appears at 730.
  const double w = area.width;
  for (const char* plate : {"mcProtected", "mcReinforcements", "mcSpecialEvent"})
    child<DisplayObject>(plate)->setX(w - 125);
  child<DisplayObject>("mcBuffHolder")->setX(w - 200);
  const std::string& mode = GLOBAL::mode();
  if (mode == "attack" || mode == "wmattack") {
    // In attacks the five icons share two columns, 62 and 38 from the width; otherwise they stand
    // 30 apart in a row. Just x changes here, so their heights stay as they were.
    for (const char* t : {"mcZoom", "mcSound", "mcSave"}) child<DisplayObject>(t)->setX(w - 62);
    for (const char* t : {"mcFullscreen", "mcMusic"}) child<DisplayObject>(t)->setX(w - 38);
  } else {
    const std::pair<const char*, double> row[] = {
        {"mcSave", 160}, {"mcZoom", 130}, {"mcFullscreen", 100}, {"mcSound", 70}, {"mcMusic", 40}};
    for (const auto& [t, fromRight] : row) child<DisplayObject>(t)->setX(w - fromRight);
  }
  layoutFlinger();
  if (_descentDebuff) _descentDebuff->setX(w - DescentDebuffPopup::kFromRight);
}

void UI_TOP::ClearSiegeWeapon() {
  if (_siegeweapon)
    if (DisplayObjectContainer* parent = _siegeweapon->parent()) parent->removeChild(_siegeweapon);
  _siegeweapon.reset();
}

bool UI_TOP::validateSiegeWeapon() {
  if (!_siegeweapon) return false;
  // The answer is kept in a variable because ClearSiegeWeapon lets go of the object that gave it.
  const bool usable = _siegeweapon->validate();
  if (!usable) ClearSiegeWeapon();
  return usable;
}

void UI_TOP::Clear() {
  BuffHide();  // it stands on the HUD layer, outside the bar
  if (setUp_ != SetUpKind::Build) return;
  // These listeners call into the bar through a plain pointer, so they have to come off while it
  // still exists.
  release(hooks_);
  release(buffHooks_);
}

}  // namespace qf
