/*
 * Drives the siege weapon panel as a small state machine over a fixed tree of sprites. The parts
 * come from create and must exist before Setup, which picks the weapon and, unless the yard is
 * only viewed, starts the beat that calls Update. Target moves READY to ARMED or straight to
 * FIRED, Fire completes an armed drop, and Cancel goes back to READY. Update polls the weapon and
 * redraws for the current state. Fades of the hint and picture share the scope tweens_, which is
 * cleared often, while the timed drain has its own scope, drain_, so that it keeps running.
 */
#include "ui/SIEGEWEAPONPOPUP.hpp"

#include <algorithm>
#include <cmath>

#include "ai/ATTACK.hpp"
#include "ai/ResourceBombs.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/fx/ease.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/filters.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/IDurable.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeaponProperty.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The hint time drives a fade of the bar's alpha; its position does not move.
constexpr double kHintSlideSeconds = 0.3, kGreyFadeSeconds = 0.6;
constexpr std::uint32_t kGlowRed = 0xFF0000, kGlowBlue = 0x0000FF;

// Each colour becomes a third of the sum of all four channels; alpha gains a third of the colours.
const fx::ColorMatrixFilter kGreyed{{0.33, 0.33, 0.33, 0.33, 0, 0.33, 0.33, 0.33, 0.33, 0, 0.33, 0.33, 0.33, 0.33, 0,
                                     0.33, 0.33, 0.33, 1, 0}};

// Mouse input is off so that a label lying over the icon does not take the press meant for it.
std::shared_ptr<TextField> siegePanelText(const char* name, double x, double y, double w, double h) {
  auto t = std::make_shared<TextField>();
  t->setName(name);
  t->setPosition(x, y);
  t->setWidth(w);
  t->setHeight(h);
  t->setMouseEnabled(false);
  return t;
}

std::shared_ptr<Sprite> siegePart(const char* name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  return s;
}

// The health source: 21 strips of 50 x 6, full at the top, empty at the bottom.
std::shared_ptr<BitmapData> healthSource() {
  constexpr int w = SIEGEWEAPONPOPUP::kStripWidth, h = SIEGEWEAPONPOPUP::kStripHeight;
  // The last strip starts at row 120, so the bitmap is 126 pixels high.
  auto source = std::make_shared<BitmapData>(w, SIEGEWEAPONPOPUP::kEmptyRow + h, true, 0);
  for (int strip = 0; strip <= SIEGEWEAPONPOPUP::kEmptyRow / h; ++strip) {
    const int y = strip * h;
    // The inner width is 48 pixels: strip 0 fills all 48, strip 5 fills 36, strip 10 fills 24 and
    // strip 20 fills none.
    const int filled = static_cast<int>(std::lround((w - 2) * (1 - strip / 20.0)));
    source->fillRect({0, y, w, h}, 0xFF1A1A1A);
    // Strips 0 to 9 are green, 10 to 14 yellow and 15 to 19 red; strip 20 has no fill and shows
    // only the dark ground.
    const std::uint32_t fill = strip < 10 ? 0xFF3FCF3F : strip < 15 ? 0xFFE8C13A : 0xFFD83A2A;
    if (filled > 0) source->fillRect({1, y + 1, filled, h - 2}, fill);
  }
  return source;
}

}  // namespace

std::shared_ptr<SIEGEWEAPONPOPUP> SIEGEWEAPONPOPUP::create() {
  auto panel = std::make_shared<SIEGEWEAPONPOPUP>();
  panel->_iconbg = siegePart("_iconbg");
  Graphics& g = panel->_iconbg->graphics();
  g.beginFill(0x3A2A1A, 0.9);
  g.lineStyle(2, 0xE8C15A);
  g.drawRoundRect(0, 0, kPictureSize + 8, kPictureSize + 8, 10);
  g.endFill();
  panel->addChild(panel->_iconbg);
  panel->_image = siegePart("_image");
  panel->_image->setPosition(4, 4);
  // The picture is a child of the frame, so the frame's listeners cover both once Setup turns off
  // mouse input for its children.
  panel->_iconbg->addChild(panel->_image);
  panel->_txtName = siegePanelText("txtName", 0, kPictureSize + 8, kPictureSize + 8, 34);
  panel->addChild(panel->_txtName);
  panel->_bar = siegePart("_bar");
  panel->_bar->setPosition(kPictureSize + 12, 10);
  Graphics& b = panel->_bar->graphics();
  b.beginFill(0x000000, 0.7);
  b.drawRoundRect(0, 0, 150, 44, 8);
  b.endFill();
  panel->_tA = siegePanelText("_tA", 4, 2, 142, 20);
  panel->_tB = siegePanelText("_tB", 4, 22, 142, 20);
  // Light text on the hint bar's dark fill.
  panel->_tA->setTextColor(0xFFFFFF);
  panel->_tB->setTextColor(0xFFFFFF);
  // Setup finds this part by its name and uses the result unchecked, so the name and the parent
  // must stay as they are.
  auto timebar = siegePart("timebar");
  panel->_bar->addChild(panel->_tA);
  panel->_bar->addChild(panel->_tB);
  panel->_bar->addChild(timebar);
  panel->addChild(panel->_bar);
  panel->_timeLeftMC = siegePart("timeLeftMC");
  panel->_timeLeftMC->setPosition(4, 4);
  panel->_timeLeftText = siegePanelText("timeLeftText", 0, kPictureSize / 2 - 12, kPictureSize, 24);
  panel->_timeLeftMC->addChild(panel->_timeLeftText);
  panel->addChild(panel->_timeLeftMC);
  return panel;
}

SIEGEWEAPONPOPUP::SIEGEWEAPONPOPUP() : timers_(GLOBAL::timers()) {}

SIEGEWEAPONPOPUP::~SIEGEWEAPONPOPUP() {
  // The tweens run on the global tweener and write to this panel's parts, so both scopes are
  // cleared before the members are released.
  tweens_.clear();
  drain_.clear();
}

// Resets the parts to their unfired look, then takes one of three ways. With no weapon the top bar
// is told to clear its panel; in view-only mode the picture is requested once, with no listeners
// and no beat; otherwise the icon becomes a button and the beat starts.
void SIEGEWEAPONPOPUP::Setup(bool viewOnly) {
  viewOnly_ = viewOnly;
  _iconbg->setMouseChildren(false);
  _image->setMouseEnabled(false);
  _image->setMouseChildren(false);
  _bar->setAlpha(0);
  _tB->setVisible(false);
  _tB->setText("");
  _bar->getChildByName("timebar")->setVisible(false);
  _timeLeftMC->setAlpha(0);
  _timeLeftMC->setMouseEnabled(false);
  _timeLeftMC->setMouseChildren(false);
  _currentSiegeWeapon = SiegeWeapons::availableWeapon();
  if (!_currentSiegeWeapon) {
    if (const auto& top = UI2::_top()) top->ClearSiegeWeapon();
    return;
  }
  if (viewOnly) {
    // shared_from_this needs a shared_ptr that already owns the panel, so Setup cannot run from
    // the constructor.
    std::weak_ptr<SIEGEWEAPONPOPUP> weak = std::static_pointer_cast<SIEGEWEAPONPOPUP>(shared_from_this());
    _currentImage = _currentSiegeWeapon->image;
    ImageCache::GetImageWithCallBack(_currentImage,
                                     ImageCache::Plain([weak](const std::string&, const Picture& picture) {
                                       if (auto self = weak.lock()) self->pictureArrived(picture);
                                     }));
    return;
  }
  _iconbg->setButtonMode(true);
  _iconbg->setUseHandCursor(true);
  _iconbg->addEventListener(events::kMouseDown, [this](Event&) { Target(); });
  _iconbg->addEventListener(events::kRollOver, [this](Event&) { ToolTipShow(); });
  _iconbg->addEventListener(events::kRollOut, [this](Event&) { ToolTipHide(); });
  _t = timers_.create(kBeatMs, 0, [this] { Update(); });
  _t.start();
  // Draws the first state without waiting 100 ms for a beat, and also requests the picture, since
  // this path has not set _currentImage.
  Update();
}

// Stacks the layers from the bottom up: grey copy, mask, colour copy, then the health strip. As
// the mask shrinks, less of the colour copy is drawn and the grey one shows through. A null
// picture leaves the present layers alone, and a later picture replaces them.
void SIEGEWEAPONPOPUP::pictureArrived(const std::shared_ptr<const BitmapData>& picture) {
  if (!picture) return;
  _image->removeChildren();
  _grey = std::make_shared<Bitmap>(picture, true);
  _grey->setWidth(kPictureSize);
  _grey->setHeight(kPictureSize);
  fx::setFilters(*_grey, {kGreyed});
  _image->addChild(_grey);
  // Anchored at the picture's foot, so shrinking it drains the colour towards the bottom.
  _mask = std::make_shared<Shape>();
  _mask->setName("_mask");
  _mask->graphics().beginFill(0);
  // Drawn from -80 to 0 and moved down by 80, the mask covers rows 0 to 80 at full scale and rows
  // 40 to 80 at scale 0.5.
  _mask->graphics().drawRect(0, -kPictureSize, kPictureSize, kPictureSize);
  _mask->graphics().endFill();
  _mask->setY(kPictureSize);
  _image->addChild(_mask);
  _imageContainer = siegePart("_imageContainer");
  _colour = std::make_shared<Bitmap>(picture, true);
  _colour->setWidth(kPictureSize);
  _colour->setHeight(kPictureSize);
  _imageContainer->addChild(_colour);
  _imageContainer->setMask(_mask);
  _image->addChild(_imageContainer);
  if (dynamic_cast<IDurable*>(_currentSiegeWeapon)) {
    _healthBarSource = healthSource();
    // Starts transparent; showHealth copies the matching strip into it.
    _healthBar = std::make_shared<BitmapData>(kStripWidth, kStripHeight, true, 0);
    _healthBarBitmap = std::make_shared<Bitmap>(_healthBar, true);
    _healthBarBitmap->setName("_healthBarBitmap");
    _healthBarBitmap->setWidth(kPictureSize);
    _healthBarBitmap->setHeight(kStripHeight);
    _healthBarBitmap->setY(kPictureSize - kStripHeight);
    _image->addChild(_healthBarBitmap);
  }
}

void SIEGEWEAPONPOPUP::label(const std::string& html) {
  // Update hides the name once the weapon is fired, so it has to be shown again here.
  _txtName->setVisible(true);
  _txtName->setHtmlText(html);
}

void SIEGEWEAPONPOPUP::showHint(bool in, const std::string& text) {
  // Stops a fade still running the other way. This also stops the fade of the picture started by
  // Update, which uses the same scope.
  tweens_.clear();
  fx::TweenOptions options;
  options.scope = &tweens_;
  options.ease = in ? fx::ease::bounceOut : fx::ease::quadOut;
  // The text is set only on the way in, so the old hint stays readable while it fades out.
  if (in) {
    _tA->setHtmlText(text);
    addChild(_bar);  // to the front
  }
  GLOBAL::tweener().to(_bar, kHintSlideSeconds,
                       {fx::prop(_bar, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, in ? 1.0 : 0.0)},
                       options);
}

// Runs on each beat and after a change of state, so it must bear being repeated in the same state.
void SIEGEWEAPONPOPUP::Update() {
  SiegeWeapon* w = _currentSiegeWeapon;
  if (!w) return;
  // The name is remembered before the request, so later beats do not ask for the same picture
  // again.
  if (w->image != _currentImage) {
    _currentImage = w->image;
    std::weak_ptr<SIEGEWEAPONPOPUP> weak = std::static_pointer_cast<SIEGEWEAPONPOPUP>(shared_from_this());
    ImageCache::GetImageWithCallBack(_currentImage,
                                     ImageCache::Plain([weak](const std::string&, const Picture& picture) {
                                       if (auto self = weak.lock()) self->pictureArrived(picture);
                                     }));
  }
  const bool canFire = w->canFire();
  if (_state == READY) {
    label(boldMarkup(KEYS::Get("siege_firebtn")));
    if (canFire) {
      _image->setAlpha(w->quantity() <= 0 ? 0.5 : 1);
      showHint(false);
    }
  } else if (_state == ARMED) {
    label("<br><font color=\"#FF0000\"><b>" + KEYS::Get("siege_cancelbtn") + "</b></font>");
    const std::string& id = w->weaponID;
    showHint(true, KEYS::Get(id == "decoy"  ? "siege_target_ground"
                             : id == "jars" ? "siege_target_towers"
                                            : "siege_target_targets"));
  } else {
    // While the weapon is active its time and health are refreshed. The first call after it stops
    // being active runs showEnd, and _isWeaponFinished keeps that from happening twice.
    if (SiegeWeapons::activeWeapon()) {
      if (w->duration() > 0) showTime();
      if (dynamic_cast<IDurable*>(w)) showHealth();
    } else if (!_isWeaponFinished) {
      showEnd();
    }
    _txtName->setVisible(false);
    showHint(false);
  }
  if (!canFire) {
    // Has to come before the fade below: showHint clears tweens_ and would cancel a fade of the
    // picture started earlier.
    showHint(false);
    _iconbg->setMouseEnabled(false);
    fx::TweenOptions options;
    options.scope = &tweens_;
    GLOBAL::tweener().to(_image, kGreyFadeSeconds,
                         {fx::prop(_image, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0.5)}, options);
  }
}

void SIEGEWEAPONPOPUP::showTime() {
  const int left = SiegeWeapons::getTimeRemaingOnActiveWeapon();
  _timeLeftMC->setAlpha(1);
  _timeLeftText->setHtmlText("<p align=\"center\"><font size=\"20\" color=\"#FFFFFF\"><b>" + std::to_string(left) +
                             "s</b></font></p>");
  fx::GlowFilter glow;
  // The glow turns red below ten seconds: 10 is still blue, 9 is red.
  glow.color = left < 10 ? kGlowRed : kGlowBlue;
  fx::setFilters(*_timeLeftMC, {glow});
}

// Turns durability into the top row of a strip, snapped to a multiple of 6 so that a copy never
// straddles two strips. For 33 of 100 the lost share 0.67 gives 80.4, cut to 80; 80 / 6 rounds to
// 13, so the row is 78. For 1 of 100 it is 120, the empty strip, although some durability is left.
// A maximum of 0 or less counts as full.
int SIEGEWEAPONPOPUP::healthRow(double d, double m) {
  const double share = m > 0 ? std::clamp(d / m, 0.0, 1.0) : 1.0;
  const double row = std::trunc((1 - share) * kEmptyRow);
  return static_cast<int>(std::round(row / kStripHeight)) * kStripHeight;
}

void SIEGEWEAPONPOPUP::showHealth() {
  // There is no strip until the picture has arrived, nor after showEnd. Past this test the weapon
  // is taken to be an IDurable, as Update checks before calling.
  if (!_healthBarBitmap) return;
  const auto* durable = dynamic_cast<IDurable*>(_currentSiegeWeapon);
  const double d = durable->activeDurability();
  if (d <= 0) {
    _healthBarBitmap->setVisible(false);
    return;
  }
  _healthBarBitmap->setVisible(true);
  const int row = healthRow(d, _currentSiegeWeapon->valueOf(SiegeWeapon::DURABILITY));
  // Skips the rebuild while the strip looks the same. The starting value -1 matches no row, so the
  // first call draws.
  if (row == healthRowShown_) return;
  healthRowShown_ = row;
  _healthBar->fillRect(_healthBar->rect(), 0);
  _healthBar->copyPixels(*_healthBarSource, {0, row, kStripWidth, kStripHeight}, {0, 0});
  // A new bitmap of the same data, so the change is drawn.
  auto shown = std::make_shared<Bitmap>(std::make_shared<BitmapData>(*_healthBar), true);
  shown->setName("_healthBarBitmap");
  shown->setWidth(kPictureSize);
  shown->setHeight(kStripHeight);
  shown->setY(kPictureSize - kStripHeight);
  _image->removeChild(_healthBarBitmap);
  _healthBarBitmap = shown;
  _image->addChild(_healthBarBitmap);
}

void SIEGEWEAPONPOPUP::showEnd() {
  if (_currentSiegeWeapon->duration() > 0) {
    _timeLeftMC->setVisible(false);
    // The drain must stop before the mask is set to zero below, or a running tween would write its
    // scale again.
    drain_.clear();
  }
  if (_healthBarBitmap) {
    _healthBarBitmap->removeFromParent();
    _healthBarBitmap = nullptr;
  }
  // A flat mask hides the colour copy at once, leaving the grey picture even if the drain had not
  // finished.
  if (_mask) _mask->setScaleY(0);
  _isWeaponFinished = true;
}

// A press cancels while armed and does nothing once fired. From READY a weapon with a range waits
// for Fire, and one without is activated here. If that activation is refused the state stays
// READY, but the loaded monsters have already been given back.
void SIEGEWEAPONPOPUP::Target() {
  if (_state == ARMED) return Cancel();
  if (_state != READY || !_currentSiegeWeapon) return;
  // Must precede DropZone, because it removes whatever drop zone is set and would take away the
  // weapon's own.
  ZeroOutAttacks();
  bool armedOrFired = false;
  if (_currentSiegeWeapon->range() > 0) {
    ATTACK::DropZone(_currentSiegeWeapon->range(), _currentSiegeWeapon->dropTarget);
    _state = ARMED;
    armedOrFired = true;
  } else if (SiegeWeapons::activateWeapon(_currentSiegeWeapon->weaponID)) {
    HasFired();
    armedOrFired = true;
  }
  if (armedOrFired) {
    // Cancel stops the beat, so arming again has to restart it.
    _t.start();
    Update();
  }
}

void SIEGEWEAPONPOPUP::Fire(double x, double y) {
  if (_state != ARMED || !_currentSiegeWeapon) return;
  // A refused activation returns before the ring is removed, so the panel stays armed and another
  // drop can be tried.
  if (!SiegeWeapons::activateWeapon(_currentSiegeWeapon->weaponID, x, y)) return;
  ATTACK::RemoveDropZone();
  HasFired();
}

void SIEGEWEAPONPOPUP::Cancel() {
  if (!_currentSiegeWeapon) return;
  if (_currentSiegeWeapon->quantity() > 0 && _state == ARMED) {
    _state = READY;
    // The label and hint are restored by hand because the beat is stopped below and no Update
    // follows.
    label(boldMarkup(KEYS::Get("siege_firebtn")));
    showHint(false);
    ATTACK::RemoveDropZone();
  }
  // A fired weapon keeps its beat, which still has to show the time and health and notice the end.
  if (_state == READY || _state == ARMED) _t.stop();
}

void SIEGEWEAPONPOPUP::HasFired() {
  // Lets the change to FIRED happen only once, so the tint and drain are not built twice.
  if (_state != READY && _state != ARMED) return;
  _state = FIRED;
  _image->setMouseEnabled(false);
  const int duration = _currentSiegeWeapon->duration();
  // If the picture has not arrived there is no mask or colour copy to animate, so the drain is
  // left out.
  if (duration > 0 && _colour) {
    _tintLayer = siegePart("_tint");
    _tintLayer->graphics().beginFill(kTint);
    _tintLayer->graphics().drawRect(0, 0, kPictureSize, kPictureSize);
    _tintLayer->graphics().endFill();
    _tintLayer->setBlendMode(BlendMode::Overlay);
    // Placed inside the masked container, so the tint drains together with the picture beneath it.
    _imageContainer->addChild(_tintLayer);
    fx::setFilters(*_colour, {kGreyed});
    fx::TweenOptions options;
    options.ease = fx::ease::linear;
    options.scope = &drain_;
    // Linear over the weapon's duration, so the height shows the time left: 15 seconds into a
    // 30-second weapon the scale is 0.5 and 40 of the 80 pixels remain. It uses drain_ because
    // Update, through showHint, keeps clearing tweens_.
    GLOBAL::tweener().to(_mask, duration,
                         {fx::prop(_mask, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, 0.0)}, options);
  }
  Update();
}

void SIEGEWEAPONPOPUP::ZeroOutAttacks() {
  value::Json& available = ATTACK::_curCreaturesAvailable();
  HolderSet& bucket = ATTACK::_flingerBucket();
  for (std::size_t i = 0; i < bucket.entries().size(); ++i) {
    const std::string id = bucket.entries()[i].first;
    SecNum& count = bucket[id];
    // Ids starting with G are not returned to the available counts and keep their place in the
    // bucket.
    if (id.empty() || id[0] == 'G' || count.Get() <= 0) continue;
    if (!available.is_object()) available = value::Json::object();
    // Adds to what is there, or to 0 for an id not yet listed: 12 available and 5 loaded become
    // 17, and the bucket's count is then zeroed so they are not counted twice.
    available[id] = (available.contains(id) ? value::toNumber(available[id]) : 0) + static_cast<double>(count.Get());
    count.Set(0);
  }
  if (const auto& top = UI2::_top()) {
    // A copy of the list, so the loop is not disturbed if a row's update changes the original.
    const auto rows = top->_creatureButtons;
    for (const auto& row : rows) {
      // A sent champion is taken out before its row is updated, so the row is redrawn from the new
      // state.
      if (auto* champion = dynamic_cast<CHAMPIONBUTTON*>(row.get()); champion && champion->_sent)
        champion->deSelectSend();
      row->Update();
    }
  }
  ATTACK::RemoveDropZone();
  ResourceBombs::BombRemove();
}

// Needs a current weapon, as does tooltipBody; ToolTipShow tests for one before calling them.
std::string SIEGEWEAPONPOPUP::tooltipTitle() const {
  const SiegeWeapon& w = *_currentSiegeWeapon;
  return boldMarkup(w.name) + "<br>" + boldMarkup(KEYS::Get("siege_tooltip_level", value::Json{{"v1", w.level()}}));
}

std::string SIEGEWEAPONPOPUP::tooltipBody() const {
  const SiegeWeapon& w = *_currentSiegeWeapon;
  // In an outpost, a weapon barred there shows the refusal in place of its own text; the property
  // lines follow in both cases.
  std::string body = BASE::isOutpost() && !w.canUseInOutposts
                         ? boldMarkup(KEYS::Get("vacuum_nooutposts", value::Json{{"v1", w.name}})) + "<br>"
                         : w.tooltip;
  for (const SiegeWeaponProperty* p : w.getProperties())
    if (p) body += "<li>" + p->label + " " + p->getDescription(w.level()) + "</li>";
  return body;
}

void SIEGEWEAPONPOPUP::ToolTipShow() {
  // Removes a bubble still showing, so that at most one is attached.
  ToolTipHide();
  if (!_currentSiegeWeapon) return;
  _tooltip = siegePart("bubblepopupUpSiegeWeapon_CLIP");
  // The bubble ignores the mouse, so it cannot take the pointer from the icon and cause a
  // roll-out.
  _tooltip->setMouseEnabled(false);
  _tooltip->setMouseChildren(false);
  auto title = siegePanelText("tTitle", 8, 6, 204, 36);
  auto body = siegePanelText("tBody", 8, 42, 204, 120);
  body->setWordWrap(true);
  body->setMultiline(true);
  title->setHtmlText("<font color=\"#FFFFFF\">" + tooltipTitle() + "</font>");
  body->setHtmlText("<font color=\"#FFFFFF\">" + tooltipBody() + "</font>");
  Graphics& g = _tooltip->graphics();
  g.beginFill(0x1E1610, 0.92);
  g.lineStyle(1, 0xE8C15A);
  g.drawRoundRect(0, 0, 220, 170, 10);
  g.endFill();
  _tooltip->addChild(title);
  _tooltip->addChild(body);
  // Starts at y 94, just below the 88-pixel icon frame.
  _tooltip->setPosition(-60, kPictureSize + 14);
  addChild(_tooltip);
}

void SIEGEWEAPONPOPUP::ToolTipHide() {
  if (_tooltip) _tooltip->removeFromParent();
  _tooltip = nullptr;
}

bool SIEGEWEAPONPOPUP::validate() {
  // Returns without touching enabled_, which only the vacuum's check updates.
  if (!_currentSiegeWeapon || _currentSiegeWeapon->weaponID != "vacuum") return true;
  const BFOUNDATION* hall = GLOBAL::townHall();
  // A missing town hall counts the same as a destroyed one.
  enabled_ = hall && !hall->_destroyed;
  return enabled_;
}

}  // namespace qf
