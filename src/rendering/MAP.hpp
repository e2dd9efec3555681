#pragma once
// The yard scene: the ground container inside the map layer, the canvas the raster renderer
// paints, the ground-effects bitmap, the display layers above the canvas and the camera
// (drag scrolling, focusing at once or through a tween, and every frame a clamp and an
// easing step). One scene exists per loaded yard; its state is static so every subsystem
// reaches it without a reference.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/RasterData.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MAP {
 public:
  static constexpr int MAP_WIDTH = 3994;
  static constexpr int MAP_HEIGHT = 1994;
  static constexpr int DEPTH_SHADOW = 1;
  static constexpr int MAP_TYPE_GRASS = 0;
  static constexpr int MAP_TYPE_ROCK = 1;
  static constexpr int MAP_TYPE_SAND = 2;
  static constexpr int MAP_TYPE_CRATER = 3;
  static constexpr int MAP_TYPE_LAVA = 4;
  // The canvas holder's place in the ground: the ground's origin is the canvas centre.
  static constexpr double kOffsetX = -1997, kOffsetY = -997;

  // What the scene reads of its neighbours. The HUD, the targeting registry, the keyboard
  // handler and the buildings live above or beside this library and install these; unset
  // ones mean: drag scrolling allowed, nothing to hide, nothing to reset or refresh.
  struct Hooks {
    std::function<bool()> scrollMap;                  // UI2._scrollMap
    std::function<void(const std::string&)> hideHud;  // UI2.Hide("top" / "bottom")
    std::function<void()> targetingInit;              // Targeting.init
    std::function<void(Event&)> keyDown;              // KeyboardInputHandler.instance.OnKeyDown
    std::function<void()> updateAllRasterData;        // BFOUNDATION.updateAllRasterData
  };

  struct Camera {
    double tx = 0, ty = 0, targX = 0, targY = 0;
    int d = 0;
    bool dragging = false, dragged = false, autoScroll = false, canScroll = true;
    double dragX = 0, dragY = 0, startX = 0, startY = 0, dragDistance = 0;
  };

  // The scene's display layers, bottom to top above the canvas holder.
  struct Layers {
    SpritePtr underlay, effects, buildingBases, buildingFootprints, buildingTops, resources, buildingInfo,
        projectiles, fireballs, effectsTop, creeps;
  };

  // What the hub (which links below this library) touches: the ground and the camera calls,
  // which reach the scene through functions it installs when it is built; before that they
  // only count.
  struct State {
    DisplayObjectContainerPtr ground;  // _GROUND: null while no yard scene exists
    int focusCalls = 0, focusToCalls = 0, resizeViewRectCalls = 0;
    std::function<void(double, double)> focus;
    std::function<void(double, double, double, double, double, bool, std::function<void()>)> focusTo;
    std::function<void()> resize;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static Hooks& hooks();
  static Camera& camera();

  // Builds the scene for a yard with a ground texture; it becomes the instance.
  static MAP& Build(const std::string& texture = "grass");
  explicit MAP(const std::string& texture);
  ~MAP();
  MAP(const MAP&) = delete;
  MAP& operator=(const MAP&) = delete;

  // --- static scene ---
  static MAP* instance();
  static bool inited();
  static DisplayObjectContainerPtr& _GROUND() { return state().ground; }
  static const BitmapDataPtr& effectsBMD();
  static const RasterDataPtr& effectsRasterData();
  static const std::string& texture();
  static const Layers& layers();
  static SpritePtr _UNDERLAY() { return layers().underlay; }
  static SpritePtr _EFFECTS() { return layers().effects; }
  static SpritePtr _BUILDINGBASES() { return layers().buildingBases; }
  static SpritePtr _BUILDINGFOOTPRINTS() { return layers().buildingFootprints; }
  static SpritePtr _BUILDINGTOPS() { return layers().buildingTops; }
  static SpritePtr _RESOURCES() { return layers().resources; }
  static SpritePtr _BUILDINGINFO() { return layers().buildingInfo; }
  static SpritePtr _PROJECTILES() { return layers().projectiles; }
  static SpritePtr _FIREBALLS() { return layers().fireballs; }
  static SpritePtr _EFFECTSTOP() { return layers().effectsTop; }
  static SpritePtr _CREEPSMC() { return layers().creeps; }

  // Ground texture and yard edge.
  static void swapBG(const std::string& texture);
  static void swapIntBG(int kind);
  static std::string textureForKind(int kind);
  static void Edge();

  // Tears the scene down.
  static void Clear();
  static void SortDepth(bool = false, bool = false) {}
  static void KeyUp(Event&) {}

  // --- camera ---
  static void Click(Event* event = nullptr);
  static void Release(Event* event = nullptr);
  static void Focus(double x, double y) {
    ++state().focusCalls;
    if (state().focus) state().focus(x, y);
  }
  static void FocusTo(double X, double Y, double time, double delay = 0, double pause = 0, bool ease = true,
                      std::function<void()> callback = nullptr) {
    ++state().focusToCalls;
    if (state().focusTo) state().focusTo(X, Y, time, delay, pause, ease, std::move(callback));
  }
  static void Scroll(Event* event = nullptr);
  // The clamp of the camera target for a stage of width x height, zoomed or not.
  static void clampTarget(double& tx, double& ty, int stageWidth, int stageHeight, bool zoomed);

  // --- per instance ---
  const BitmapDataPtr& canvas() const;
  const SpritePtr& canvasContainer() const;
  Point offset() const { return {kOffsetX, kOffsetY}; }
  const Rect& viewRect() const;
  Renderer& renderer();
  // Paints the yard at half size while the ground shows it at half size, at full size
  // otherwise: the renderer's canvas and scale and the picture the ground shows follow the
  // ground's scale. The render event calls it before painting.
  void matchCanvasToZoom();
  // Recomputes the view rectangle of the current scene (the shell calls it after a resize).
  static void resizeViewRect() {
    ++state().resizeViewRectCalls;
    if (state().resize) state().resize();
  }

 private:
  struct Scene;
  static Scene& scene();
  void construct(const std::string& texture);
  static void refreshBuildings();
  static void focusNow(double x, double y);
  static void focusTween(double X, double Y, double time, double delay, double pause, bool ease,
                         std::function<void()> callback);
  static void updateViewRect();
  static void updateViewRectOf(Scene& s, Renderer* renderer);
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace qf
