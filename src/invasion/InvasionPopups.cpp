/*
 * Builds and runs the invasion event's windows. Each create makes the clip, raises its class's
 * open flag and calls Build, which loads the pictures, fills in the texts, wires the buttons and
 * sets up the frame. The button handlers carry out their action and end the window through Hide,
 * which lowers the flag and moves the popup queue on. Flags and the last page sit in one record of
 * the game context, so they can be asked for without a window. Pictures arrive through callbacks
 * that hold their targets weakly.
 */
#include "invasion/InvasionPopups.hpp"

#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

using Json = value::Json;
using ButtonPtr = std::shared_ptr<Button>;

struct OpenFlags {
  bool roundComplete = false, teaser = false, extension = false;
  // Starts at -1, which is also the lost page, so the value alone does not tell a lost wave from
  // no window yet.
  int lastPage = -1;
};
OpenFlags& flags() { return GameContext::current().service<OpenFlags>(); }

constexpr int kStoreTab = 3;
constexpr int kTeaserPages = 3;

// A hidden button also stops taking the pointer.
void hideButton(const ButtonPtr& b) {
  b->setVisible(false);
  b->setMouseEnabled(false);
  b->setMouseChildren(false);
}

// Turns a hidden button into a working one. Each call adds a listener and removes none, so a
// button must be offered at most once per window, or one click would run two actions.
template <class Window>
void offer(const ButtonPtr& b, const std::string& key, Window* window, void (Window::*action)(), bool highlight = false) {
  b->Setup(KEYS::Get(key));
  b->Highlight(highlight);
  b->setVisible(true);
  // Needs a window already owned by a shared pointer, which is why Build runs from create and not
  // from a constructor. The weak reference keeps the button, a child of the window, from holding
  // its own parent alive.
  std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(window->shared_from_this());
  b->addEventListener(events::kClick, [weak, action](Event&) {
    if (auto w = weak.lock()) (w.get()->*action)();
  });
}

// Totem pictures of the won major waves, by wave.
struct WonPicture {
  int wave;
  const char* picture;
};
// Matched by exact wave, so waves between the entries have no totem of their own. The event's end
// is listed here too, since its page is looked up as a won one.
constexpr WonPicture kTotemPictures[] = {
    {1, "popups/building-wmi2totem1.png"},  {10, "popups/building-wmi2totem2.png"},
    {20, "popups/building-wmi2totem3.png"}, {30, "popups/building-wmi2totem4.png"},
    {31, "popups/building-wmi2totem5.png"}, {32, "popups/building-wmi2totem6.png"},
    {SPECIALEVENT::EVENTEND, "popups/wmi2eventend.jpg"},
};

// Wave 9 gives the first picture, 10 to 19 the second, and 20 or more the third.
std::string stagePicture(int n) {
  if (n < 10) return "specialevent/wmi2_1.jpg";
  if (n < 20) return "specialevent/wmi2_2.jpg";
  return "specialevent/wmi2_3.jpg";
}

// The event's page on the social network, a setting; empty when unset.
std::string eventPage() {
  const Json& extra = GameContext::current().settings().extra;
  const char* key = DEFENSEEVENTPOPUP::kEventPageSetting;
  return extra.is_object() && extra.contains(key) && extra[key].is_string() ? extra[key].get<std::string>() : "";
}

}  // namespace

// -- what the windows share

std::shared_ptr<TextField> InvasionWindow::mcText() const { return child<TextField>("mcText"); }

void InvasionWindow::Hide() {
  // Lowered before the queue moves on, so whatever Next brings up already sees this class as
  // closed.
  openFlag() = false;
  POPUPS::Next();
}

void InvasionWindow::LoadBanner() {
  // The picture may arrive after the window is gone; the weak holder then fails to lock and the
  // callback does nothing.
  std::weak_ptr<Sprite> holder = mcBanner();
  ImageCache::GetImageWithCallBack(SPECIALEVENT::BANNERIMAGE,
                                   ImageCache::Plain([holder](const std::string&, const Picture& picture) {
                                     auto mc = holder.lock();
                                     if (!mc || !picture) return;
                                     auto banner = std::make_shared<Bitmap>(picture, true);
                                     mc->addChild(banner);
                                     // The holder's own scale is reset because the banner's scale
                                     // alone must give the final size: a picture 336 wide gets a
                                     // factor of 2 and fills 672.
                                     mc->setScaleX(1);
                                     mc->setScaleY(1);
                                     banner->setScaleX(kBannerWidth / picture->width());
                                     banner->setScaleY(kBannerHeight / picture->height());
                                   }));
}

void InvasionWindow::LoadPicture(const std::string& key, double width, double height) {
  std::weak_ptr<Sprite> holder = mcImage();
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([holder, width, height](const std::string&, const Picture& picture) {
                                     auto mc = holder.lock();
                                     // The size test also keeps the divisions below from dividing
                                     // by zero.
                                     if (!mc || !picture || picture->width() <= 0 || picture->height() <= 0) return;
                                     auto bitmap = std::make_shared<Bitmap>(picture, true);
                                     // Width and height scale separately, so a picture of other
                                     // proportions is stretched to fit: 400 by 100 shown at 200 by
                                     // 200 gets factors 0.5 and 2.
                                     bitmap->setScaleX(width / picture->width());
                                     bitmap->setScaleY(height / picture->height());
                                     mc->addChild(bitmap);
                                   }));
}

void InvasionWindow::SetUpFrame(bool closeButton) {
  const std::shared_ptr<frame> f = mcFrame();
  if (!f) return;
  f->Clear();
  f->Setup(closeButton);
}

// -- the round-complete window

bool& WMIROUNDCOMPLETE::open() { return flags().roundComplete; }
int& WMIROUNDCOMPLETE::lastPage() { return flags().lastPage; }

std::shared_ptr<TextField> WMIROUNDCOMPLETE::mcTitle() const { return child<TextField>("mcTitle"); }
std::shared_ptr<TextField> WMIROUNDCOMPLETE::mcStats() const { return child<TextField>("mcStats"); }

std::string WMIROUNDCOMPLETE::Picture(int n, bool won) {
  if (won)
    for (const WonPicture& p : kTotemPictures)
      if (p.wave == n) return p.picture;
  // Reached by lost waves and by won waves without a totem: won wave 5 shows the first stage
  // picture, won wave 10 its totem.
  return stagePicture(n);
}

int WMIROUNDCOMPLETE::DamagedBuildings() {
  int damaged = 0;
  for (const BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && b->isDamaged()) ++damaged;
  return damaged;
}

std::shared_ptr<WMIROUNDCOMPLETE> WMIROUNDCOMPLETE::create(int wave, bool surrendered) {
  auto w = createBoundClip<WMIROUNDCOMPLETE>(kArt);
  // Raised before Build, so the event finds the flag set while the window is still being filled or
  // waiting in the queue.
  open() = true;
  w->Build(wave, surrendered);
  return w;
}

void WMIROUNDCOMPLETE::Build(int page, bool surrendered) {
  page_ = page;
  lastPage() = page;
  LoadBanner();
  // The lost page carries no wave number, so its picture follows the event's current wave; the
  // other pages are their own wave number.
  LoadPicture(page == -1 ? Picture(SPECIALEVENT::wave(), false) : Picture(page, true), kPictureSide, kPictureSide);
  // All buttons start hidden, and the fill steps below show only those that the page offers. The
  // visibility test at the end relies on this.
  for (const ButtonPtr& b : {lBtn(), mBtn(), rBtn(), bragBtn()}) hideButton(b);
  mcTitle()->setHtmlText("");
  mcStats()->setHtmlText("");
  if (page == -1) {
    FillLost(surrendered);
  } else if (page == SPECIALEVENT::EVENTEND) {
    mcText()->setHtmlText(KEYS::Get("wmi2_eventover"));
    offer(bragBtn(), "btn_brag", this, &WMIROUNDCOMPLETE::Brag, true);
  } else {
    FillWon(page);
  }
  // The won page of wave 1 goes without the frame's close while it has a button of its own;
  // without one nothing else would close it.
  const bool anyButton = lBtn()->visible() || mBtn()->visible() || rBtn()->visible() || bragBtn()->visible();
  // Must follow the filling, since only then is it settled which buttons are visible.
  SetUpFrame(page != 1 || !anyButton);
}

void WMIROUNDCOMPLETE::FillLost(bool surrendered) {
  mcTitle()->setHtmlText(KEYS::Get(surrendered ? "wmi2_surrendertitle" : "wmi_losewavetitle"));
  mcText()->setHtmlText(KEYS::Get(surrendered ? "wmi2_surrender" : "wmi2_losewave"));
  // Without damage the lost page has no button, and the frame's close ends it.
  if (DamagedBuildings() > 0) OfferRepairs();
}

void WMIROUNDCOMPLETE::FillWon(int page) {
  mcTitle()->setHtmlText(KEYS::Get("wmi_winwavetitle"));
  mcText()->setHtmlText(KEYS::Get("wmi_winwave"));
  mcStats()->setHtmlText(KEYS::Get("wmi_completedwaves", Json{{"v1", page}}));
  // Another wave is offered only while the event has time left and the page lies below the last
  // bonus wave.
  const bool nextWave = SPECIALEVENT::GetTimeUntilEnd() >= 0 && page < SPECIALEVENT::BONUSWAVE2;
  const bool damaged = DamagedBuildings() > 0;
  // Repairs take the middle and right buttons, so the next wave moves left when there is damage.
  // An undamaged yard gets it on the right, with the other buttons hidden.
  if (nextWave) offer(damaged ? lBtn() : rBtn(), "wmi_nextwavebtn", this, &WMIROUNDCOMPLETE::NextWave);
  if (damaged) OfferRepairs();
}

void WMIROUNDCOMPLETE::OfferRepairs() {
  offer(mBtn(), "btn_startrepairs", this, &WMIROUNDCOMPLETE::StartRepairs);
  // Only the full repair is highlighted; it leads to the store, while the middle button starts the
  // repairs directly.
  offer(rBtn(), "btn_repairall", this, &WMIROUNDCOMPLETE::RepairAll, true);
}

void WMIROUNDCOMPLETE::NextWave() {
  SPECIALEVENT::StartRound();
  Hide();
}

void WMIROUNDCOMPLETE::StartRepairs() {
  SPECIALEVENT::StartRepairs();
  SOUNDS::Play(kRepairSound, kRepairVolume);
  Hide();
}

void WMIROUNDCOMPLETE::RepairAll() {
  // Opens the store on the repair item; nothing is repaired by this handler itself.
  STORE::ShowB(kStoreTab, 1, {kRepairItem}, true);
  Hide();
}

void WMIROUNDCOMPLETE::Brag() {
  GLOBAL::CallJS("sendFeed", Json::array({kBragFeed, KEYS::Get("wmi2_eventoverstreamtitle"),
                                          KEYS::Get("wmi2_eventoverstreamdesc",
                                                    Json{{"v1", SPECIALEVENT::GetStat(SPECIALEVENT::kWaveStat)}}),
                                          kBragImage}));
  Hide();
}

// -- the teaser

bool& DEFENSEEVENTPOPUP::open() { return flags().teaser; }

std::shared_ptr<DEFENSEEVENTPOPUP> DEFENSEEVENTPOPUP::create(int popupnum) {
  auto w = createBoundClip<DEFENSEEVENTPOPUP>(kArt);
  open() = true;
  w->Build(popupnum);
  return w;
}

void DEFENSEEVENTPOPUP::Build(int popupnum) {
  // Only -1 draws a random page; other values are taken as they are, including the default 0 of
  // create.
  page_ = popupnum == -1 ? static_cast<int>(simulationRandom().range(1, kTeaserPages + 1)) : popupnum;
  const ButtonPtr b = rsvpBtn();
  b->Setup(KEYS::Get("wmi_buttonpopup1"));
  std::weak_ptr<DEFENSEEVENTPOPUP> weak = std::static_pointer_cast<DEFENSEEVENTPOPUP>(shared_from_this());
  b->addEventListener(events::kClick, [weak](Event&) {
    auto w = weak.lock();
    if (!w) return;
    // The window closes first, whether or not a page is set, and the locked pointer keeps it alive
    // until the handler ends.
    w->Hide();
    // The page is a setting; without one the button only closes.
    if (const std::string page = eventPage(); !page.empty()) GLOBAL::gotoURL(page, {}, true);
  });
  LoadBanner();
  // A number outside 1 to 3 has no picture or text to load, so the window then shows just banner,
  // button and frame.
  if (page_ >= 1 && page_ <= kTeaserPages) {
    LoadPicture("specialevent/wmi2_" + std::to_string(page_) + ".jpg", kPictureSide, kPictureSide);
    mcText()->setHtmlText(KEYS::Get("wmi2_popup" + std::to_string(page_)));
  }
  SetUpFrame(true);
}

// -- the running week

bool& WMIEXTENSIONPOPUP::open() { return flags().extension; }

std::shared_ptr<WMIEXTENSIONPOPUP> WMIEXTENSIONPOPUP::create() {
  auto w = createBoundClip<WMIEXTENSIONPOPUP>(kArt);
  open() = true;
  w->Build();
  return w;
}

void WMIEXTENSIONPOPUP::Build() {
  LoadBanner();
  LoadPicture(kPicture, kWidePictureWidth, kPictureSide);
  SetUpFrame(true);
  // The clip's own close control is optional and is hidden when present, because the frame set up
  // above supplies the close button.
  if (const clips::LibraryClipPtr close = closeBtn()) {
    close->gotoAndStop(2);
    close->setVisible(false);
  }
  mcText()->setHtmlText(KEYS::Get("wmi2_popup4"));
}

}  // namespace qf
