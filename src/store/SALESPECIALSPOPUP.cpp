/*
 * Runs a timed sale and the single popup that presents it. Check decides once, from the player's
 * id, whether to ask the page for a promotion; an end time handed to StartSale is stored, and a
 * flag then picks the page to show. Ordinary pages take their texts and layout from a table, while
 * the redemption page "bigcup" has its own buttons and two layouts. Show, Tick, Hide and the click
 * handler share the open flag, page name, popup and frame listener in State, so these have to
 * change together. While the popup is open, Tick rewrites its text each frame to keep the
 * countdown moving.
 */
#include "store/SALESPECIALSPOPUP.hpp"

#include <array>
#include <cstdlib>

#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "store/BUY.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/WindowShown.hpp"
#include "ui/frame.hpp"
#include "ui/hud_pictures.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

namespace {

using Json = value::Json;

struct Box {
  double x, y, w, h;
};

// One page: its texts (keys) and where its parts go.
struct PageLook {
  const char* page;
  const char* title;
  const char* before;     // before the countdown
  const char* after;      // after the countdown
  int breaks;             // line breaks after it (room for the icon row)
  const char* closing;
  const char* button;
  bool countdown;
  Box frame, title_, desc, action, icons;
};

// Positions are relative to the popup's origin: a frame at -220 that is 440 wide ends at 220, so
// it is centred. The tall set gains 40 above and 40 below (300 + 80 = 380), which is why its title
// sits 40 higher and its button 40 lower.
constexpr Box kFrame{-220, -150, 440, 300}, kTallFrame{-220, -190, 440, 380};
constexpr Box kTitle{-200, -130, 400, 30}, kTallTitle{-200, -170, 400, 30};
constexpr Box kDesc{-190, -90, 380, 160}, kTallDesc{-190, -130, 380, 230};
constexpr Box kAction{-80, 92, 160, 36}, kTallAction{-80, 132, 160, 36};
constexpr double kIconWidth = 64;
// The icon row sits in the room the page's line breaks leave.
constexpr Box kGiftIcons{-172, -75, 0, 0}, kConfirmIcons{-172, -110, 0, 0}, kNoIcons{0, 0, 0, 0};

const PageLook kPages[] = {
    {"text", "special_textprops_title", "special_limitedtime", "special_remaining", 2, "special_textprops_desc3",
     "special_buyradud", true, kFrame, kTitle, kDesc, kAction, kNoIcons},
    {"gift", "special_giftprops_title", "special_limitedtime", "special_remaining", 8, "special_giftprops_desc3",
     "special_buyradud", true, kTallFrame, kTallTitle, kTallDesc, kTallAction, kGiftIcons},
    {"giftconfirm", "special_giftconfirmprops_title", "", "", 6, "special_giftconfirmprops_desc3", "special_gotostore",
     false, kTallFrame, kTallTitle, kTallDesc, kTallAction, kConfirmIcons},
    {"raduddiscount", "special_raduddiscount_title", "special_limitedtime", "special_remaining", 2,
     "special_raduddiscount_desc3", "special_buyradud", true, kFrame, kTitle, kDesc, kAction, kNoIcons},
    {"radudbonus", "special_radudbonus_title", "special_limitedtime", "special_remaining", 2, "special_radudbonus",
     "special_buyradud", true, kFrame, kTitle, kDesc, kAction, kNoIcons},
};

// The redemption page: the tutorial's layout and the later one.
struct RedeemLook {
  Box frame, first, second;
};
// The second button is hidden during the tutorial, so its box there is all zeros.
constexpr RedeemLook kRedeemTutorial{{-200, -140, 400, 280}, {-70, 80, 140, 40}, {0, 0, 0, 0}};
constexpr RedeemLook kRedeemLater{{-200, -140, 400, 280}, {-170, 80, 150, 40}, {20, 80, 150, 40}};

// "bigcup" has no row in the table and gives null; Switch handles that page before looking here,
// and Update leaves its text alone.
const PageLook* lookOf(const std::string& page) {
  for (const PageLook& l : kPages)
    if (page == l.page) return &l;
  return nullptr;
}
// A stage equal to kOverStage already counts as after the tutorial.
bool inTutorial() { return TUTORIAL::_stage() < TUTORIAL::kOverStage; }
double now() { return static_cast<double>(GLOBAL::Timestamp()); }
std::string text(const char* key) { return *key ? KEYS::Get(key) : ""; }
std::string breaks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<br>";
  return s;
}

// Only the position is applied; callers that need the width and height pass them on themselves. A
// null part is ignored, so a lookup result can be handed in directly.
void place(const std::shared_ptr<DisplayObject>& o, const Box& b) {
  if (!o) return;
  o->setPosition(b.x, b.y);
}

// The overdrive page of the store, in the realm's codes in Ashdeep yards.
void openOverdrives() {
  const bool realm = BASE::isAshdeepMainYardOrOutpost();
  STORE::ShowB(3, 1, realm ? std::vector<std::string>{"HODI", "HOD2I", "HOD3I"}
                           : std::vector<std::string>{"HOD", "HOD2", "HOD3"});
}

bool waitingInTheQueue(const DisplayObjectPtr& popup) {
  for (const char* group : POPUPS::kGroups)
    for (const DisplayObjectPtr& w : POPUPS::queuedWindows(group))
      if (w == popup) return true;
  return false;
}

// The popup is open while it waits in the queue or stands on the screen. A yard load empties
// the queue and drops the old layers: a popup lost so is forgotten, or no sale page or
// redemption would ever show again.
bool popupStillOpen(SALESPECIALSPOPUP::State& s) {
  if (!s.open) return false;
  if (s.popup && (onTheLayers(s.popup.get()) || waitingInTheQueue(s.popup))) return true;
  s.open = false;
  // The listener is removed while its handle and the popup are still at hand; once both are
  // cleared nothing could detach it. Asking whether the popup is open therefore also tidies the
  // state.
  if (s.popup) s.popup->removeEventListener(s.tick);
  s.tick = {};
  s.popup.reset();
  return false;
}

}  // namespace

// Spreads players by the last three digits of the id, whatever its sign. For 385, a = (3 + 5) % 10
// = 8 and b = (8 + 5) % 10 = 3, which gives group 1; for 485, a is 9 and the group is 3. With
// evenly spread digits, 80% land in group 0 and 5% in each of the other four.
int SALESPECIALSPOPUP::saleGroup(std::int64_t playerId) {
  std::int64_t id = playerId < 0 ? -playerId : playerId;
  const int d1 = static_cast<int>(id % 10), d2 = static_cast<int>(id / 10 % 10), d3 = static_cast<int>(id / 100 % 10);
  const int a = (d3 + d1) % 10, b = (d2 + d1) % 10;
  if (a <= 7) return 0;
  if (a == 8) return b <= 4 ? 1 : 2;
  return b <= 4 ? 3 : 4;
}

void SALESPECIALSPOPUP::Check() {
  State& s = state();
  // A failed gate returns without setting alreadyDone, so a later call tries again, for example
  // once the base reaches level 26.
  if (GLOBAL::mode() != "build" || GLOBAL::_monetized() != 0 || popupStillOpen(s) || BASE::BaseLevel().level < 26 ||
      s.alreadyDone)
    return;
  // Group 0 sends no request from here, yet it is marked done like the others, so the choice is
  // made once per state.
  if (saleGroup(LOGIN::_playerID()) != 0) CheckPromoTimer();
  s.alreadyDone = true;
}

void SALESPECIALSPOPUP::CheckPromoTimer() {
  GLOBAL::CallJS("kq.startPromoTimer", Json::array({Json{{"callback", "startPromoTimer"}}}));
}

void SALESPECIALSPOPUP::StartSale(double endTime) {
  // Written as negated comparisons so that NaN is rejected too, along with zero, negative and past
  // times.
  if (!(endTime > 0) || !(endTime > now())) return;
  state().saleEnd = endTime;
  static const std::array<const char*, 5> kByIncentive = {"text", "gift", "raduddiscount", "radudbonus", "giftconfirm"};
  const Json& flags = GLOBAL::_flags();
  const double incentive = flags.is_object() ? value::toNumber(flags.value("midgameIncentive", Json(0))) : 0;
  // The flag counts from 1: 1 shows "text", 2 "gift" and 5 "giftconfirm". With 0 or any unlisted
  // value no popup opens, but the end time stored above stays.
  for (std::size_t i = 0; i < kByIncentive.size(); ++i)
    if (incentive == static_cast<double>(i + 1)) Show(kByIncentive[i]);
}

// Moving the end to the present, rather than clearing it, makes the countdown read zero.
void SALESPECIALSPOPUP::EndSale() { state().saleEnd = now(); }

void SALESPECIALSPOPUP::Show(const std::string& page) {
  State& s = state();
  if (popupStillOpen(s)) return;
  SOUNDS::Play("click1");
  BASE::BuildingDeselect();
  s.open = true;
  s.page = page;
  auto popup = create(page);
  s.popup = popup;
  // The callback carries its own copy of the page name, so it does not depend on the argument
  // outliving this call.
  POPUPS::Push(
      popup,
      [page] {
        if (page == "bigcup") {
          BUY::logFBShopRedeemShown(page);
        } else {
          BUY::logPromoShown(page);
          // Asking again lets the page renew the end time. If the answer leads back to Show while
          // this popup is open, the check at its top returns, so no second popup is stacked.
          CheckPromoTimer();
        }
      },
      nullptr, "", "", false, "now");
  const bool redeem = page == "bigcup";
  if (redeem)
    popup->gotoAndStop(kRedeemFrame);
  else
    popup->gotoAndStop(1);
  popup->Switch(page);
  // The handle is kept because Hide and popupStillOpen need it to detach the listener.
  s.tick = popup->addEventListener(events::kEnterFrame, [](Event& e) { Tick(&e); });
  auto wire = [](const std::shared_ptr<DisplayObjectContainer>& b, bool hand) {
    if (!b) return;
    if (hand) {
      b->setButtonMode(true);
      b->setUseHandCursor(true);
      b->setMouseChildren(false);
    }
    b->addEventListener(events::kClick, [](Event& e) { OnActionClick(&e); });
  };
  // Each layout has its own pair of buttons. All of them share one handler, which goes by the page
  // in the state and, for "bigcup", by the button clicked.
  for (const char* name : redeem ? std::array{"bAction3", "bAction4"} : std::array{"bAction", "bAction2"})
    wire(popup->part<DisplayObjectContainer>(name), redeem);
}

void SALESPECIALSPOPUP::Hide() {
  State& s = state();
  // A second call stops here, so POPUPS::Next() is not run twice for one popup.
  if (!s.open) return;
  SOUNDS::Play("close");
  s.open = false;
  if (auto popup = s.popup) {
    popup->removeEventListener(s.tick);
    // Which pair was wired depends on the page, so all four names are tried and absent parts are
    // skipped.
    for (const char* name : {"bAction", "bAction2", "bAction3", "bAction4"})
      if (auto b = popup->part(name)) b->removeEventListeners(events::kClick);
  }
  s.tick = {};
  POPUPS::Next();
  // Released only after Next(), so the state's reference keeps the popup alive while it is being
  // closed.
  s.popup.reset();
}

void SALESPECIALSPOPUP::Hide(Event*) { SALESPECIALSPOPUP::Hide(); }

void SALESPECIALSPOPUP::Tick(Event*) {
  State& s = state();
  if (s.open && s.popup) s.popup->Update(s.page);
  // NaN means that no end time has been set; Update shows that case as zero time left.
  if (!std::isnan(s.saleEnd) && s.saleEnd <= now()) EndSale();
}

void SALESPECIALSPOPUP::OnActionClick(Event* event) {
  // A copy, so the choice below does not shift if the state's page changes during the handling.
  const std::string page = state().page;
  if (page == "giftconfirm") {
    Hide();
    openOverdrives();
    return;
  }
  if (page == "bigcup") {
    const auto popup = state().popup;
    // A call without an event counts as the first button.
    const bool second = popup && event && event->currentTarget() == popup->part("bAction4").get();
    if (second) {
      Hide();
      if (!inTutorial()) openOverdrives();
    } else {
      // During the tutorial the first button merely closes the popup; later it also opens the
      // building menu on type 120, the same type that BUY stores for "BIGCUP".
      if (!inTutorial()) {
        BUILDINGS::_buildingID() = 120;
        BUILDINGS::Show();
        if (const auto& menu = BUILDINGS::_mc()) menu->SwitchB(4, 4, 0);
      }
      Hide();
    }
    return;
  }
  // The sale pages stay open behind the page's top-up window, since nothing hides them here.
  BUY::MidGameOffers(page);
}

// --- the popup ---

std::shared_ptr<SALESPECIALSPOPUP> SALESPECIALSPOPUP::create(const std::string& page) {
  auto p = createBoundClip<SALESPECIALSPOPUP>(kArt);
  p->gotoAndStop(page == "bigcup" ? p->frameOfLabel(kRedeemFrame) : 1);
  return p;
}

void SALESPECIALSPOPUP::setup() {}

void SALESPECIALSPOPUP::Switch(const std::string& page) {
  auto frameArt = part<frame>("mcFrame");
  if (page == "bigcup") {
    const RedeemLook& l = inTutorial() ? kRedeemTutorial : kRedeemLater;
    // The ordinary buttons are hidden because the redemption page works with bAction3 and
    // bAction4.
    for (const char* name : {"bAction", "bAction2"})
      if (auto b = part(name)) b->setVisible(false);
    auto label = [this](const char* name, const char* key, const Box& at, bool shown) {
      auto b = part<DisplayObjectContainer>(name);
      if (!b) return;
      place(b, at);
      b->setVisible(shown);
      if (auto t = std::dynamic_pointer_cast<TextField>(b->getChildByName("txt"))) t->setText(KEYS::Get(key));
    };
    if (inTutorial()) {
      label("bAction3", "tut_continue", l.first, true);
      label("bAction4", "special_hatcheryod", l.second, false);
    } else {
      label("bAction3", "special_goldenbigcup", l.first, true);
      label("bAction4", "special_hatcheryod", l.second, true);
    }
    place(frameArt, l.frame);
    if (frameArt) frameArt->setLayoutSize(l.frame.w, l.frame.h);
  } else if (const PageLook* l = lookOf(page)) {
    if (auto title = part<TextField>("tTitle")) {
      place(title, l->title_);
      title->setText(text(l->title));
    }
    place(part("tDesc"), l->desc);
    if (auto action = part<Button>("bAction")) {
      place(action, l->action);
      action->SetupKey(l->button, false, l->action.w, l->action.h);
      action->setVisible(true);
    }
    if (auto second = part("bAction2")) second->setVisible(false);
    place(frameArt, l->frame);
    if (frameArt) frameArt->setLayoutSize(l->frame.w, l->frame.h);
    if (page == "gift" || page == "giftconfirm") {
      State& s = state();
      // The row is remembered in the shared state, so one left from an earlier page is detached
      // before a new one is built.
      if (s.iconsDO) s.iconsDO->removeFromParent();
      auto row = std::make_shared<Sprite>();
      row->setPosition(l->icons.x, l->icons.y);
      double x = 0;
      for (int i = 0; i < _numGifts; ++i) {
        auto icon = createBoundClip<clips::LibraryClip>(kIconArt);
        icon->gotoAndStop(std::string_view(_giftItem));
        if (auto pic = std::dynamic_pointer_cast<clips::ImageSlot>(icon->getChildByName("pic")))
          hud::fillSlot(pic, STOREITEM::iconPicture(_giftItem));
        icon->setX(x);
        // Each icon starts where the previous one ended plus the spacing. An icon that reports no
        // width counts as 64, so the third would then start at 2 x (64 + _giftSpacing).
        x += (icon->width() > 0 ? icon->width() : kIconWidth) + _giftSpacing;
        row->addChild(icon);
      }
      addChild(row);
      s.iconsDO = row;
    }
  }
  if (frameArt) frameArt->Setup(true, [] { SALESPECIALSPOPUP::Hide(); });
  // Fills in the text at once instead of leaving it until the first frame tick.
  Update(page);
}

void SALESPECIALSPOPUP::Update(const std::string& page) {
  const PageLook* l = lookOf(page);
  auto desc = part<TextField>("tDesc");
  if (!l || !desc) return;
  std::string html = text(l->before);
  if (l->countdown) {
    const double end = state().saleEnd;
    // Never negative: with an end of 100 and a present of 130 the time left is 0.
    const double left = std::isnan(end) ? 0 : std::max(0.0, end - now());
    html += "<b>" + GLOBAL::ToTime(left, true, true, true, true) + "</b>";
  }
  // The line breaks hold the space for the icon row: "gift" puts eight between the countdown and
  // its closing text, pages without icons only two.
  html += text(l->after) + breaks(l->breaks) + text(l->closing);
  desc->setAutoSize(TextFieldAutoSize::Center);
  desc->setHtmlText(html);
}

}  // namespace qf
