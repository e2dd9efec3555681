/*
 * Builds the yard's scene graph, moves its camera and drives the renderer. Build clears a live
 * scene and constructs a new one, which hangs the canvas and the layers under the shared ground
 * sprite and registers listeners. On enter-frame, Scroll eases the ground toward the camera target
 * and refreshes the view rectangle; on the render event, the canvas is matched to the zoom and
 * then painted. The static methods share one Scene held by the game context, and Clear must
 * release its listeners and bitmaps before the next scene takes over.
 */
#include "rendering/MAP.hpp"

#include <cmath>
#include <exception>

#include "platform/display/stage.hpp"
#include "platform/fx/ease.hpp"
#include "platform/fx/tween.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAPBG.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

// Lives in the game context and not in the MAP object, so the static methods and event handlers
// can reach it with no instance present. Clear empties the display parts but leaves hooks,
// keyStage and the camera's target in place for the next scene.
struct MAP::Scene {
  std::unique_ptr<MAP> instance;
  bool inited = false;
  BitmapDataPtr canvas;
  BitmapDataPtr halfCanvas;  // the zoomed-out yard, made when first zoomed out
  BitmapPtr canvasPicture;   // shows canvas or halfCanvas in the container
  SpritePtr canvasContainer;
  BitmapDataPtr effectsBMD;
  RasterDataPtr effectsRasterData;
  BitmapDataPtr tile;
  std::string texture;
  Rect viewRect;
  Layers layers;
  Camera camera;
  Hooks hooks;
  // Listeners of the live scene.
  ListenerId clickId, scrollId, renderId, releaseId;
  // The object that renderId was registered on. Clear removes the listener from this one, even if
  // the root has changed since.
  std::weak_ptr<EventDispatcher> renderTarget;
  // The stage that already carries the scene's key listeners (they outlive scenes).
  std::weak_ptr<Stage> keyStage;
};

MAP::Scene& MAP::scene() { return GameContext::current().service<Scene>(); }
MAP::Hooks& MAP::hooks() { return scene().hooks; }
MAP::Camera& MAP::camera() { return scene().camera; }
MAP* MAP::instance() { return scene().instance.get(); }
bool MAP::inited() { return scene().inited; }
const BitmapDataPtr& MAP::effectsBMD() { return scene().effectsBMD; }
const RasterDataPtr& MAP::effectsRasterData() { return scene().effectsRasterData; }
const std::string& MAP::texture() { return scene().texture; }
const MAP::Layers& MAP::layers() { return scene().layers; }
const BitmapDataPtr& MAP::canvas() const { return scene().canvas; }
const SpritePtr& MAP::canvasContainer() const { return scene().canvasContainer; }
const Rect& MAP::viewRect() const { return scene().viewRect; }
Renderer& MAP::renderer() { return *renderer_; }

namespace {
// The visible part of the stage in the screen layers' coordinates; the stage itself while the
// hub has not measured the screen yet.
Rect visibleScreen() {
  Rect s = GLOBAL::_SCREEN();
  if (s.empty() && GLOBAL::stage())
    s = {0, 0, double(GLOBAL::stage()->stageWidth()), double(GLOBAL::stage()->stageHeight())};
  return s;
}

void logSetupError(const char* where, const std::exception& e) {
  LOGGER::Log("err", std::string(where) + e.what() + " | ");
}

SpritePtr makeLayer(bool mouseEnabled, bool mouseChildren) {
  auto s = std::make_shared<Sprite>();
  s->setMouseEnabled(mouseEnabled);
  s->setMouseChildren(mouseChildren);
  return s;
}
}  // namespace

void MAP::refreshBuildings() {
  if (hooks().updateAllRasterData) hooks().updateAllRasterData();
}

MAP& MAP::Build(const std::string& texture) {
  Scene& s = scene();
  // The loader clears the old scene first; a scene replaced without that still lets go of
  // the runtime's events.
  if (s.inited) Clear();
  // The old object goes first because the constructor of the new one writes straight into the
  // shared Scene.
  s.instance.reset();
  s.instance = std::make_unique<MAP>(texture);
  return *s.instance;
}

MAP::MAP(const std::string& texture) { construct(texture); }

MAP::~MAP() = default;

// Setup runs in two guarded halves. A failure in the first is logged and the second still runs,
// which is why the second keeps testing whether the ground exists.
void MAP::construct(const std::string& texture) {
  Scene& s = scene();
  Camera& c = s.camera;
  Rect S = visibleScreen();
  try {
    c.tx = GLOBAL::_SCREENINIT().width / 2;
    c.ty = GLOBAL::_SCREENINIT().height / 2;
    // A provisional rectangle; updateViewRectOf replaces it below once the ground has its
    // position, and it stands only if that call returns early.
    s.viewRect = {S.x + 1997, S.y + 997, S.width, S.height};
    state().ground = std::make_shared<Sprite>();
    if (GLOBAL::_layerMap()) GLOBAL::_layerMap()->addChild(state().ground);
    s.canvas = std::make_shared<BitmapData>(MAP_WIDTH, MAP_HEIGHT, false, 0xFF000000u);
    s.canvasContainer = std::make_shared<Sprite>();
    s.canvasPicture = std::make_shared<Bitmap>(s.canvas);
    s.canvasContainer->addChild(s.canvasPicture);
    s.canvasContainer->setPosition(kOffsetX, kOffsetY);
    state().ground->addChild(s.canvasContainer);
  } catch (const std::exception& e) {
    logSetupError("MAP.Setup A: ", e);
  }
  try {
    if (state().ground) state().ground->setPosition(c.tx, c.ty);
    Layers& L = s.layers;
    L.underlay = makeLayer(true, true);
    if (state().ground) state().ground->addChild(L.underlay);
    // Must exist before swapBG, which paints the ground texture and the yard edge into it.
    s.effectsBMD = std::make_shared<BitmapData>(MAP_WIDTH, MAP_HEIGHT, false, 0xFF000000u);
    s.effectsRasterData = RasterData::create(s.effectsBMD, std::make_shared<Point>(), 0, std::nullopt, true);
    s.texture = texture;
    swapBG(texture);
    L.effects = makeLayer(false, false);
    L.buildingBases = makeLayer(false, true);
    L.buildingFootprints = makeLayer(false, false);
    L.buildingTops = makeLayer(false, true);
    L.resources = makeLayer(false, false);
    L.buildingInfo = makeLayer(false, true);
    L.projectiles = makeLayer(false, false);
    L.fireballs = makeLayer(false, false);
    L.effectsTop = makeLayer(false, false);
    if (state().ground)
      for (const SpritePtr& layer : {L.effects, L.buildingBases, L.buildingFootprints, L.buildingTops,
                                     L.resources, L.buildingInfo, L.projectiles, L.fireballs, L.effectsTop})
        state().ground->addChild(layer);
    L.creeps = makeLayer(false, true);
    c.dragged = false;
    if (state().ground) {
      s.clickId = state().ground->addEventListener(events::kMouseDown, [](Event& e) { Click(&e); });
      s.scrollId = state().ground->addEventListener(events::kEnterFrame, [](Event& e) { Scroll(&e); });
    }
    StagePtr stage = GLOBAL::stage();
    // Key listeners are added once per stage, since Clear does not remove them. The key-down
    // handler looks up its hook when the key arrives, so it serves whichever scene is live then.
    if (stage && s.keyStage.lock() != stage) {
      stage->addEventListener(events::kKeyDown, [](Event& e) {
        if (hooks().keyDown) hooks().keyDown(e);
      });
      stage->addEventListener(events::kKeyUp, [](Event& e) { KeyUp(e); });
      s.keyStage = stage;
    }
  } catch (const std::exception& e) {
    logSetupError("MAP.Setup B: ", e);
  }
  // The renderer is handed to updateViewRectOf directly because scene().instance is still null
  // while this constructor runs.
  renderer_ = std::make_unique<Renderer>(s.canvas, s.viewRect);
  // The rectangle of the ground's real place, so items culled before the first frame's
  // camera step are culled against the screen they will be shown on.
  updateViewRectOf(s, renderer_.get());
  std::shared_ptr<EventDispatcher> root = GLOBAL::_ROOT();
  if (!root) root = GLOBAL::stage();
  if (root) {
    // The handler looks the scene up afresh on each event instead of holding this object, and does
    // nothing once the scene is cleared. The canvas has to be matched to the zoom before
    // rendering, or the frame would be painted into the bitmap of the previous zoom.
    s.renderId = root->addEventListener(events::kRender, [](Event&) {
      Scene& st = scene();
      if (!st.inited || !st.instance) return;
      st.instance->matchCanvasToZoom();
      st.instance->renderer_->setViewRect(st.viewRect);
      st.instance->renderer_->render();
    });
    s.renderTarget = root;
  }
  if (hooks().targetingInit) hooks().targetingInit();
  s.inited = true;
  State& hub = state();
  // Lets other code move the camera through the hub's function slots; Clear sets them back to
  // null.
  hub.focus = focusNow;
  hub.focusTo = focusTween;
  hub.resize = updateViewRect;
}

// Takes the scene apart but keeps the MAP object, which stays until Build replaces it; the cleared
// inited flag stops the render handler from using it. The bitmaps are disposed here, not just
// released, so a pointer kept from effectsBMD() or canvas() refers to a disposed bitmap
// afterwards.
void MAP::Clear() {
  Scene& s = scene();
  if (state().ground) {
    state().ground->removeEventListener(s.clickId);
    state().ground->removeEventListener(s.scrollId);
    state().ground->removeChildren();
    state().ground->removeFromParent();
  }
  if (s.layers.buildingTops) s.layers.buildingTops->removeChildren();
  if (auto target = s.renderTarget.lock()) target->removeEventListener(s.renderId);
  // The release listener sits on the stage, which outlives the ground, so a drag cut short by
  // Clear has to be unhooked here.
  if (StagePtr stage = GLOBAL::stage(); stage && s.camera.dragging) stage->removeEventListener(s.releaseId);
  s.renderTarget.reset();
  s.layers = {};
  state().ground.reset();
  s.texture.clear();
  if (s.effectsRasterData) s.effectsRasterData->clear();
  s.effectsRasterData.reset();
  if (s.tile) s.tile->dispose();
  s.tile.reset();
  if (s.canvas) s.canvas->dispose();
  s.canvas.reset();
  if (s.halfCanvas) s.halfCanvas->dispose();
  s.halfCanvas.reset();
  s.canvasPicture.reset();
  s.canvasContainer.reset();
  if (s.effectsBMD) s.effectsBMD->dispose();
  s.effectsBMD.reset();
  s.camera.dragging = false;
  s.camera.autoScroll = false;
  s.inited = false;
  State& hub = state();
  hub.focus = nullptr;
  hub.focusTo = nullptr;
  hub.resize = nullptr;
}

// --- ground texture and yard edge ---

std::string MAP::textureForKind(int kind) {
  switch (kind) {
    case MAP_TYPE_ROCK:
      return "rock";
    case MAP_TYPE_SAND:
      return "sand";
    case MAP_TYPE_CRATER:
      return "crater";
    case MAP_TYPE_LAVA:
      return "lava";
    // Unknown kinds fall back to grass, so swapIntBG gets a usable name for any number.
    default:
      return "grass";
  }
}

void MAP::swapIntBG(int kind) { swapBG(textureForKind(kind)); }

// Lays the tile 4 by 4 at steps of 1000 by 500, the last copy starting at (3000, 1500), then
// disposes it because the effects bitmap now holds the pixels. Edge comes last, since the copies
// would paint over the line. With no tile, the old ground stays although the texture name has
// changed.
void MAP::swapBG(const std::string& texture) {
  Scene& s = scene();
  s.texture = texture;
  s.tile = MAPBG::MakeTile(texture);
  if (s.effectsBMD && s.tile)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) s.effectsBMD->copyPixels(*s.tile, s.tile->rect(), {1000.0 * i, 500.0 * j});
  if (s.tile) s.tile->dispose();
  s.tile.reset();
  Edge();
}

void MAP::Edge() {
  if (GLOBAL::mode() != "build") return;
  Scene& s = scene();
  if (!s.effectsBMD) return;
  try {
    double W = GLOBAL::_mapWidth(), H = GLOBAL::_mapHeight();
    auto edge = std::make_shared<Shape>();
    Graphics& g = edge->graphics();
    g.lineStyle(2, 0xFFFFFF, 0.5);
    // Projecting the yard's four corners gives a diamond: for a 2600 by 2600 yard they are (0,
    // -1300), (2600, 0), (0, 1300) and (-2600, 0).
    Point a = GRID::ToISO(-W / 2, -H / 2, 0), b = GRID::ToISO(W / 2, -H / 2, 0),
          c = GRID::ToISO(W / 2, H / 2, 0), d = GRID::ToISO(-W / 2, H / 2, 0);
    g.moveTo(a.x, a.y);
    g.lineTo(b.x, b.y);
    g.lineTo(c.x, c.y);
    g.lineTo(d.x, d.y);
    g.lineTo(a.x, a.y);
    // The corners are in ground coordinates; taking off the offset at which the canvas container
    // sits turns them into bitmap pixels.
    s.effectsBMD->draw(*edge, Matrix::translation(-kOffsetX, -kOffsetY));
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string("MAP.Edge: ") + e.what() + " | ");
  }
}

// --- camera ---

void MAP::Click(Event*) {
  Scene& s = scene();
  bool allowed = !hooks().scrollMap || hooks().scrollMap();
  StagePtr stage = GLOBAL::stage();
  if (!allowed || !state().ground || !stage) return;
  Camera& c = s.camera;
  // Where on the ground the mouse took hold. Scroll subtracts this from the mouse position so that
  // the same spot stays under the pointer.
  c.dragX = stage->stageMouseX() - state().ground->x();
  c.dragY = stage->stageMouseY() - state().ground->y();
  c.startX = state().ground->x();
  c.startY = state().ground->y();
  // A second press may come without a release in between; dropping the earlier listener keeps a
  // single one registered.
  if (c.dragging) stage->removeEventListener(s.releaseId);
  c.dragging = true;
  // Listens on the stage, so letting go outside the ground still ends the drag.
  s.releaseId = stage->addEventListener(events::kMouseUp, [](Event& e) { Release(&e); });
}

void MAP::Release(Event*) {
  Scene& s = scene();
  s.camera.dragging = false;
  s.camera.dragged = false;
  if (StagePtr stage = GLOBAL::stage()) stage->removeEventListener(s.releaseId);
  s.releaseId = {};
}

// Puts the ground point (x, y) in the middle of the visible screen at scale 1: on a 760 wide
// screen at 0, x = 100 gives tx = 280, and 280 + 100 = 380. The target is stored as well, or the
// next Scroll would ease the ground back to the old one.
void MAP::focusNow(double x, double y) {
  if (GLOBAL::_catchup()) return;
  Scene& s = scene();
  Rect S = visibleScreen();
  s.camera.tx = S.x - (x - S.width / 2);
  s.camera.ty = S.y - (y - S.height / 2);
  if (state().ground) state().ground->setPosition(s.camera.tx, s.camera.ty);
  updateViewRect();
}

void MAP::focusTween(double X, double Y, double time, double delay, double pause, bool ease,
                     std::function<void()> callback) {
  // During catch-up nothing moves and the callback is not called.
  if (GLOBAL::_catchup()) return;
  Scene& s = scene();
  if (pause > 0 && hooks().hideHud) {
    hooks().hideHud("top");
    hooks().hideHud("bottom");
  }
  Camera& c = s.camera;
  // Stops Scroll from positioning the ground while the tween does; the completion handler lifts
  // it.
  c.autoScroll = true;
  c.tx = 380 - X;
  c.ty = 340 - Y;
  if (!state().ground) return;
  // Identifies the ground the tween began on. If the scene has been cleared or rebuilt by the time
  // it completes, the handler leaves the new camera alone and drops the callback.
  std::weak_ptr<DisplayObjectContainer> started = state().ground;
  fx::TweenOptions o;
  o.delay = delay;
  o.ease = ease ? fx::Ease(fx::ease::cubicInOut) : fx::Ease(fx::ease::linear);
  o.overwrite = fx::Overwrite::None;
  o.onUpdate = [] { refreshBuildings(); };
  o.onComplete = [started, callback = std::move(callback)] {
    Scene& st = scene();
    auto ground = started.lock();
    if (!ground || ground != state().ground) return;
    // Scroll clamps the target on every frame, even during the tween, so the target is reset to
    // where the ground really ended before normal scrolling resumes.
    st.camera.tx = ground->x();
    st.camera.ty = ground->y();
    st.camera.autoScroll = false;
    if (callback) callback();
    updateViewRect();
    refreshBuildings();
  };
  GLOBAL::tweener().to(state().ground, time,
                       {fx::prop(state().ground, "x", &DisplayObject::x, &DisplayObject::setX, c.tx),
                        fx::prop(state().ground, "y", &DisplayObject::y, &DisplayObject::setY, c.ty)},
                       std::move(o));
}

// Keeps the target within the ground's limits, which shrink with the screen size. At 760 by 670,
// tx stays within -1235 to 1995 and ty within -315 to 990; zoomed, within -237 to 997 and 177 to
// 495. On a screen so large that the limits cross, the one applied last wins: the lower for tx,
// the upper for ty.
void MAP::clampTarget(double& tx, double& ty, int W, int H, bool zoomed) {
  double w = W, h = H;
  if (zoomed) {
    tx = std::min(tx, std::trunc((2375 - w + 380) / 2));
    tx = std::max(tx, std::trunc((-1615 + w + 380) / 2));
    ty = std::max(ty, std::trunc((-650 + h + 335) / 2));
    ty = std::min(ty, std::trunc((1325 - h + 335) / 2));
  } else {
    tx = std::min(tx, 2375 - std::floor(w / 2));
    tx = std::max(tx, -1615 + std::floor(w / 2));
    ty = std::max(ty, -650 + std::floor(h / 2));
    ty = std::min(ty, 1325 - std::floor(h / 2));
  }
}

void MAP::Scroll(Event*) {
  Scene& s = scene();
  if (!state().ground) return;
  Camera& c = s.camera;
  StagePtr stage = GLOBAL::stage();
  bool allowed = !hooks().scrollMap || hooks().scrollMap();
  if (c.dragging && allowed && !c.autoScroll && c.canScroll && stage) {
    double mx = stage->stageMouseX(), my = stage->stageMouseY();
    c.tx = std::trunc(mx - c.dragX);
    c.ty = std::trunc(my - c.dragY);
    double ddx = mx - (c.dragX + c.startX), ddy = my - (c.dragY + c.startY);
    // A squared distance, so the test against 100 means more than 10 pixels from where the press
    // began. Below that the press does not count as a drag, though the target already follows the
    // mouse.
    c.dragDistance = ddx * ddx + ddy * ddy;
    if (c.dragDistance > 100) {
      c.dragged = true;
      refreshBuildings();
    }
  }
  // Without a stage, a 760 by 670 screen is assumed.
  int W = stage ? stage->stageWidth() : 760, H = stage ? stage->stageHeight() : 670;
  clampTarget(c.tx, c.ty, W, H, GLOBAL::_zoomed());
  c.targX = state().ground->x();
  c.targY = state().ground->y();
  // Counts the axes still under way: step takes one off for each that has arrived, and the ground
  // is moved only while some remain.
  c.d = 2;
  // Covers half the remaining distance, rounded down, so 100 heading for 120 becomes 110. Within 2
  // pixels it snaps to the target, because halving a distance of 1 rounds down to no movement.
  auto step = [&c](double& v, double t) {
    if (v < t) v = v + std::floor(std::trunc(t - v) / 2);
    if (v > t) v = v - std::floor(std::trunc(v - t) / 2);
    if (std::abs(v - t) <= 2) {
      v = t;
      --c.d;
    }
  };
  step(c.targX, c.tx);
  step(c.targY, c.ty);
  if (c.d != 0 && !c.autoScroll) state().ground->setPosition(std::trunc(c.targX), std::trunc(c.targY));
  updateViewRect();
}

// Switches between the full and the half-size canvas. Only a scale of exactly 0.5 on both axes
// selects the half one, which is then kept until Clear. Bitmap, renderer scale and picture scale
// have to change together, or the yard would show at the wrong size.
void MAP::matchCanvasToZoom() {
  Scene& s = scene();
  const DisplayObjectContainerPtr& ground = state().ground;
  if (!s.canvas || !s.canvasPicture || !ground) return;
  // At half size the frame paints a quarter of the pixels, and the stage copies it unscaled.
  const bool half = ground->scaleX() == 0.5 && ground->scaleY() == 0.5;
  if (half && !s.halfCanvas)
    s.halfCanvas =
        std::make_shared<BitmapData>((MAP_WIDTH + 1) / 2, (MAP_HEIGHT + 1) / 2, false, 0xFF000000u);
  const BitmapDataPtr& shown = half ? s.halfCanvas : s.canvas;
  if (renderer_->canvas() == shown) return;
  renderer_->setCanvas(shown);
  renderer_->setScale(half ? 0.5 : 1);
  s.canvasPicture->setBitmapData(shown);
  // Half-size pixel x covers the full-size pixels 2x and 2x + 1; its centre sits at 2x + 0.5
  // in the container, where the full-size pixel 2x has its centre.
  s.canvasPicture->setScale(half ? 2 : 1);
  s.canvasPicture->setPosition(half ? -0.5 : 0, half ? -0.5 : 0);
}

void MAP::updateViewRect() {
  Scene& s = scene();
  updateViewRectOf(s, s.instance ? s.instance->renderer_.get() : nullptr);
}

void MAP::updateViewRectOf(Scene& s, Renderer* renderer) {
  if (!state().ground) return;
  Rect S = visibleScreen();
  double sx = state().ground->scaleX(), sy = state().ground->scaleY();
  // A zero scale would divide by zero below, so the previous rectangle is kept.
  if (sx == 0 || sy == 0) return;
  // The visible screen in canvas coordinates, with a 32 pixel margin left and above. The
  // ground scales about its own origin, so the screen's corner scales with it.
  s.viewRect.width = S.width / sx + 32;
  s.viewRect.height = S.height / sy + 32;
  s.viewRect.x = (S.x - state().ground->x()) / sx - kOffsetX - 32;
  s.viewRect.y = (S.y - state().ground->y()) / sy - kOffsetY - 32;
  if (renderer) renderer->setViewRect(s.viewRect);
}

}  // namespace qf
