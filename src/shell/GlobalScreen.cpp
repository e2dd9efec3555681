// Server flags, the screen layout around the design area, click blockers, full screen, zoom
// and magnification, the attacker's resource changes and the small shared queries.
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "chat/Chat.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/ease.hpp"
#include "progression/TUTORIAL.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "rendering/MAP.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/debug/Console.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/BASE.hpp"

namespace qf {

using value::Json;

// --- server flags ---

namespace {
// The last decimal digit of the sum of the id's last three digits; 0 below three digits.
int sumDigit(std::int64_t playerID) {
  // The sign is dropped so that '-' is never taken for a digit. For 12345 the digits 3, 4 and 5
  // sum to 12, which gives 2; for 4190 the sum is 10, which gives 0.
  std::string digits = std::to_string(playerID < 0 ? -playerID : playerID);
  if (digits.size() < 3) return 0;
  int sum = 0;
  for (std::size_t i = digits.size() - 3; i < digits.size(); ++i) sum += digits[i] - '0';
  return sum % 10;
}
}  // namespace

// A missing key and a table that is not an object both read as false, so callers need no check of
// their own.
bool GLOBAL::flagTruthy(const std::string& key) {
  const Json& flags = _flags();
  if (!flags.is_object()) return false;
  auto it = flags.find(key);
  return it != flags.end() && value::truthy(*it);
}

void GLOBAL::SetFlags(Json serverFlags) {
  Json& flags = _flags();
  // Each call replaces the whole table. The fixed values below are written afterwards so that they
  // win over whatever the server sent.
  flags = serverFlags.is_object() ? std::move(serverFlags) : Json::object();
  if (!flagTruthy("appportal") && !flagTruthy("gameportal")) flags["midgameIncentive"] = 0;
  // The server's "plinko" value survives only when sumDigit is 0, as for 4190 or an id below three
  // digits. The player id must therefore be known before the flags are set.
  if (sumDigit(LOGIN::_playerID()) != 0) flags["plinko"] = 0;
  flags["showProgressBar"] = 0;
}

// --- the screen ---

int GLOBAL::StageWidth() {
  // Until there is a stage, the initial screen rectangle stands in for its size.
  const StagePtr& s = stage();
  return s ? s->stageWidth() : static_cast<int>(_SCREENINIT().width);
}

int GLOBAL::StageHeight() {
  const StagePtr& s = stage();
  return s ? s->stageHeight() : static_cast<int>(_SCREENINIT().height);
}

// The offset is negative when the window is larger than 760 by 670: a width of 1000 gives -120.
// Odd differences round up, so 761 gives 0 and not -1.
int GLOBAL::StageX() { return static_cast<int>(std::ceil((760.0 - StageWidth()) / 2)); }
int GLOBAL::StageY() { return static_cast<int>(std::ceil((670.0 - StageHeight()) / 2)); }

namespace {
// The runtime showed the design area centred in a window of any size, without scaling it: the
// layers' origin is the design area's corner, so what lays out by the screen rectangle lands on
// the window. The wild-monster bar's room is the layout's own affair and moves nothing here.
void centreDesignArea() {
  const DisplayObjectContainerPtr& root = GLOBAL::_ROOT();
  if (!root) return;
  const Rect& init = GLOBAL::_SCREENINIT();
  root->setPosition((GLOBAL::StageWidth() - init.width) / 2, (GLOBAL::StageHeight() - init.height) / 2);
}
}  // namespace

void GLOBAL::RefreshScreen() {
  centreDesignArea();
  const double w = StageWidth(), h = StageHeight();
  const double bar = UI2::wildMonsterBarShown() ? 40 : 0;
  const Rect& init = _SCREENINIT();
  Rect& screen = _SCREEN();
  // The rectangle is in the root's coordinates and undoes its shift: with an initial width of 760
  // and a stage of 1000, the root stands at 120 and the rectangle starts at -120, the window's
  // left edge. The bar adds 40 to the design height, which moves the rectangle's top 20 lower.
  screen = Rect{-(w - init.width) / 2, -(h - (init.height + bar)) / 2, w, h};
  _SCREENCENTER() = Point{screen.x + w / 2, screen.y + h / 2};
  // Later assignments win. With the screen's top at 0 and a height of 670, the HUD is anchored at
  // 462, or at 670 under "appportal"; a mission list that is not open or an existing closed chat
  // panel then moves it to 640 in either case.
  _SCREENHUD() =
      flagTruthy("appportal") ? Point{screen.x, screen.y + h} : Point{screen.x, screen.y + h - 208};
  if (const auto& missions = UI_BOTTOM::_missions(); missions && !missions->_open) _SCREENHUD() = Point{screen.x, screen.y + h - 30};
  if (Chat::closedPanelExists()) _SCREENHUD() = Point{screen.x, screen.y + h - 30};
  if (MAP::_GROUND()) {
    MAP::resizeViewRect();
    BFOUNDATION::updateAllRasterData();
  }
}

namespace {
// A blocker covers the whole stage: at the screen rectangle's corner, the stage's size.
void fitToScreen(DisplayObject& blocker) {
  const Rect& screen = GLOBAL::_SCREEN();
  blocker.setX(screen.x);
  blocker.setY(screen.y);
  // A dimmer from the art (the queue's, a halting box's) keeps its own look at the new size.
  if (auto* art = dynamic_cast<clips::LibraryClip*>(&blocker)) {
    // The scale goes back to 1 first, so that an earlier scaling does not multiply the new size.
    art->setScaleX(1);
    art->setScaleY(1);
    art->resizeArt(screen.width, screen.height);
  } else if (auto* sprite = dynamic_cast<Sprite*>(&blocker)) {
    Graphics& g = sprite->graphics();
    // Without the clear, each resize would lay another half-transparent rectangle over the last
    // and darken the blocker.
    g.clear();
    g.beginFill(0x000000, 0.5);
    g.drawRect(0, 0, screen.width, screen.height);
    g.endFill();
  }
}
}  // namespace

void GLOBAL::ResizeGame() {
  // Needed here for the HUD-only path, which never reaches RefreshScreen.
  centreDesignArea();
  // Start-up sets this once the first yard has loaded; before it only the HUD is laid out.
  if (_fluidWidthEnabled() && GAME::_firstLoadComplete()) {
    // This must come before the layers are laid out: fitToScreen reads the rectangle that it
    // computes.
    RefreshScreen();
    UI2::ResizeHandler();
    for (const auto& layer : {_layerUI(), _layerWindows(), _layerMessages(), _layerTop()})
      if (layer) ResizeLayer(layer);
    // The bottom menu sits on the mission list, which its layer has only now put in place.
    UI_BOTTOM::Resize();
    if (!TUTORIAL::hasFinished()) TUTORIAL::Resize();
    return;
  }
  UI2::ResizeHandler();
}

void GLOBAL::ResizeLayer(const DisplayObjectContainerPtr& layer) {
  if (!layer) return;
  // Going from the top down, the indexes still to be visited stay valid if a child's Resize
  // removes that child from the layer; the local pointer keeps it alive meanwhile.
  for (int i = layer->numChildren() - 1; i >= 0; --i) {
    DisplayObjectPtr child = layer->getChildAt(i);
    if (auto* resizable = dynamic_cast<IResizable*>(child.get())) {
      resizable->Resize();
    } else if (child->name() == "popup_bg" || child->name() == "popup_bg2") {
      fitToScreen(*child);
      // One backdrop found in this layer refits the listed blockers of all layers, not just this
      // one's.
      for (const DisplayObjectPtr& blocker : _blockerList()) fitToScreen(*blocker);
    }
  }
}

// Blockers form a stack: each call adds one to the list and BlockerRemove takes off the newest, so
// calls must be paired. Refreshing first gives the new blocker the current stage size.
void GLOBAL::BlockerAdd(DisplayObjectContainerPtr layer) {
  RefreshScreen();
  if (!layer) layer = _layerWindows();
  auto blocker = std::make_shared<Sprite>();
  // ResizeLayer recognises backdrops by this name; under another name the blocker would not
  // trigger a refit.
  blocker->setName("popup_bg");
  fitToScreen(*blocker);
  if (layer) layer->addChild(blocker);
  _blockerList().push_back(blocker);
}

void GLOBAL::BlockerRemove() {
  auto& list = _blockerList();
  if (list.empty()) return;
  // This copy keeps the blocker alive after the list lets go of it, until it has left its parent.
  DisplayObjectPtr last = list.back();
  list.pop_back();
  last->removeFromParent();
}

// --- full screen, zoom and magnification ---

namespace {
// Frame of the top bar's zoom button: 1 normal, 2 zoomed out, 3 full screen; 3 more in attacks.
int zoomFrame(int frame) {
  const std::string& m = GLOBAL::mode();
  return m == "attack" || m == "wmattack" ? frame + 3 : frame;
}

void scaleGroundTo(double scale, double seconds) {
  const DisplayObjectContainerPtr& ground = MAP::_GROUND();
  if (!ground) return;
  fx::TweenOptions options;
  options.ease = fx::ease::cubicInOut;
  options.overwrite = fx::Overwrite::None;
  GLOBAL::tweener().to(ground, seconds,
                       {fx::prop(ground, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, scale),
                        fx::prop(ground, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, scale)},
                       options);
}
}  // namespace

// Any display state other than Normal counts; without a stage the answer is false.
bool GLOBAL::isFullScreen() {
  const StagePtr& s = stage();
  return s && s->displayState() != DisplayState::Normal;
}

// A toggle: the state on entry decides the direction, and both directions end unzoomed with a
// magnification goal of 1.
void GLOBAL::goFullScreen() {
  const StagePtr& s = stage();
  if (!s) return;
  if (!isFullScreen()) {
    s->setDisplayState(DisplayState::FullScreen);
    UI2::zoomButtonGotoAndStop(zoomFrame(3));
    // Zoom() halves the ground's scale without changing _magnification, so setMagnification(1)
    // below can return early. This line is what brings a zoomed-out ground back to full size.
    if (const auto& ground = MAP::_GROUND()) ground->setScale(1);
  } else {
    UI2::zoomButtonGotoAndStop(zoomFrame(1));
    s->setDisplayState(DisplayState::Normal);
    Console::print("leaving fullscreen: " + Console::getStackTrace());
  }
  _zoomed() = false;
  setMagnification(1);
  MapRoomManager& maps = MapRoomManager::instance();
  if (maps.isOpen && maps.isInMapRoom2or3()) maps.ResizeHandler();
}

void GLOBAL::Zoom() {
  if (isFullScreen()) return;
  // A building on the pointer stays there: zooming changes the view, not the placement.
  if (_newBuilding())
    BUILDINGINFO::Hide();
  else
    BASE::BuildingDeselect();
  MAP::FocusTo(0, 0, 0.4);
  // Toggles the ground between full and half scale, taking 0.4 seconds out and 0.1 back. _zoomed
  // changes at once, so a call during the tween already goes the other way.
  if (_zoomed()) {
    _zoomed() = false;
    UI2::zoomButtonGotoAndStop(zoomFrame(1));
    scaleGroundTo(1, 0.1);
  } else {
    _zoomed() = true;
    UI2::zoomButtonGotoAndStop(zoomFrame(2));
    scaleGroundTo(0.5, 0.4);
  }
}

void GLOBAL::setMagnification(double v) {
  double& current = _magnification();
  if (v == current) return;
  Console::print("zoom " + value::numberToText(v));
  // Requests outside the range are pulled to its ends: 3 becomes 2.75 and 0.5 becomes 0.6.
  const double goal = std::clamp(v, 0.6, 2.75);
  fx::TweenOptions options;
  // The tween changes only the number; this callback carries each step over to the ground's scale,
  // the map's focus, the screen rectangle and the bottom menu.
  options.onUpdate = [] {
    if (const auto& ground = MAP::_GROUND()) ground->setScale(_magnification());
    MAP::Focus(0, 0);
    RefreshScreen();
    UI_BOTTOM::Resize();
  };
  // The tween goes on writing through `current` after this function returns, so _magnification()
  // must refer to lasting state and not to a temporary.
  tweener().to(fx::TweenTarget::key(&current), 0.25, {fx::prop(current, "magnification", goal)}, options);
}

// --- the attacker's resource changes ---

void GLOBAL::SaveAttackersDeltaResources() {
  // Moves the pending changes into the saved totals. With 100 saved and 30 pending for r1 the
  // total becomes 130; a second call adds nothing, because pending is reset at the end.
  AttackerDeltaResources& pending = _attackersDeltaResources();
  if (pending.dirty) {
    HolderSet& saved = _savedAttackersDeltaResources();
    for (const char* r : {"r1", "r2", "r3", "r4"})
      if (const SecNum* change = pending.holders.find(r)) saved[r].Add(static_cast<double>(change->Get()));
  }
  pending = AttackerDeltaResources{};
}

// Clears the saved totals only; changes still pending are kept for the next save.
void GLOBAL::CleanAttackersDeltaResources() { _savedAttackersDeltaResources() = zeroResources(); }

// --- small queries ---

double GLOBAL::QuickDistanceSquared(Point a, Point b) {
  // Comparing squares spares range tests the root: with range 50, a monster 30 across and 40 down
  // gives 2500 against 2500 and is just in range.
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

double GLOBAL::QuickDistance(Point a, Point b) { return std::sqrt(QuickDistanceSquared(a, b)); }

std::vector<MonsterBase*> GLOBAL::getEnemyCreepsInRange(double range, Point centre, bool includeFlying,
                                                        int most) {
  // In the player's own yard or outpost the enemies are the creeps; anywhere else they are the
  // creatures. The champion comes from the same side.
  const bool home = isAtHomeOrInOutpost();
  const MonsterRegistry& monsters = home ? CREEPS::_creeps() : CREATURES::_creatures();
  MonsterBase* champion = home ? CREEPS::_guardian().get() : CREATURES::_guardian().get();
  const double reach = range * range;
  const auto position = [](const MonsterBase& m) { return Point{m.x(), m.y()}; };
  std::vector<MonsterBase*> found;
  // The champion is left out when both sides hold the same guardian. It goes in first and is not
  // put to the flier test.
  if (champion && CREEPS::_guardian().get() != CREATURES::_guardian().get() &&
      QuickDistanceSquared(position(*champion), centre) <= reach)
    found.push_back(champion);
  for (const auto& [id, monster] : monsters) {
    if (!monster || QuickDistanceSquared(position(*monster), centre) > reach) continue;
    // Fliers are "fly" and "fly_low"; no monster moves as "flying".
    if (!includeFlying && isFlier(monster->_movement)) continue;
    found.push_back(monster);
    // Stops at the limit in registry order, so the result is not sorted by distance and nearer
    // monsters may be left out.
    if (static_cast<int>(found.size()) >= most) break;
  }
  return found;
}

int GLOBAL::GetBuildingTownHallLevel(const catalogue::BuildingProps& record) {
  // Without a town hall the level stays empty, which gatingLevel can tell apart from level 0.
  std::optional<int> core;
  if (BFOUNDATION* hall = townHall()) core = static_cast<int>(hall->_lvl.Get());
  return record.gatingLevel(core, MAPROOM_DESCENT::DescentPassed());
}

int GLOBAL::getPlayerGuardianIndex(int type) { return guardians::indexOf(_playerGuardianData(), type); }

int GLOBAL::getNumNormalPlayerGuardianDataChamps() {
  return guardians::countNormal(_playerGuardianData());
}

// Counts the object's keys; anything that is not an object counts as 0.
int GLOBAL::getDerps(const Json& object) { return object.is_object() ? static_cast<int>(object.size()) : 0; }

bool GLOBAL::isAtHome() { return mode() == e_BASE_MODE().BUILD && BASE::isMainYard(); }

bool GLOBAL::isAtHomeOrInOutpost() {
  return mode() == e_BASE_MODE().BUILD && (BASE::isMainYard() || BASE::isOutpost());
}

// Looks at the mode alone; unlike isAtHome it does not ask which yard is loaded.
bool GLOBAL::isDefending() { return mode() == e_BASE_MODE().BUILD || mode() == e_BASE_MODE().IBUILD; }

bool GLOBAL::isNoob() { return TUTORIAL::_stage() <= TUTORIAL::kOverStage && _sessionCount() < 5; }

Point GLOBAL::DistanceFromRoot(const DisplayObject& object) {
  Point sum;
  // Adds up the positions of the object and its parents, stopping before the stage. Each
  // coordinate becomes a whole number before it is added, so fractions do not build up across
  // levels; the parents' scales are not applied.
  for (const DisplayObject* o = &object; o && !dynamic_cast<const Stage*>(o); o = o->parent()) {
    sum.x += value::toInt32(o->x());
    sum.y += value::toInt32(o->y());
  }
  return sum;
}

std::string GLOBAL::DisplayObjectPath(const DisplayObject& object) {
  std::string path;
  for (const DisplayObject* o = &object; o; o = o->parent()) {
    if (o->name().empty()) continue;
    // Walking upwards, each name is put in front, so the outermost comes first: "bar" in a
    // nameless holder in "top" gives "top.bar".
    path = path.empty() ? o->name() : o->name() + "." + path;
  }
  return path;
}

void GLOBAL::handleLoadError(const std::string& eventText) {
  LOGGER::Log("log", "Error loading: " + eventText);
  Console::warning("Error loading: " + eventText);
}

}  // namespace qf
