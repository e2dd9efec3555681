// The ready-made windows beside the popup queue: not enough Radud, all workers busy, the
// marketing, generic, dialogue and please-rate windows, the idle gift and invite prompts,
// the two halting windows, the page's gift, invite and Radud dialogs and their callbacks.
#include <algorithm>
#include "ui/markup.hpp"
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "platform/core/json.hpp"
#include "platform/core/reader.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "shell/debug/Console.hpp"
#include "store/BUY.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/TextFit.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

using value::Json;
using clips::LibraryClip;
using clips::LibraryClipPtr;

namespace {

// Work longer than this is announced to the server, so visitors see it too.
constexpr std::int64_t kAnnouncedWork = 3600;
constexpr double kLeastBackground = 190;
constexpr double kRateDelaySeconds = 1;

// The one no-connection window of a run: every failed probe after the first finds it.
struct Halting {
  std::weak_ptr<DisplayObject> noConnection;
};
Halting& halting() { return GameContext::current().service<Halting>(); }

LibraryClipPtr window(const char* art) { return uiLibrary().build(art); }


void fill(const LibraryClip& w, const char* field, const std::string& markup) {
  w.child<TextField>(field)->setHtmlText(markup);
}

// The title over the picture's side is one line of its box ("All your workers are busy" broke
// into a second line the box does not show): a long one is set smaller until it fits.
constexpr double kSmallestTitleSize = 12;
void fillTitle(const LibraryClip& w, const std::string& markup) {
  auto title = w.child<TextField>("tA");
  title->setWordWrap(false);
  title->setHtmlText(markup);
  fitOnOneLine(*title, kSmallestTitleSize);
}

// --- the buttons of the windows ---

using ButtonPtr = std::shared_ptr<Button>;

ButtonPtr button(const LibraryClip& w, const char* name) { return w.child<Button>(name); }

void onClick(const ButtonPtr& b, std::function<void()> action) {
  b->addEventListener(events::kClick, [action = std::move(action)](Event&) {
    if (action) action();
  });
}

// The first click greys the button out and unhooks it, so a second click does nothing.
void onFirstClick(const ButtonPtr& b, std::function<void()> action) {
  auto id = std::make_shared<ListenerId>();
  std::weak_ptr<Button> weak = b;
  *id = b->addEventListener(events::kClick, [weak, id, action = std::move(action)](Event&) {
    if (auto self = weak.lock()) {
      self->Enabled(false);
      self->removeEventListener(*id);
    }
    if (action) action();
  });
}

// The frame of a window whose background grew: its rectangle at the new height, its border
// built again.
void reassemble(frame& bg, double height) {
  bg.setLayoutSize(bg.layoutRect().width, height);
  bg.Setup();
}

double bottomOf(const DisplayObject& o) { return o.y() + o.height(); }

// --- the page ---

bool pageReachable() {
  if (GLOBAL::_local()) return false;
  PageBridge* page = GLOBAL::pageBridge();
  return page && page->available();
}

// A page dialog; the dim background waits for the page's callback, so without a page there
// is none (nothing would take it down).
void pageDialog(const std::string& function, const std::string& callback, Json args, Json stat) {
  if (pageReachable()) POPUPS::AddBG();
  if (QFNConfig::instance().USE_CLIENT_WITH_CALLBACK) {
    GLOBAL::CallJSWithClient(function, callback, std::move(args));
  } else {
    args.push_back(callback);
    GLOBAL::CallJS(function, std::move(args));
  }
  LOGGER::Stat(stat);
}

bool giftingAllowed() { return GLOBAL::_canGift() || GLOBAL::flagTruthy("gameportal"); }

// --- all workers busy ---

// The time of the next step under the build-time factor, cut to whole seconds.
std::int64_t stepSeconds(const Json& cost) {
  return value::toInt64(value::toNumber(cost.value("time", Json(0))) * GLOBAL::_buildTime());
}

void postIfLong(const char* code, const BFOUNDATION& b, const Json& cost) {
  if (stepSeconds(cost) <= kAnnouncedWork) return;
  Json record = Json::array({code, b._id});
  UPDATES::Create(record);
}

// What the player wanted before the workers ran out, carried out once one is free.
void carryOut(int action, int target) {
  switch (action) {
    case 0:
      BUILDINGS::Hide();
      BASE::addBuildingB(target);
      break;
    case 1:
      if (BFOUNDATION* b = BASE::getBuildingByID(static_cast<std::uint32_t>(target))) {
        postIfLong("BU", *b, b->UpgradeCost());
        BUILDINGOPTIONS::Hide();
        b->UpgradeB();
        BASE::Save();
      }
      break;
    case 2:
      BUILDINGINFO::Hide();
      if (auto* m = dynamic_cast<BMUSHROOM*>(BASE::getBuildingByID(static_cast<std::uint32_t>(target))))
        MUSHROOMS::PickWorker(*m);
      break;
    case 3:
      if (BFOUNDATION* b = BASE::getBuildingByID(static_cast<std::uint32_t>(target))) {
        postIfLong("BF", *b, b->FortifyCost());
        BUILDINGOPTIONS::Hide();
        b->FortifyB();
        BASE::Save();
      }
      break;
    default:
      break;
  }
}

void speedUp(int action, int target) {
  const std::int64_t cost = QUEUE::GetFinishCost();
  BFOUNDATION* job = QUEUE::GetBuilding();
  GLOBAL::_selectedBuilding() = job;
  if (cost > BASE::_credits().Get()) {
    POPUPS::Next();
    POPUPS::DisplayGetRadud();
    return;
  }
  if (job) {
    Json& items = STORE::_storeItems();
    if (!items.is_object()) items = Json::object();
    // Finishing is bought again and again: a record made here is repeatable.
    if (!items["SP4"].is_object()) items["SP4"] = Json{{"i", 1}};
    items["SP4"]["c"] = Json::array({cost});
    STORE::BuyB("SP4");
    POPUPS::Next();
  }
  carryOut(action, target);
}

// --- the halting windows ---

void halt(const LibraryClipPtr& w) {
  GLOBAL::RefreshScreen();
  const Rect& screen = GLOBAL::_SCREEN();
  LibraryClipPtr dark = window("popup_bg2");
  dark->setPosition(screen.x, screen.y);
  dark->setWidth(screen.width);
  dark->setHeight(screen.height);
  // It stays until the reload: drawn once.
  fx::setCacheAsBitmap(*dark, true);
  POPUPS::takeBackgroundSlot(dark);
  const Point centre = GLOBAL::_SCREENCENTER();
  w->setPosition(centre.x, centre.y);
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(w);
  GLOBAL::_halt() = true;
}

// The standalone client has no page to reload: its halting windows start the program again,
// as the error box does.
bool offerRestart(const LibraryClip& w) {
  if (!GLOBAL::_local()) return false;
  auto b = button(w, "bGift");
  b->Setup("Restart");
  b->Highlight(true);
  onClick(b, [] { ERRORMESSAGE::restartHook()(); });
  return true;
}

}  // namespace

// --- the background slot ---

void POPUPS::takeBackgroundSlot(const DisplayObjectPtr& background) {
  RemoveBG();
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(background);
  queue().background = background;
}

// --- not enough Radud ---

LibraryClipPtr POPUPS::GetRadudPopup() {
  LibraryClipPtr w = window("popup_noradud");
  fillTitle(*w, boldMarkup(KEYS::Get("pop_noradud_title")));
  fill(*w, "tB", KEYS::Get("pop_noradud_body"));
  auto get = button(*w, "bGet");
  get->SetupKey("str_getmore_btn");
  get->Highlight(true);
  onClick(get, [] { BUY::Show(); });
  return w;
}

void POPUPS::DisplayGetRadud(Event*) { Push(GetRadudPopup(), {}, nullptr, "error1", "aintgotnoradud.png"); }

// --- all workers busy ---

void POPUPS::DisplayWorker(int action, int target) {
  LibraryClipPtr w = window("popup_noworker");
  const std::string image = BASE::isAshdeepMainYardOrOutpost() ? "QFN_WorkerGuy2.png" : "helpinghand.png";
  const Json cost{{"v1", QUEUE::GetFinishCost()}};
  auto get = button(*w, "bGet");
  const auto offerSpeedUp = [&] {
    get->SetupKey("btn_speedup");
    onClick(get, [action, target] { speedUp(action, target); });
  };
  if (!BASE::isMainYard()) {
    fillTitle(*w, KEYS::Get("worker_busy"));
    fill(*w, "tB", KEYS::Get("worker_speedupoutpost", cost));
    offerSpeedUp();
  } else {
    fillTitle(*w, boldMarkup(KEYS::Get("pop_hireanother_title")));
    if (QUEUE::GetBuilding()) {
      fill(*w, "tB", KEYS::Get("worker_speedup", cost));
      offerSpeedUp();
    } else {
      fill(*w, "tB", KEYS::Get("pop_hireanother_body"));
      get->SetupKey("btn_hireanother");
      onClick(get, [] {
        STORE::ShowB(1, 0, {"BEW"});
        Next();
      });
    }
  }
  get->Highlight(true);
  Push(w, {}, nullptr, "", image);
}

// --- marketing, generic, dialogue and rating ---

void POPUPS::DisplayPleaseBuy(const std::string&) {
  LibraryClipPtr w = window("popup_pleasebuy");
  fill(*w, "tMessage", KEYS::Get("pop_marketing_getradud"));
  auto action = button(*w, "bAction");
  action->SetupKey("str_getmore_btn");
  onFirstClick(action, [] { BUY::Show(); });
  Push(w, {}, nullptr, "", "purchased.png");
}

void POPUPS::DisplayGeneric(const std::string& title, const std::string& body, const std::string& buttonLabel,
                            const std::string& image, std::function<void()> action) {
  LibraryClipPtr w = window("popup_generic");
  auto tA = w->child<TextField>("tA");
  auto tB = w->child<TextField>("tB");
  for (const auto& t : {tA, tB}) t->setAutoSize(TextFieldAutoSize::Left);
  tA->setHtmlText(boldMarkup(title));
  tB->setHtmlText(body);
  auto b = button(*w, "bAction");
  b->Setup(buttonLabel);
  onClick(b, std::move(action));
  b->Highlight(true);
  tB->setY(bottomOf(*tA) + 5);
  auto bg = w->child<frame>("mcBG");
  const double top = bg->layoutRect().y;
  const double height = std::max(kLeastBackground, bottomOf(*tB) + 50 - top);
  b->setY(top + height - 45);
  reassemble(*bg, height);
  Push(w, {}, nullptr, "", image);
}

LibraryClipPtr POPUPS::DisplayDialogue(const std::string& title, const std::string& message, const std::string& label,
                                       const std::string& image, Point imageOffset, std::function<void()> action) {
  LibraryClipPtr w = window("popup_dialogue");
  auto tTitle = w->child<TextField>("tTitle");
  auto tBody = w->child<TextField>("tBody");
  tTitle->setHtmlText(boldMarkup(title));
  tBody->setHtmlText(message);
  auto b = button(*w, "bAction");
  b->Setup(label);
  if (action) {
    onClick(b, std::move(action));
    b->Highlight(true);
  }
  tBody->setY(bottomOf(*tTitle) + 5);
  auto bg = w->child<frame>("mcBG");
  // The title decides the height, so a long message runs on without moving the button.
  const double top = bg->layoutRect().y;
  const double height = std::max(kLeastBackground, bottomOf(*tTitle) + 50 - top);
  b->setY(top + height - 35);
  reassemble(*bg, height);
  if (!image.empty()) {
    std::weak_ptr<Sprite> holder = w->child<Sprite>("mcImage");
    ImageCache::GetImageWithCallBack(
        "popups/" + image, ImageCache::Plain([holder, imageOffset](const std::string&, const Picture& pic) {
          auto mc = holder.lock();
          if (!mc || !pic) return;
          auto portrait = std::make_shared<Bitmap>(pic);
          portrait->setPosition(imageOffset.x, imageOffset.y - pic->height());
          mc->addChild(portrait);
        }));
  }
  Push(w);
  return w;
}

void POPUPS::DisplayRate() {
  LibraryClipPtr w = window("popup_pleaserate");
  fill(*w, "tA", KEYS::Get("pop_pleaserate"));
  auto action = button(*w, "bAction");
  action->SetupKey("pop_rategame_btn");
  onFirstClick(action, [] { GLOBAL::tweener().delayedCall(kRateDelaySeconds, [] { GLOBAL::CallJS("kq.showRating"); }); });
  Push(w, {}, nullptr, "", "fivestarbob.png");
}

// --- gift and invite prompts ---

void POPUPS::Gift(bool showingamepopup) {
  if (giftingAllowed()) {
    if (showingamepopup) {
      LibraryClipPtr w = window("popup_afk_gift");
      fill(*w, "tA", boldMarkup(KEYS::Get("pop_afk_title")));
      fill(*w, "tB", KEYS::Get("pop_afk_body"));
      auto action = button(*w, "bAction");
      if (GLOBAL::_canGift()) {
        action->SetupKey("btn_sendfreegifts");
        action->Highlight(true);
        onClick(action, [] {
          Next();
          DisplayGiftSelect();
        });
      } else {
        action->setVisible(false);
      }
      Push(w, {}, nullptr, "", "resourcetwigs.png");
    } else {
      DisplayGiftSelect();
    }
  } else {
    LibraryClipPtr w = window("popup_invite_friends");
    const bool friends = GLOBAL::_friendCount() > 0;
    fillTitle(*w, boldMarkup(KEYS::Get(friends ? "pop_invitefriends_title" : "pop_invitenofriends_title")));
    fill(*w, "tB", KEYS::Get(friends ? "pop_invitefriends_body" : "pop_invitenofriends_body"));
    auto action = button(*w, "bAction");
    action->SetupKey("btn_invitefriends");
    action->Highlight(true);
    onClick(action, [] {
      Next();
      Invite();
    });
    Push(w);
  }
  GLOBAL::StatSet("pg", static_cast<double>(GLOBAL::Timestamp()));
}

void POPUPS::Invite(bool showingamepopup) {
  if (showingamepopup) {
    LibraryClipPtr w = window("popup_invite_friends");
    fillTitle(*w, KEYS::Get("pop_invitefriends_title"));
    fill(*w, "tB", KEYS::Get("pop_invitefriends_body"));
    auto action = button(*w, "bAction");
    action->SetupKey("btn_invitefriends");
    action->Highlight(true);
    onClick(action, [] {
      Next();
      DisplayInviteSelect();
    });
    Push(w);
  } else {
    DisplayInviteSelect();
  }
  GLOBAL::StatSet("pi", static_cast<double>(GLOBAL::Timestamp()));
}

void POPUPS::AFK() {
  if (!GLOBAL::_promptedAFK() && TUTORIAL::_stage() > TUTORIAL::kOverStage)
    giftingAllowed() ? Gift(true) : Invite(true);
  GLOBAL::_promptedAFK() = true;
}

// --- page dialogs ---

void POPUPS::DisplayGiftSelect(Event*) {
  pageDialog("kq.showFeedDialog", "callbackgift", Json::array({"gift"}), Json::array({20, 1}));
}

void POPUPS::DisplayInviteSelect(Event*) {
  pageDialog("kq.showFeedDialog", "callbackgift", Json::array({"invite"}), Json::array({21, 1}));
}

void POPUPS::DisplaySR(Event*) {
  // The Radud overlay takes its callback in the list either way.
  if (pageReachable()) AddBG();
  GLOBAL::CallJS("kq.showSrOverlay", Json::array({"callbackradud"}));
  LOGGER::Stat(Json::array({20, 1}));
}

void POPUPS::DisplayWelcome(Event*) {
  if (!GLOBAL::flagTruthy("fanfriendbookmarkquests")) return;
  LOGGER::Stat(Json::array({23}));
  LibraryClipPtr w = window("popup_welcome");
  fillTitle(*w, KEYS::Get("pop_displaywelcome_title"));
  fill(*w, "tB", KEYS::Get("pop_displaywelcome_body"));
  auto action = button(*w, "bAction");
  action->SetupKey("btn_share");
  action->Highlight(true);
  onClick(action, [] {
    LOGGER::Stat(Json::array({23, 1}));
    GLOBAL::CallJS("sendFeed", Json::array({"started-aggressive", KEYS::Get("pop_displaywelcome_streamtitle"),
                                            KEYS::Get("pop_displaywelcome_streambody"), "aggressive.png", 0, "",
                                            "welcome-attack.gif"}));
    Next();
  });
  Push(w);
}

// --- the halting windows ---

void POPUPS::NoConnection() {
  // Every failed probe calls this; one window says it.
  if (auto shown = halting().noConnection.lock(); shown && shown->parent()) return;
  SOUNDS::StopAll();
  LibraryClipPtr w = window("popup_timeout");
  fill(*w, "tA", boldMarkup(KEYS::Get("pop_noconnect_title")));
  fill(*w, "tB", KEYS::Get("pop_noconnect_body"));
  if (!offerRestart(*w)) button(*w, "bGift")->setVisible(false);
  halt(w);
  halting().noConnection = w;
}

void POPUPS::Timeout() {
  SOUNDS::StopAll();
  if (GLOBAL::isFullScreen()) {
    Console::print("game timed out, kicking the client out of fullscreen");
    if (const StagePtr& s = GLOBAL::stage()) s->setDisplayState(DisplayState::Normal);
  }
  LibraryClipPtr w = window("popup_timeout");
  fill(*w, "tA", boldMarkup(KEYS::Get("pop_timeout_title")));
  fill(*w, "tB", KEYS::Get("pop_timeout_body"));
  auto gift = button(*w, "bGift");
  if (!offerRestart(*w)) {
    if (GLOBAL::flagTruthy("gameportal")) {
      gift->setVisible(false);
    } else {
      const bool canGift = GLOBAL::_canGift();
      gift->SetupKey(canGift ? "btn_sendfreegifts" : "btn_invitefriendstoplay");
      gift->Highlight(true);
      onClick(gift, [canGift] { canGift ? DisplayGiftSelect() : DisplayInviteSelect(); });
    }
  }
  halt(w);
}

// --- page callbacks ---

void POPUPS::CallbackGift(const std::string&) {
  RemoveBG();
  if (GLOBAL::_halt()) GLOBAL::CallJS("reloadPage");
}

void POPUPS::CallbackRadud(const std::string& text) {
  RemoveBG();
  Next();
  if (!text.empty()) {
    try {
      const Json reply = json::decode(text);
      const value::Reader r(reply);
      if (!r.has("credits")) throw std::runtime_error("no credits");
      // Numeric text counts, as the page has always sent it either way.
      const double credits = r.number("credits");
      if (!(credits >= 0)) throw std::runtime_error("credits not a balance");
      BASE::_credits().Set(credits);
      BASE::_hpCredits().Set(credits);
      GLOBAL::_credits().Set(credits);
    } catch (const std::exception& e) {
      LOGGER::Log("err", "POPUPS.CallbackRadud " + text + " | " + e.what());
    }
  }
  if (GLOBAL::_halt()) GLOBAL::CallJS("reloadPage");
}

}  // namespace qf
