/*
 * Chooses, fills and opens the event's information window. getSetIndex() turns score, clock and
 * the last page shown into an index into pages(), and build() asks that page for its banner, text,
 * media and buttons according to the player's state. The pages live in the game context and
 * outlast the windows that show them, so a window has to take its listener off the page and close
 * the page's video stream when it goes. A page reports that its media has arrived through an
 * event, which removes the window's loading sign.
 */
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuPopup.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/TownHallLevel.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "replayableEvents/EventBarParts.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavu.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

namespace {

using Json = value::Json;
using Close = DuvadodEdovavuPopupInfo::Close;

constexpr const char* kFolder = "specialevent/duvadodedovavu/";
// Videos are played from the storage address plus this folder, while pictures go to the image
// loader under the shorter key above.
constexpr const char* kVideoFolder = "assets/specialevent/duvadodedovavu/";
constexpr int kMapRoom = 11;
constexpr int kUpgradeTownHall = 6;
// Level 5 itself already counts for TOWNHALL_GREATER_THAN_5, because the test in getUserState() is
// "at least".
constexpr int kCloseTownHall = 5;
constexpr int kBannerPriority = 4;

// The click runs once per setup of the button; a set-up button drops its earlier action.
void onClick(const std::shared_ptr<Button>& b, std::function<void()> action) {
  b->removeEventListeners(events::kClick);
  b->addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

// The text key of an announcement page: the player's state names the form.
std::string announcementKey(int state, int page) {
  static const char* forms[] = {"both", "mronly", "ashonly", "neitherclose", "neither"};
  // State 2 on page 3 gives "mm_pop_mronly3"; a state outside 1 to 5 falls back to "neither".
  const int i = state >= 1 && state <= 5 ? state - 1 : 4;
  return std::string("mm_pop_") + forms[i] + std::to_string(page);
}

std::string walkVideo() { return std::string(kVideoFolder) + "mc_promo_walk.flv"; }
std::string fireballVideo() { return std::string(kVideoFolder) + "mc_promo_fireball.flv"; }
std::string attackVideo() { return std::string(kVideoFolder) + "mc_promo_attack.flv"; }

// --- the pages ---

class Announcement : public DuvadodEdovavuPopupInfo {
 public:
  Announcement(int number, std::string media, bool mapButton)
      : number_(number), media_(std::move(media)), mapButton_(mapButton) {}
  std::string getCopy(int state) const override { return announcementKey(state, number_); }
  DisplayObjectPtr getMedia(int) override {
    // Page 1 is the one announcement with a video; the others name a picture file.
    return number_ == 1 ? video(media_) : picture(std::string(kFolder) + media_);
  }
  void setupButton(const std::shared_ptr<Button>& b, int state, const Close& close) override {
    // Players on the second map room get the map or the RSVP button, those still short of it get
    // the upgrade button, and for a remaining state the button is hidden.
    if (state == MR2_AND_ASHDEEP || state == MR2) {
      if (mapButton_)
        setupMapButtton(b, close);
      else
        setupRSVPButton(b, close);
    } else if (state == ASHDEEP || state == TOWNHALL_GREATER_THAN_5) {
      setupUpgradeButton(b, close);
    } else {
      b->setVisible(false);
    }
  }

 private:
  int number_;
  std::string media_;
  bool mapButton_;
};

// Takes text and media as functions, so they are evaluated when the window opens and not when the
// page list is built.
class GoalPage : public DuvadodEdovavuPopupInfo {
 public:
  GoalPage(std::function<std::string(int)> copy, std::function<std::string()> media)
      : copy_(std::move(copy)), media_(std::move(media)) {}
  std::string getCopy(int state) const override { return copy_(state); }
  DisplayObjectPtr getMedia(int) override { return video(media_()); }
  void setupButton(const std::shared_ptr<Button>& b, int, const Close& close) override { setupCloseButtton(b, close); }

 private:
  std::function<std::string(int)> copy_;
  std::function<std::string()> media_;
};

// Being seen only once makes getSetIndex() move on to the following page after this one has been
// shown; its button offers the feed post instead of a plain close.
class GoalCompletePage : public DuvadodEdovavuPopupInfo {
 public:
  GoalCompletePage(std::function<std::string(int)> copy, std::function<std::string()> media, Feed feed)
      : copy_(std::move(copy)), media_(std::move(media)), feed_(std::move(feed)) {}
  bool isOnlySeenOnce() const override { return true; }
  std::string getCopy(int state) const override { return copy_(state); }
  DisplayObjectPtr getMedia(int) override { return video(media_()); }
  void setupButton(const std::shared_ptr<Button>& b, int, const Close& close) override { ShowBrag(b, feed_, close); }

 private:
  std::function<std::string(int)> copy_;
  std::function<std::string()> media_;
  Feed feed_;
};

// Which of the four texts the first goal's end shows: the cage, the champion, the chamber.
std::string goal1CompleteCopy(int) {
  // The first thing missing decides: a player with a cage but neither champion nor chamber gets
  // text 3, not text 2.
  if (!GLOBAL::_bCage()) return "mm_goal1_completed1";
  if (!CREATURES::_guardian().get()) return "mm_goal1_completed3";
  if (!GLOBAL::_bChamber()) return "mm_goal1_completed2";
  return "mm_goal1_completed4";
}

std::string fixed(const char* key) { return key; }

}  // namespace

// --- the page base ---

DuvadodEdovavuPopupInfo::~DuvadodEdovavuPopupInfo() { closeStream(); }

// Pages that do not override this have no second button.
void DuvadodEdovavuPopupInfo::setupButton2(const std::shared_ptr<Button>& button, int, const Close&) {
  if (button) button->setVisible(false);
}

void DuvadodEdovavuPopupInfo::closeStream() {
  // Called from the window's close(), the destructor and video(), so it has to accept a page with
  // no open stream.
  if (stream_) stream_->close();
  stream_ = nullptr;
}

DisplayObjectPtr DuvadodEdovavuPopupInfo::video(const std::string& path) {
  // The page is reused by later windows, so a stream left from an earlier showing is closed before
  // the new one takes its place.
  closeStream();
  auto v = std::make_shared<Video>(kMediaSize, kMediaSize);
  v->setName("video");
  stream_ = VideoUtils::getVideoStream(v);
  stream_->setBufferTime(0);
  // The page owns the stream and the stream keeps the listener; strong pointers here would form a
  // cycle and neither would be freed.
  std::weak_ptr<VideoStream> weakStream = stream_;
  std::weak_ptr<DuvadodEdovavuPopupInfo> weak = weak_from_this();
  stream_->addStatusListener([weak, weakStream](VideoStream::Status status) {
    auto self = weak.lock();
    // A late start from a stream that has since been replaced must not remove the loading sign of
    // the current one.
    if (self && status == VideoStream::Status::Started && weakStream.lock() == self->stream_)
      self->dispatchEvent(Event(REMOVE_LOADING_CIRCLE));
  });
  VideoUtils::loopStream(stream_);
  stream_->play(GLOBAL::_storageURL() + path);
  return v;
}

DisplayObjectPtr DuvadodEdovavuPopupInfo::picture(const std::string& key) {
  auto holder = std::make_shared<Sprite>();
  holder->setName("picture");
  // The picture's arrival ends the wait as a video's start does.
  std::weak_ptr<DuvadodEdovavuPopupInfo> weak = weak_from_this();
  // The holder is returned empty and filled when the picture arrives, by which time the page may
  // be gone, hence the weak pointer.
  eventBar::loadInto(key, holder, [weak](const DisplayObjectPtr&) {
    if (auto self = weak.lock()) self->dispatchEvent(Event(REMOVE_LOADING_CIRCLE));
  });
  return holder;
}

void DuvadodEdovavuPopupInfo::setupRSVPButton(const std::shared_ptr<Button>& b, const Close& close) {
  // An RSVP makes sense only ahead of the event, so the button is hidden from the start on.
  if (DuvadodEdovavu::hasEventStarted()) {
    b->setVisible(false);
    return;
  }
  b->SetupKey("btn_rsvp");
  b->Highlight(true);
  onClick(b, [close] {
    close();
    // With no page configured the click just closes the window.
    if (const std::string page = DuvadodEdovavu::eventPage(); !page.empty()) GLOBAL::gotoURL(page, {}, true);
  });
}

void DuvadodEdovavuPopupInfo::setupUpgradeButton(const std::shared_ptr<Button>& b, const Close& close) {
  // Neither the town hall nor the map room is offered from an Ashdeep yard, so the RSVP button
  // stands in.
  if (BASE::isAshdeepMainYardOrOutpost()) {
    setupRSVPButton(b, close);
    return;
  }
  b->Highlight(true);
  // The town hall comes first: below level 6 its upgrade is offered, from level 6 the map room's
  // upgrade, or its construction if the yard has none.
  if (townHallLevel() < kUpgradeTownHall) {
    b->SetupKey("btn_upgradenow");
    onClick(b, [close] {
      close();
      // The building is looked up at the click and not captured at setup, as it may have changed
      // while the window was open.
      if (BFOUNDATION* hall = GLOBAL::townHall()) {
        BUILDINGOPTIONS::Show(*hall, "upgrade");
        BASE::BuildingSelect(*hall, true);
      }
    });
  } else if (GLOBAL::_bMap()) {
    b->SetupKey("btn_upgradenow");
    onClick(b, [close] {
      close();
      if (BFOUNDATION* map = BASE::findBuilding(kMapRoom)) BUILDINGOPTIONS::Show(*map, "upgrade");
    });
  } else {
    b->SetupKey("btn_buildnow");
    onClick(b, [close] {
      close();
      // Show() takes no argument, so the building to present is set before the call.
      BUILDINGS::_buildingID() = kMapRoom;
      BUILDINGS::Show();
    });
  }
}

void DuvadodEdovavuPopupInfo::setupMapButtton(const std::shared_ptr<Button>& b, const Close& close) {
  // From an Ashdeep yard the button leads out of the yard instead of opening the map.
  if (BASE::isAshdeepMainYardOrOutpost()) {
    b->SetupKey("btn_exitcavern");
    onClick(b, [close] {
      close();
      ASHDEEPPORTAL::ToggleYard();
    });
    return;
  }
  b->SetupKey("btn_openmap");
  onClick(b, [close] {
    close();
    GLOBAL::ShowMap();
  });
}

void DuvadodEdovavuPopupInfo::setupCloseButtton(const std::shared_ptr<Button>& b, const Close& close) {
  b->SetupKey("btn_close");
  onClick(b, [close] { close(); });
}

void DuvadodEdovavuPopupInfo::ShowBrag(const std::shared_ptr<Button>& b, const Feed& feed, const Close& close) {
  b->SetupKey("btn_brag");
  b->Highlight(true);
  // Nothing is posted until the click. The array's order, id, title, body and image, is what the
  // page's sendFeed function receives as its arguments.
  onClick(b, [feed, close] {
    GLOBAL::CallJS("sendFeed", Json::array({feed.id, KEYS::Get(feed.titleKey), KEYS::Get(feed.bodyKey), feed.image}));
    close();
  });
}

// --- the window ---

const std::array<std::shared_ptr<DuvadodEdovavuPopupInfo>, DuvadodEdovavuPopup::kPages>& DuvadodEdovavuPopup::pages() {
  struct Pages {
    std::array<std::shared_ptr<DuvadodEdovavuPopupInfo>, kPages> list;
  };
  Pages& held = GameContext::current().service<Pages>();
  // An empty first slot means the list has not been built in this game context yet.
  if (!held.list[0]) {
    using Feed = DuvadodEdovavuPopupInfo::Feed;
    // The order is a contract with getSetIndex(): 0 to 3 are the announcements by date, 4, 6 and 8
    // describe the goals, 5, 7 and 9 celebrate them, and 10 follows the last celebration. A page
    // moved or inserted here also changes the meaning of the stored last index.
    held.list = {
        std::make_shared<Announcement>(1, walkVideo(), false),
        std::make_shared<Announcement>(2, "pop_three_puttyface.png", false),
        std::make_shared<Announcement>(3, "pop_one_destroyedbases.png", false),
        std::make_shared<Announcement>(4, "pop_four_epic.png", true),
        std::make_shared<GoalPage>([](int s) { return s == MR2_AND_ASHDEEP || s == MR2 ? "mm_goal1_desc" : "mm_nomr2_desc"; },
                                   walkVideo),
        std::make_shared<GoalCompletePage>(goal1CompleteCopy, walkVideo,
                                           Feed{"mm_g1_complete", "mm_vaveviunlocked_streamtitle",
                                                "mm_vaveviunlocked_streambody", "G4_P1-90.png"}),
        std::make_shared<GoalPage>([](int) { return fixed("mm_goal2_desc"); }, fireballVideo),
        std::make_shared<GoalCompletePage>([](int) { return fixed("mm_goal2_completed"); }, fireballVideo,
                                           Feed{"mm_g2_complete", "mm_vaveviability1_streamtitle",
                                                "mm_vaveviability1_streambody", "G4_P2-90.png"}),
        std::make_shared<GoalPage>([](int) { return fixed("mm_goal3_desc"); }, attackVideo),
        std::make_shared<GoalCompletePage>([](int) { return fixed("mm_goal3_completed"); }, attackVideo,
                                           Feed{"mm_g3_complete", "mm_vaveviability2_streamtitle",
                                                "mm_vaveviability2_streambody", "G4_P3-90.png"}),
        std::make_shared<GoalPage>([](int) { return fixed("mm_goal3_completed2"); }, attackVideo),
    };
  }
  return held.list;
}

std::uint32_t DuvadodEdovavuPopup::getSetIndex() {
  const std::uint32_t p = DuvadodEdovavu::points();
  // A score above zero is enough to leave the announcements, even if the clock has not reached the
  // start.
  if (DuvadodEdovavu::hasEventStarted() || p > 0) {
    const std::uint32_t base = p >= DuvadodEdovavu::POINTS_GOAL3   ? 9
                               : p >= DuvadodEdovavu::POINTS_GOAL2 ? 7
                               : p >= DuvadodEdovavu::POINTS_GOAL1 ? 5
                                                                   : 4;
    const std::int64_t last = GLOBAL::StatGet(DuvadodEdovavu::LAST_POPUP_INDEX);
    // A celebration that was already shown gives way to the page after it. With 95,000,000 points
    // the base is 7: a last index of 4 returns 7 and skips 5 and 6, while a last index of 7 or 8
    // returns 8.
    if (static_cast<std::int64_t>(base) <= last && pages()[base]->isOnlySeenOnce()) return base + 1;
    return base;
  }
  const std::vector<std::int64_t> dates = DuvadodEdovavu::EVENT_DATES();
  const std::int64_t now = GLOBAL::Timestamp();
  // Walks back from the active date to the latest one reached, which relies on ascending dates. On
  // 20 March the 22nd and 21st fail and the 19th matches, giving 1. The last date, index 4, is not
  // consulted, and before the first date the result is 0.
  for (std::size_t i = DuvadodEdovavu::kActiveDateIndex + 1; i-- > 0;)
    if (now >= dates[i]) return static_cast<std::uint32_t>(i);
  return 0;
}

int DuvadodEdovavuPopup::getUserState() {
  const bool mr2 = MapRoomManager::instance().isInMapRoom2();
  const bool ashdeep = MAPROOM_DESCENT::DescentPassed();
  // The combined state is tested first, since either single test would also match it. The town
  // hall level matters only to players with neither.
  if (mr2 && ashdeep) return MR2_AND_ASHDEEP;
  if (mr2) return MR2;
  if (ashdeep) return ASHDEEP;
  if (townHallLevel() >= kCloseTownHall) return TOWNHALL_GREATER_THAN_5;
  return TOWNHALL_LESS_THAN_5;
}

std::shared_ptr<DuvadodEdovavuPopup> DuvadodEdovavuPopup::create() {
  auto w = createBoundClip<DuvadodEdovavuPopup>(kArt);
  // build() calls shared_from_this(), so it can run only once a shared pointer owns the window and
  // not from the constructor.
  w->build();
  return w;
}

DuvadodEdovavuPopup::~DuvadodEdovavuPopup() {
  // The page outlives the window, so a listener left behind would pile up with every showing.
  if (page_ && loadingListener_) page_->removeEventListener(loadingListener_);
}

void DuvadodEdovavuPopup::build() {
  const int state = getUserState();
  // Kept because showPopup() stores it as the last page shown; computing it again after that could
  // give the next page.
  infoIndex_ = getSetIndex();
  page_ = pages()[infoIndex_];
  eventBar::loadInto(page_->getBanner(state), child<DisplayObjectContainer>("mcImage"), {}, kBannerPriority);

  Json names = Json::object();
  // Without a champion, or for a type not in the table, the names stay empty and the text is
  // looked up without them.
  if (const ChampionBase* champion = CREATURES::_guardian().get()) {
    if (const auto* entry = CHAMPIONCAGE::_guardians().find("G" + std::to_string(champion->_type))) {
      names["v1"] = entry->name;
      names["v2"] = entry->name;
    }
  }
  child<TextField>("tCopy")->setHtmlText(KEYS::Get(page_->getCopy(state), names));

  std::weak_ptr<DuvadodEdovavuPopup> weak = std::static_pointer_cast<DuvadodEdovavuPopup>(shared_from_this());
  // Registered before getMedia() below, so that media which is ready at once is still noticed. The
  // page holds this callback, so it refers to the window weakly.
  loadingListener_ = page_->addEventListener(DuvadodEdovavuPopupInfo::REMOVE_LOADING_CIRCLE, [weak](Event&) {
    auto self = weak.lock();
    if (!self) return;
    // The event can come more than once, and the sign may already have been taken off.
    if (auto loading = self->findChild<DisplayObject>("mcLoading"); loading && loading->parent() == self.get())
      self->removeChild(loading);
  });
  const Close close = [weak] {
    // The lock keeps the window alive through close(), which still reads page_ after
    // POPUPS::Next() may have let go of it.
    if (auto self = weak.lock()) self->close();
  };
  child<DisplayObject>("bClose")->addEventListener(events::kClick, [close](Event&) { close(); });
  page_->setupButton(child<Button>("bAction"), state, close);
  page_->setupButton2(child<Button>("bAction2"), state, close);
  auto holder = child<DisplayObjectContainer>("mcVideo");
  // Whatever the artwork holds in the media frame is cleared before the page's own video or
  // picture goes in.
  holder->removeChildren();
  if (DisplayObjectPtr media = page_->getMedia(state)) holder->addChild(media);
  UI2::DebugWarningEdit("MM Userstate: " + std::to_string(state));
}

void DuvadodEdovavuPopup::close() {
  POPUPS::Next();
  // The page stays in the list after the window is gone, so its video would play on if the stream
  // were not closed here.
  if (page_) page_->closeStream();
}

}  // namespace qf
