/*
 * Builds the board's markers and carries them through their off, over and down states. A served
 * marker is given its record by Setup, which prepares it, starts its listeners and leave poll, and
 * has its handler set the buttons. Its display tree may come later: ensureArt builds it and then
 * applies the name, pin and picture that had to wait. The options panel is made on the first press
 * and reused. Markers have to be owned by a shared_ptr before Setup or start, since both hand out
 * weak references to themselves.
 */
#include "maproom/views/BaseMarkers.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "mailbox/SIGNS.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/PushPin.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "maproom/views/MapView.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::maproom {

namespace {

// Falls back to the shell's logger when there is no bridge or the bridge has no Log set.
void log(const std::string& message) {
  if (auto bridge = MapRoom::BRIDGE(); bridge && bridge->Log)
    bridge->Log("err", message);
  else
    LOGGER::Log("err", message);
}

}  // namespace

// --- the look ---

void MarkerLook::build(clips::LibraryClip& art) {
  auto backing = art.child<DisplayObject>("photoFrame_mc");
  placeholder = art.child<DisplayObject>("placeholder");
  frame = art.child<DisplayObject>("frame_mc");
  nameBox = art.child<clips::LibraryClip>("box_mc");
  nameText = art.child<TextField>("name_txt");
  image = std::make_shared<Sprite>();
  image->setName("image");
  // The order added is the drawing order: backing, placeholder, then the frame over both.
  // showPicture relies on it.
  image->addChild(backing);
  image->addChild(placeholder);
  image->addChild(frame);
  offState = std::make_shared<Sprite>();
  offState->setName("offState");
  offState->addChild(image);
  offState->addChild(nameBox);
  offState->addChild(nameText);
  offState->setMouseChildren(false);
  // Index 0 puts the portrait and name beneath the art's other parts and the pin added later.
  art.addChildAt(offState, 0);
}

void MarkerLook::setName(const std::string& name) {
  nameText->setText(name);
  // The field never gets narrower. Text 60 wide needs a field of at least 64 and a box of 74; text
  // 30 wide asks for 44 and so gets the minimum of 51.
  const double text = nameText->textWidth();
  // The field keeps its gutters; the box gives the text room on both sides.
  const double field = std::max(nameText->boxWidth(), text + 4);
  if (field != nameText->boxWidth()) nameText->setWidth(field);
  nameText->setX(-field / 2);
  // A box already that wide keeps its drawing: most names fit the narrowest box.
  const double box = std::max(text + kBoxPadding, kBoxMinWidth);
  if (box != nameBox->artWidth()) nameBox->resizeArt(box, nameBox->artHeight());
}

void MarkerLook::showLevel(TextField& text, clips::LibraryClip* badge, std::int64_t level) {
  // The field's gutters, and a pixel of the badge each side of the figures.
  constexpr double kGutters = 4, kBadgeMargin = 4;
  text.setText(std::to_string(level));
  const double figures = text.textWidth();
  if (figures + kGutters > text.boxWidth()) {
    // The middle is taken before the width changes. A field 18 wide at x 10 has its middle at 19;
    // figures 20 wide make it 24 wide, so it moves to x 7.
    const double middle = text.x() + text.boxWidth() / 2;
    text.setWidth(figures + kGutters);
    text.setX(middle - text.boxWidth() / 2);
  }
  if (badge && figures + kBadgeMargin > badge->artWidth()) badge->resizeArt(figures + kBadgeMargin, badge->artHeight());
}

void MarkerLook::showPicture(const std::shared_ptr<const BitmapData>& loaded) {
  // No picture, or a look that is not built yet, changes nothing. ServedMarker holds back an early
  // picture for this reason.
  if (!loaded || !image) return;
  if (picture) picture->removeFromParent();
  auto shown = std::make_shared<Bitmap>(loaded, true);
  shown->setWidth(kPortraitSize);
  shown->setHeight(kPortraitSize);
  shown->setPosition(placeholder->x(), placeholder->y());
  picture = shown;
  // Inserting at the frame's own index pushes the frame up one, so the picture lies over the
  // placeholder and under the frame.
  image->addChildAt(shown, image->getChildIndex(frame.get()));
}

// --- every marker ---

void BoardMarker::setState(const std::string& state) {
  // Stored before the event goes out, so a listener that asks state() gets the new one.
  state_ = state;
  Event e(state);
  dispatchEvent(e);
}

// Friendship wins over any battle count. Otherwise 0 and 0 is yellow, 3 to and 1 from is orange, 1
// to and 3 from is red, and an equal count above zero is green.
int pinColour(const model::BaseObject& r) {
  const std::int64_t to = r.attacksto.Get(), from = r.attacksfrom.Get();
  if (r.friend_.Get() == 1) return PushPin::GREEN;
  if (to == 0 && from == 0) return PushPin::YELLOW;
  if (to > from) return PushPin::ORANGE;
  if (to < from) return PushPin::RED;
  return PushPin::GREEN;
}

// --- the player's own yard ---

std::shared_ptr<PlayerBase> PlayerBase::create(std::int64_t id, std::int64_t seed, const std::string& picture) {
  auto marker = markerFromArt<PlayerBase>(kArt);
  marker->start(id, seed, picture);
  return marker;
}

void PlayerBase::start(std::int64_t id, std::int64_t seed, const std::string& picture) {
  baseid = id;
  baseseed = seed;
  pic = picture;
  if (!MarkerLook::worthLoading(picture)) return;
  // The loader is a member of the marker, so its callback holds the marker weakly; a strong
  // reference would make a cycle.
  std::weak_ptr<PlayerBase> weak = std::static_pointer_cast<PlayerBase>(shared_from_this());
  // A failure leaves the placeholder.
  portrait_.load(picture, [weak](const BitmapDataPtr& loaded) {
    if (auto self = weak.lock()) self->look.showPicture(loaded);
  });
}

void PlayerBase::setup() {
  // The look comes first: setName writes to a field that build finds, and the pin then lands above
  // the portrait.
  look.build(*this);
  look.setName(KEYS::Get("map_mybase"));
  fasten();
  setMouseChildren(false);
}

void PlayerBase::fasten() { addChild(PushPin::getRandomPinWithColor(PushPin::GREEN)); }

// --- a neighbour's and a tribe's yard ---

ServedMarker::ServedMarker() = default;
ServedMarker::~ServedMarker() = default;

void ServedMarker::setup() {
  look.build(*this);
  // The hit areas serve the leave test and never show; the middle one bounds the art.
  small_ = partBox("smallhit");
  medium_ = partBox("mediumhit");
  large_ = partBox("largehit");
  optionsAt_ = partPosition("popUp");
}

// Reads from measurements the same boxes that setup reads from a built tree, so a marker can be
// hit and placed before it has one. A missing part throws with the art's name.
void ServedMarker::takeBoxes(const std::vector<clips::LibraryClip::MeasuredPart>& parts) {
  const auto find = [&](std::string_view name) -> const clips::LibraryClip::MeasuredPart& {
    for (const auto& p : parts)
      if (p.name == name) return p;
    throw clips::ClipLookupError(deferredArt_ ? deferredArt_ : "", std::string(name), "no measured part");
  };
  small_ = find("smallhit").box;
  medium_ = find("mediumhit").box;
  large_ = find("largehit").box;
  optionsAt_ = find("popUp").at;
}

void ServedMarker::deferArt(const char* art) {
  // The pointer is kept, not copied, so the name must stay alive until ensureArt; the kArt
  // constants do.
  deferredArt_ = art;
  setName(art);
  takeBoxes(*uiLibrary().measuredParts(art));
}

void ServedMarker::ensureArt() {
  if (!deferredArt_) return;
  // Cleared before the tree is filled, so hasArt() is already true for whatever runs during the
  // build and a second call returns at once.
  const char* art = std::exchange(deferredArt_, nullptr);
  uiLibrary().fill(*this, art);
  // Without a record there is nothing to dress yet; Setup does it later because hasArt() now
  // holds.
  if (data) dressUp();
  if (pendingPicture_) look.showPicture(std::exchange(pendingPicture_, nullptr));
}

Rect ServedMarker::reach() const {
  // The panel, which the large area covers, shows only once the marker is pressed and built.
  Rect r = small_.united(medium_);
  // The name's box is centred on the marker; a pixel more for smoothing.
  const double half = (static_cast<double>(nameLength_) * MarkerLook::kWidestGlyph + MarkerLook::kBoxPadding) / 2;
  r = r.united({-half, r.y, 2 * half, r.height});
  return {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
}

void ServedMarker::dressUp() {
  dress();
  look.setName(shownName());
}

// Call it once per marker, as each call adds listeners. The record is stored first because prepare
// and shownName read it, and prepare runs before dressUp because a neighbour's pin needs the
// colour chosen there.
void ServedMarker::Setup(const model::BaseObjectPtr& record) {
  data = record;
  prepare();
  if (hasArt())
    dressUp();
  else
    nameLength_ = text::decodeUtf8(shownName()).size();
  setState(kOff);
  std::weak_ptr<ServedMarker> weak = std::static_pointer_cast<ServedMarker>(shared_from_this());
  // Only an "off" marker reacts, so moving the mouse over an open one does not take it out of
  // "down".
  addEventListener(events::kMouseOver, [weak](Event&) {
    auto self = weak.lock();
    if (self && self->state() == kOff) self->setState(kOver);
  });
  addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock()) self->pressed();
  });
  poll_.startFor(std::static_pointer_cast<ServedMarker>(shared_from_this()), kOff);
  // configure calls through handler_, so the handler has to exist first.
  handler_ = makeHandler();
  configure();
}

std::shared_ptr<MapBasePopup> ServedMarker::makeOptions() { return MapBasePopup::create(); }

std::shared_ptr<MarkerHandler> ServedMarker::makeHandler() { return PlayerHandler::create(); }

std::string ServedMarker::shownName() const { return data ? text::upperCase(data->ownerName) : ""; }

// A press on a marker that is already down, such as one coming up from its own panel, changes
// nothing.
void ServedMarker::pressed() {
  if (state_ == kOff || state_ == kOver) setState(kDown);
}

// Going off starts the portrait if needed and takes the panel away; going down builds what is
// needed and shows it. "over" changes nothing here. The event is sent last, when the hit area and
// panel already match the state.
void ServedMarker::setState(const std::string& state) {
  if (state == kOff) {
    if (look.offState) setChildIndex(look.offState.get(), 0);
    hit_ = &small_;
    if (portrait_ == Portrait::NotStarted && data && MarkerLook::worthLoading(data->pic)) {
      // Set before the call, so a picture that arrives during loadPortrait can move it on to
      // Loaded without being overwritten.
      portrait_ = Portrait::Loading;
      // One that could not start is tried again at the next "off".
      if (!loadPortrait()) portrait_ = Portrait::NotStarted;
    }
    // The panel exists only after a first press. It is taken off the display but kept in options_
    // for the next one.
    if (options_) {
      if (MapView* view = MapView::around(*options_)) view->dropPanel(*options_);
      if (options_->parent() == this) removeChild(options_);
    }
  } else if (state == kDown) {
    // A press can come before the board has drawn the marker, so its tree is built here if it is
    // still waiting.
    ensureArt();
    hit_ = &large_;
    const auto& panel = options();
    // On a board the panel goes over the markers and the mini map, whole inside the view.
    if (MapView* view = MapView::around(*this)) {
      view->showPanel(std::static_pointer_cast<BoardMarker>(shared_from_this()), panel, optionsAt_);
    } else {
      panel->setPosition(optionsAt_.x, optionsAt_.y);
      addChild(panel);
    }
    panel->Show();
  }
  BoardMarker::setState(state);
}

const std::shared_ptr<MapBasePopup>& ServedMarker::options() {
  if (options_) return options_;
  options_ = makeOptions();
  options_->title->setText(KEYS::Get("map_options"));
  // The buttons are copied out before trimOptions, which for a tribe resets two of them again.
  attackBtn = options_->attackBtn;
  helpBtn = options_->helpBtn;
  truceBtn = options_->truceBtn;
  msgBtn = options_->msgBtn;
  trimOptions();
  labelOptions();
  // Before Setup has made the handler this is skipped, and Setup's own configure follows.
  if (handler_) configure();
  return options_;
}

bool ServedMarker::pointerOnPanel() const {
  // A panel inside the marker is covered by the large hit area, so only one the board drew
  // elsewhere is tested, in its own coordinates.
  if (!options_ || !options_->onStage() || options_->parent() == this) return false;
  const Rect own = options_->getBounds(options_.get());
  return !LeavePoll::outside(own, {options_->mouseX(), options_->mouseY()});
}

void ServedMarker::configure() {
  status_ = handler_->configure(std::static_pointer_cast<ServedMarker>(shared_from_this()));
}

void ServedMarker::portraitArrived(const std::shared_ptr<const BitmapData>& picture) {
  // Counts as loaded even while the tree is missing, so a later "off" does not load again;
  // ensureArt shows the kept picture.
  portrait_ = Portrait::Loaded;
  if (hasArt())
    look.showPicture(picture);
  else
    pendingPicture_ = picture;
}

// --- a neighbour's yard ---

std::shared_ptr<ForeignBase> ForeignBase::create() { return markerFromArt<ForeignBase>(kArt); }

ForeignBase::~ForeignBase() { Clear(); }

// The record is shared and can outlive the marker, so the listener is taken off it. Emptying the
// id makes a second call harmless.
void ForeignBase::Clear() {
  if (data && change_) data->removeEventListener(change_);
  change_ = {};
}

// Needs colorCode from prepare, since fasten picks the pin by it.
void ForeignBase::dress() {
  fasten();
  levelBadge = child<clips::LibraryClip>("level");
  MarkerLook::showLevel(*levelBadge->child<TextField>("lv_txt"), levelBadge.get(), data->level.Get());
}

void ForeignBase::prepare() {
  colorCode = pinColour(*data);
  std::weak_ptr<ForeignBase> weak = std::static_pointer_cast<ForeignBase>(shared_from_this());
  // A change only runs configure again; the pin, name and level stay as first set.
  change_ = data->addEventListener(model::BaseObject::kChange, [weak](Event&) {
    if (auto self = weak.lock()) self->Update();
  });
}

void ForeignBase::fasten() { addChild(PushPin::getRandomPinWithColor(colorCode)); }

void ForeignBase::labelOptions() {
  attackBtn->SetupKey("map_attack_btn");
  helpBtn->SetupKey("map_help_btn");
  truceBtn->SetupKey("map_truce_btn");
  msgBtn->SetupKey("map_message_btn");
}

// False puts the portrait back to NotStarted, so the next "off" comes through here again.
bool ForeignBase::loadPortrait() {
  // The address comes from another player's record: only pictures of the image root are fetched.
  if (!SIGNS::contentPictureKey(data->pic)) return false;
  std::weak_ptr<ForeignBase> weak = std::static_pointer_cast<ForeignBase>(shared_from_this());
  const bool started = loader_.load(
      data->pic,
      [weak](const BitmapDataPtr& picture) {
        if (auto self = weak.lock()) self->portraitArrived(picture);
      },
      [](const std::string&) {});  // a failed load leaves the placeholder
  if (!started) log("ForeignBase state set: refused - " + data->pic);
  return started;
}

// --- a tribe's yard ---

std::shared_ptr<WildMonsterBase> WildMonsterBase::create() { return markerFromArt<WildMonsterBase>(kArt); }

// No change listener is needed: a tribe's record ignores Update and so sends no change.
void WildMonsterBase::prepare() {}

void WildMonsterBase::trimOptions() {
  // Tribes offer only attack and view. After this the truce and message pointers are null for a
  // tribe, and the panel is sized for two buttons.
  options_->truceBtn->removeFromParent();
  options_->msgBtn->removeFromParent();
  truceBtn.reset();
  msgBtn.reset();
  options_->setHeightForButtons(2);
}

void WildMonsterBase::labelOptions() {
  attackBtn->SetupKey("map_attack_btn");
  helpBtn->SetupKey("map_view_btn");
}

bool WildMonsterBase::loadPortrait() {
  std::weak_ptr<WildMonsterBase> weak = std::static_pointer_cast<WildMonsterBase>(shared_from_this());
  ImageCache::GetImageWithCallBack(data->pic, ImageCache::Plain([weak](const std::string&, const Picture& picture) {
                                     auto self = weak.lock();
                                     if (self && picture) self->portraitArrived(picture);
                                   }));
  // Reports a start in every case, so a picture that does not arrive leaves the state at Loading
  // and is not asked for again.
  return true;
}

}  // namespace qf::maproom
