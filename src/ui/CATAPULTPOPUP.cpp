/*
 * Runs the bomb picker of the attack screen: a button that opens a menu, and the bombs in that
 * menu with their tooltips. A press on the button goes to Show, which disarms an armed bomb or
 * opens the menu; a press on an enabled item goes to choose, which stores its id in ResourceBombs
 * and lets Fire arm it. The armed state and the chosen id live in ResourceBombs, and Update
 * redraws the label, picture and items from them. Setup must follow create, because it hooks the
 * pointer and builds the items and the timer. Callbacks hold weak pointers, so a late event or
 * picture finds nothing once the window is gone.
 */
#include "ui/CATAPULTPOPUP.hpp"

#include <cmath>

#include "ai/ATTACK.hpp"
#include "ai/ResourceBombs.hpp"
#include "platform/display/stage.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/UI2.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr double kMillion = 1000000;

// The result points into the ResourceBombs table itself and is null for an unknown id, so callers
// test it and look it up afresh rather than trust an old one.
const CatapultBomb* catapultRecord(const std::string& id) {
  auto& bombs = ResourceBombs::_bombs();
  auto it = bombs.find(id);
  return it == bombs.end() ? nullptr : &it->second;
}

// Stock is keyed by text: resource 2 reads "r2". With no attacker's stock the answer is 0, which
// makes a bomb with a cost unaffordable.
std::int64_t catapultStock(int resource) {
  const auto& stock = GLOBAL::_attackersResources();
  return stock ? stock->get("r" + std::to_string(resource)) : 0;
}

// Resources count from 1 while the name list counts from 0, so resource 1 reads names[0]. Zero,
// negative and too large numbers give an empty name; the test for below 1 comes before the
// unsigned cast, which would turn a negative into a huge number.
std::string catapultResourceName(int resource) {
  const auto& names = GLOBAL::_resourceNames();
  if (resource < 1 || static_cast<std::size_t>(resource) > names.size()) return "";
  return KEYS::Get(names[static_cast<std::size_t>(resource - 1)]);
}

// Does nothing without a top bar, or when the bar's siege slot holds no SIEGEWEAPONPOPUP.
void cancelSiegeWeapon() {
  const UI_TOP_Ptr& top = UI2::_top();
  if (auto* window = top ? dynamic_cast<SIEGEWEAPONPOPUP*>(top->_siegeweapon.get()) : nullptr) window->Cancel();
}

// Loads a bomb picture for a slot of a window still on the same yard.
template <class Owner, class Arrived>
void loadBombPicture(const std::shared_ptr<Owner>& owner, const std::string& key, std::uint64_t epoch,
                     Arrived arrived) {
  // A strong pointer in the callback would keep a closed window alive until its picture came.
  std::weak_ptr<Owner> weak = owner;
  ImageCache::GetImageWithCallBack(
      key, ImageCache::Plain([weak, epoch, arrived](const std::string& k, const std::shared_ptr<const BitmapData>& picture) {
        auto self = weak.lock();
        // The picture is dropped when the owner has gone, when none was delivered, or when the
        // yard has changed since the epoch was noted.
        if (!self || !picture || BASE::state().yardEpoch != epoch) return;
        arrived(*self, k, picture);
      }));
}

}  // namespace

// --- one bomb of the menu ---

std::shared_ptr<CATAPULTITEM> CATAPULTITEM::create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The class is bound to its art once, before the first create, so that the library builds a
  // CATAPULTITEM for it.
  if (!lib.bound(kArt)) lib.bind<CATAPULTITEM>(kArt);
  return lib.create<CATAPULTITEM>(kArt);
}

CATAPULTITEM::~CATAPULTITEM() = default;

void CATAPULTITEM::Setup(const std::string& bombid, bool constant, bool enabled) {
  _bombid = bombid;
  _props = catapultRecord(bombid);
  _tA()->setHtmlText("<b>" + (_props ? _props->name : bombid) + "</b>");
  _popup = bubblepopup3::create();
  _popup->setPosition(_popX, _popY);
  _popup->setVisible(false);
  addChild(_popup);  // over the name, which is over the picture
  // In constant mode the caller fixes the enabled state. The flag has to be set before the Update
  // at the end, which would otherwise work the state out from the stock.
  if (constant) {
    _constant = true;
    Enabled(enabled);
  }
  yardEpoch_ = BASE::state().yardEpoch;
  if (_props)
    loadBombPicture(std::static_pointer_cast<CATAPULTITEM>(shared_from_this()), _props->image, yardEpoch_,
                    [](CATAPULTITEM& self, const std::string& key, const std::shared_ptr<const BitmapData>& picture) {
                      self.imageComplete(key, picture);
                    });
  setMouseEnabled(false);
  Update();
}

void CATAPULTITEM::imageComplete(const std::string&, const std::shared_ptr<const BitmapData>& picture) {
  imageSlot()->setPicture(picture, true);
}

// The record is read again even in constant mode, since the tooltip uses it. A bomb of level 3 is
// locked for a catapult of level 2. A cost equal to the stock still counts as affordable, while a
// used bomb is disabled whatever the stock.
void CATAPULTITEM::Update() {
  _props = catapultRecord(_bombid);
  if (_constant || !_props) return;
  _locked = _props->catapultLevel > GLOBAL::_attackersCatapult();
  Enabled(!_props->used && !_locked && _props->cost <= catapultStock(_props->resource));
}

// Changes the flag and the look but blocks no press: a greyed item can still receive one, and
// choose turns it away by testing Enabled().
void CATAPULTITEM::Enabled(bool on) {
  _enabled = on;
  const double alpha = on ? 1 : 0.5;
  _tA()->setAlpha(alpha);
  imageSlot()->setAlpha(alpha);
  setButtonMode(on);
  setUseHandCursor(on);
}

namespace {
// 0.3 * 100 is 30.000000000000004 in binary; a share shows to a millionth of a percent at most.
std::string catapultPercentText(double share) { return value::numberToText(std::round(share * 1e8) / 1e6) + "%"; }
}  // namespace

std::string CATAPULTITEM::tooltipText() const {
  if (!_props) return "";
  const CatapultBomb& b = *_props;
  const std::string resource = catapultResourceName(b.resource);
  std::string html = "<b>" + b.name + "</b>";
  if (!b.description.empty())
    html += "<br>" + KEYS::Get(b.description, value::Json{{"v1", catapultPercentText(b.speed)},
                                                          {"v2", catapultPercentText(b.damageMult)},
                                                          {"v3", b.speedlength}});
  html += "<br>" +
          KEYS::Get("bomb_cost_resources",
                    value::Json{{"v1", CATAPULTPOPUP::Format(static_cast<double>(b.cost))}, {"v2", resource}}) +
          "<br>";
  // One red line at most: a locked bomb names the level it needs and says nothing of the cost. In
  // constant mode _locked stays false, so there the stock alone decides.
  if (_locked) {
    html += "<br><b><font color = \"#FF0000\">" + KEYS::Get("bomb_catapult_level", value::Json{{"v1", b.catapultLevel}}) +
            "</font></b>";
  } else if (b.cost > catapultStock(b.resource) && !b.used) {
    html += "<br><b><font color = \"#FF0000\">" + KEYS::Get("bomb_need_resources", value::Json{{"v1", resource}}) +
            "</font></b>";
  }
  return html;
}

// The text is built anew on each showing, so the cost check follows the stock of that moment,
// while the lock is the one found by the last Update.
void CATAPULTITEM::ShowOver() {
  _popup->Setup(_popX, _popY, tooltipText());
  _popup->setVisible(true);
  _popup->setMouseEnabled(false);
}

void CATAPULTITEM::Hide() { _popup->setVisible(false); }

// --- the window ---

CATAPULTPOPUP::CATAPULTPOPUP() : timers_(GLOBAL::timers()) {}

// Targets are held weakly, so one that was destroyed earlier is skipped.
CATAPULTPOPUP::~CATAPULTPOPUP() {
  for (const Hook& h : hooks_)
    if (auto target = h.target.lock()) target->removeEventListener(h.id);
}

std::shared_ptr<CATAPULTPOPUP> CATAPULTPOPUP::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<CATAPULTPOPUP>(kArt);
  return lib.create<CATAPULTPOPUP>(kArt);
}

// Hooks made here are remembered with their target for the destructor to undo. A null target is
// ignored, so art without that part does no harm here.
void CATAPULTPOPUP::listen(const DisplayObjectPtr& target, const char* type, std::function<void(Event&)> fn) {
  if (!target) return;
  hooks_.push_back({target, target->addEventListener(type, std::move(fn))});
}

void CATAPULTPOPUP::Setup(bool viewOnly) {
  viewOnly_ = viewOnly;
  yardEpoch_ = BASE::state().yardEpoch;
  txtName()->setSelectable(false);
  std::weak_ptr<CATAPULTPOPUP> weak = std::static_pointer_cast<CATAPULTPOPUP>(shared_from_this());
  // A view-only window stops here: it gets no listeners, items or timer, and does not register
  // itself with ResourceBombs.
  if (viewOnly) {
    menu()->setVisible(false);
    Update();
    return;
  }
  listen(imageContainer(), events::kMouseDown, [weak](Event& e) {
    if (auto self = weak.lock()) self->Show(&e);
  });
  buttonImage()->setButtonMode(true);
  buttonImage()->setUseHandCursor(true);
  for (const auto& [id, bomb] : ResourceBombs::_bombs()) addItem(id);
  // Show starts this timer and Hide stops it. The Hide that ends Setup leaves the menu shut and
  // the timer at rest.
  _t = timers_.create(kMouseOffMs, 0, [weak] {
    if (auto self = weak.lock()) self->mouseOffTest();
  });
  ResourceBombs::_mc() = weak;
  Update();
  Hide();
}

void CATAPULTPOPUP::addItem(const std::string& bombid) {
  const clips::LibraryClipPtr panel = menu();
  auto item = CATAPULTITEM::create();
  // A child of the menu named after the bomb marks its place: the item takes over the position and
  // the marker is removed. Without one the item keeps its own position.
  if (DisplayObjectPtr spot = panel->findChild<DisplayObject>(bombid)) {
    item->setPosition(spot->x(), spot->y());
    panel->removeChild(spot);
  }
  panel->addChild(item);
  item->Setup(bombid);
  _items.push_back(item);
  std::weak_ptr<CATAPULTITEM> weakItem = item;
  std::weak_ptr<CATAPULTPOPUP> weak = std::static_pointer_cast<CATAPULTPOPUP>(shared_from_this());
  listen(item, events::kMouseOver, [weakItem, weak](Event&) {
    auto it = weakItem.lock();
    auto self = weak.lock();
    if (!it || !self) return;
    it->ShowOver();
    // Moved to the front of the menu, as the tooltip is a child of the item and would otherwise
    // lie under later items.
    self->menu()->setChildIndex(it.get(), self->menu()->numChildren() - 1);
  });
  listen(item, events::kMouseOut, [weakItem](Event&) {
    if (auto it = weakItem.lock()) it->Hide();
  });
  listen(item, events::kMouseDown, [weakItem, weak](Event& e) {
    // Stopped before any test, so a press on a disabled bomb goes no further up either.
    e.stopPropagation();
    auto it = weakItem.lock();
    auto self = weak.lock();
    if (it && self) self->choose(it);
  });
}

// The order matters: the id is stored before Update, which loads the picture for it, and before
// Fire, which arms whatever bomb the id names.
void CATAPULTPOPUP::choose(const std::shared_ptr<CATAPULTITEM>& item) {
  if (!item->Enabled()) return;
  Hide();
  ResourceBombs::_bombid() = item->_bombid;
  Update();
  Fire();
}

// State 0 means no bomb is armed; in other states the call disarms. At game time 500 the wait time
// becomes 501.
void CATAPULTPOPUP::Fire() {
  m_waitTime = GLOBAL::Timestamp() + 1;
  cancelSiegeWeapon();
  if (ResourceBombs::_state() == 0) {
    const CatapultBomb* bomb = catapultRecord(ResourceBombs::_bombid());
    // Use and stock are tested again here, because the item's enabled flag dates from its last
    // Update.
    if (bomb && !bomb->used && catapultStock(bomb->resource) >= bomb->cost) ResourceBombs::BombAdd(*bomb);
  } else {
    ResourceBombs::BombRemove();
  }
}

// Champion rows keep their own _sent flag, so emptying the bucket is not enough: a sent one is
// also deselected. The rows then redraw from the emptied bucket.
void CATAPULTPOPUP::takeCreaturesBack() {
  ATTACK::BucketEmptyCreatures();
  if (const auto& bar = UI2::_top()) {
    // A copy: taking a champion back refreshes the bar, which may rebuild its list.
    const auto buttons = bar->_creatureButtons;
    for (const auto& button : buttons) {
      if (auto* champion = dynamic_cast<CHAMPIONBUTTON*>(button.get()); champion && champion->_sent)
        champion->deSelectSend();
      button->Update();
    }
  }
}

void CATAPULTPOPUP::Show(Event* event) {
  // Read first: emptying the bucket disarms the bombs as well.
  const bool armed = ResourceBombs::_state() == 1;
  takeCreaturesBack();
  ATTACK::RemoveDropZone();
  cancelSiegeWeapon();
  // Uses the value saved at the top. This path returns without opening the menu, so a press while
  // armed is purely a cancel.
  if (armed) {
    ResourceBombs::BombRemove();
    txtName()->setHtmlText(kCatapultLabel);
    return;
  }
  const clips::LibraryClipPtr panel = menu();
  panel->setVisible(true);
  setChildIndex(panel.get(), numChildren() - 1);
  _t.start();
  _open = true;
  // The pointer is still on the button when the menu opens, so leaving must not close it until the
  // pointer has been inside once.
  _canClose = false;
  if (event) event->stopPropagation();
}

void CATAPULTPOPUP::mouseOffTest() {
  const StagePtr& stage = GLOBAL::stage();
  if (!_open || !stage) return;
  const clips::LibraryClipPtr bg = menuBackground();
  // Bounds are taken in stage coordinates to match the stage's pointer position. With x 100 and
  // width 200, a pointer at 301 is outside and one at 299 can be inside; exactly 300 is neither,
  // so the edge changes nothing.
  const Rect r = bg->getBounds(stage.get());
  const double x = stage->stageMouseX(), y = stage->stageMouseY();
  const bool outside = x < r.x || x > r.x + r.width || y < r.y || y > r.y + r.height;
  if (_canClose && outside) {
    Hide();
  } else if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) {
    _canClose = true;
  }
}

void CATAPULTPOPUP::Hide() {
  menu()->setVisible(false);
  _t.stop();
  _open = false;
  Update();
}

void CATAPULTPOPUP::Update() {
  if (!viewOnly_) {
    const clips::LibraryClipPtr panel = menu();
    panel->child<TextField>("tTitleTwig")->setHtmlText(KEYS::Get("bomb_tw_name_pl"));
    panel->child<TextField>("tTitlePebble")->setHtmlText(KEYS::Get("bomb_pb_name_pl"));
    panel->child<TextField>("tTitlePutty")->setHtmlText(KEYS::Get("bomb_pu_name"));
  }
  const CatapultBomb* chosen = catapultRecord(ResourceBombs::_bombid());
  // Update runs often, so a picture is requested only when it is neither shown nor already on its
  // way.
  if (chosen && chosen->image != _currentImage && chosen->image != loadingImage_) {
    loadingImage_ = chosen->image;
    loadBombPicture(std::static_pointer_cast<CATAPULTPOPUP>(shared_from_this()), chosen->image, yardEpoch_,
                    [](CATAPULTPOPUP& self, const std::string& key, const std::shared_ptr<const BitmapData>& picture) {
                      // A later choice may have asked for another picture meanwhile.
                      if (key != self.loadingImage_) return;
                      self.buttonImage()->setPicture(picture, true);
                      self._currentPicture = picture;
                      self._currentImage = key;
                      self.loadingImage_.clear();
                    });
  }
  for (const auto& item : _items) item->Update();
  // Only state 1 shows the cancel label.
  txtName()->setHtmlText(ResourceBombs::_state() == 1 ? kCancelLabel : kCatapultLabel);
}

void CATAPULTPOPUP::fired() { txtName()->setHtmlText(kCatapultLabel); }

std::string CATAPULTPOPUP::Format(double value, bool longForm) {
  // Exactly 1000000 still goes through FormatNumber. 2500000 becomes 2.5 followed by the short
  // suffix, or by a space and the long word.
  if (value <= kMillion) return GLOBAL::FormatNumber(value);
  const std::string millions = value::numberToText(value / kMillion);
  return longForm ? millions + " " + KEYS::Get("bomb_million_long") : millions + KEYS::Get("bomb_million_short");
}

void CATAPULTPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void CATAPULTPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
