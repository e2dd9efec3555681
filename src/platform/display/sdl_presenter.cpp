/*
 * Opens an SDL window for a Stage, passes it the window's input and shows its rendered frames.
 * pumpEvents drains the SDL queue into the stage's inject calls, then carries out a requested
 * display state and sets the cursor. present copies changed areas of a frame into a streaming
 * texture and draws that texture to the window. The fit worked out from the window size serves
 * both directions: input is divided by its scale and the picture multiplied by it, so a press
 * lands on what is drawn there.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/display/keycodes.hpp"
#include "platform/display/presenters.hpp"

namespace qf {

// Owns the SDL handles. Being a member of the presenter, it also cleans up when the constructor
// throws after making a window, a case where ~SdlPresenter does not run.
struct SdlPresenter::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Size of the current texture, which is the size of the last frame presented; a different frame
  // size forces a new texture.
  int texW = 0, texH = 0;
  int minW = 0, minH = 0;
  StageFit fit;  // of the window's current size
  bool maximizedBeforeFullScreen = false;
  // System cursors made so far, by requested name, reused until the destructor frees them.
  std::map<std::string, SDL_Cursor*> cursors;
  std::string cursorName;

  // Dependents go first: the texture belongs to the renderer and the renderer to the window, and
  // video shuts down last.
  ~Impl() {
    for (auto& [name, c] : cursors) SDL_FreeCursor(c);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Where the frame goes in the window: all of it, scaled down when the stage is fitted.
  SDL_Rect shownArea() const {
    // A 1000 pixel wide texture at scale 0.8 covers 800 window pixels; at scale 1 it is drawn
    // pixel for pixel.
    if (fit.scale >= 1) return {0, 0, texW, texH};
    return {0, 0, static_cast<int>(std::lround(texW * fit.scale)), static_cast<int>(std::lround(texH * fit.scale))};
  }

  void setCursor(const std::string& name) {
    // pumpEvents calls this on each pass, so an unchanged name returns before reaching SDL.
    if (name == cursorName) return;
    cursorName = name;
    SDL_SystemCursor id = name == "hand"    ? SDL_SYSTEM_CURSOR_HAND
                          : name == "ibeam" ? SDL_SYSTEM_CURSOR_IBEAM
                                            : SDL_SYSTEM_CURSOR_ARROW;
    auto& c = cursors[name];
    // A failed creation leaves a null entry, and the next switch to this name tries again.
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
  }
};

namespace {
// KMOD_CTRL, KMOD_SHIFT and KMOD_ALT each combine the left and right key bits, so the tests are
// for non-zero rather than equality.
KeyMods modsOf(std::uint16_t m) {
  return {(m & KMOD_CTRL) != 0, (m & KMOD_SHIFT) != 0, (m & KMOD_ALT) != 0};
}

// Gives the ASCII code of a key, or 0 for keys without one, such as arrows. Shift changes letters
// only: Shift+a turns 97 into 65, while Shift+1 stays 49. Typed text arrives separately through
// SDL_TEXTINPUT.
std::uint32_t charCodeOf(const SDL_Keysym& k) {
  std::int32_t key = k.sym;
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return 13;
  if (key == SDLK_BACKSPACE) return 8;
  if (key == SDLK_TAB) return 9;
  if (key == SDLK_ESCAPE) return 27;
  if (key < 32 || key >= 127) return 0;
  if ((k.mod & KMOD_SHIFT) && key >= 'a' && key <= 'z') return static_cast<std::uint32_t>(key - 32);
  return static_cast<std::uint32_t>(key);
}
}  // namespace

// Keeps the stage at or above its minimum size by shrinking the picture instead. An 800x600 window
// with a 1000x600 minimum gets scale 0.8 and a 1000x750 stage, which fills the window when drawn
// at 0.8. A minimum of 0 or less puts no limit on that axis, and the scale never exceeds 1.
StageFit fitStage(int windowWidth, int windowHeight, int minWidth, int minHeight) {
  StageFit f{std::max(1, windowWidth), std::max(1, windowHeight), 1};
  double scale = 1;
  if (minWidth > 0) scale = std::min(scale, static_cast<double>(f.width) / minWidth);
  if (minHeight > 0) scale = std::min(scale, static_cast<double>(f.height) / minHeight);
  if (scale >= 1) return f;
  f.scale = scale;
  // The max keeps rounding from taking a side below its minimum.
  f.width = std::max(minWidth, static_cast<int>(std::lround(f.width / scale)));
  f.height = std::max(minHeight, static_cast<int>(std::lround(f.height / scale)));
  return f;
}

SdlPresenter::SdlPresenter(Stage& stage, const Clock& clock, SdlPresenterOptions options)
    : impl_(std::make_unique<Impl>()), stage_(stage), clock_(clock) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  }
  // Sizes of 0 or less fall back to the stage's own size.
  int w = options.width > 0 ? options.width : stage.stageWidth();
  int h = options.height > 0 ? options.height : stage.stageHeight();
  Uint32 flags = (options.resizable ? SDL_WINDOW_RESIZABLE : 0) | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
  impl_->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl_->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
  // Without an accelerated renderer, the software one still allows the window to work.
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl_->renderer) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
  impl_->minW = options.minStageWidth;
  impl_->minH = options.minStageHeight;
  // The window may not have been given the requested size, so the fit starts from the real one.
  SDL_GetWindowSize(impl_->window, &w, &h);
  impl_->fit = fitStage(w, h, impl_->minW, impl_->minH);
  stage.resize(impl_->fit.width, impl_->fit.height);
  SDL_StartTextInput();
}

SdlPresenter::~SdlPresenter() {
  // Runs before impl_ is released, while the window and video subsystem still exist.
  if (impl_) SDL_StopTextInput();
}

// Returns false once a quit has been seen; the rest of the queue is still delivered in that pass.
bool SdlPresenter::pumpEvents() {
  SDL_Event ev;
  // Window points to stage points.
  const auto sx = [this](int x) { return x / impl_->fit.scale; };
  // At scale 0.8, window y 400 is stage y 500.
  const auto sy = [this](int y) { return y / impl_->fit.scale; };
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_MOUSEMOTION:
        stage_.injectMouseMove(sx(ev.motion.x), sy(ev.motion.y), modsOf(SDL_GetModState()));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
          stage_.injectMouseDown(sx(ev.button.x), sy(ev.button.y), modsOf(SDL_GetModState()));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT)
          stage_.injectMouseUp(sx(ev.button.x), sy(ev.button.y), modsOf(SDL_GetModState()));
        break;
      case SDL_MOUSEWHEEL: {
        KeyMods mods = modsOf(SDL_GetModState());
        // A flipped ("natural") wheel reports reversed signs; negating them gives both kinds the
        // same direction.
        int steps = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        // Purely horizontal scrolling has no vertical steps and is dropped.
        if (steps == 0) break;
        // With Ctrl held, each step zooms by a factor of 1.1, so two steps give 1.21 and one step
        // back about 0.91. Otherwise one step becomes a wheel delta of 3.
        if (mods.ctrl)
          stage_.injectZoomGesture(std::pow(1.1, steps), stage_.stageMouseX(), stage_.stageMouseY());
        else
          stage_.injectWheel(stage_.stageMouseX(), stage_.stageMouseY(), steps * 3, mods);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Modifiers come from the event, not the current keyboard state, so a key that waited in
        // the queue keeps those it was pressed with. Auto-repeat arrives as further key-down
        // events.
        stage_.injectKey(ev.type == SDL_KEYDOWN ? events::kKeyDown : events::kKeyUp,
                         keyCodeFromSdl(ev.key.keysym.sym, ev.key.keysym.scancode), charCodeOf(ev.key.keysym),
                         modsOf(ev.key.keysym.mod));
        break;
      case SDL_TEXTINPUT:
        stage_.injectText(ev.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The fit changes before the stage is told, so resize handlers and later mouse events in
          // this queue work with the new scale.
          impl_->fit = fitStage(ev.window.data1, ev.window.data2, impl_->minW, impl_->minH);
          stage_.resize(impl_->fit.width, impl_->fit.height);
          stage_.repaintAll();
          shownRender_ = 0;
        } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
          stage_.repaintAll();
          shownRender_ = 0;
        }
        if (ev.window.event == SDL_WINDOWEVENT_LEAVE)
          stage_.injectMouseLeave();
        break;
      default:
        break;
    }
  }
  // Handlers run by the events above may have asked for another display state, so the request is
  // looked at after the queue is empty.
  if (stage_.requestedDisplayState() != stage_.displayState()) {
    bool full = stage_.requestedDisplayState() != DisplayState::Normal;
    // Read before the switch, which can itself alter the window's flags.
    const bool maximized = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MAXIMIZED) != 0;
    if (SDL_SetWindowFullscreen(impl_->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
      // Out of full screen the desktop gives the window the size it had before it was
      // maximized: a window the player had maximized is maximized again.
      if (full) {
        impl_->maximizedBeforeFullScreen = maximized;
      } else if (impl_->maximizedBeforeFullScreen) {
        impl_->maximizedBeforeFullScreen = false;
        SDL_MaximizeWindow(impl_->window);
      }
      // Makes the requested and actual states equal, so this branch is not entered again on the
      // next pass.
      stage_.applyDisplayState(stage_.requestedDisplayState());
    } else {
      stage_.setDisplayState(stage_.displayState());  // refused: keep the current state
    }
  }
  // Comes after the events, since they may have moved the hover to another object.
  impl_->setCursor(stage_.currentCursor());
  return !quit_;
}

void SdlPresenter::present(const BitmapData& frame) {
  if (frame.width() <= 0 || frame.height() <= 0) return;
  // A texture has a fixed size, so a new frame size needs a new one. It holds nothing of earlier
  // frames, hence the reset of shownRender_. If creation fails, the next present tries again.
  if (!impl_->texture || impl_->texW != frame.width() || impl_->texH != frame.height()) {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       frame.width(), frame.height());
    impl_->texW = frame.width();
    impl_->texH = frame.height();
    if (impl_->texture) SDL_SetTextureScaleMode(impl_->texture, SDL_ScaleModeLinear);  // a fitted stage reads smoothly
    shownRender_ = 0;
    if (!impl_->texture) return;
  }
  // The stage frame is opaque, so premultiplied and straight ARGB are the same.
  for (const IntRect& r : areasToShow(stage_, frame, shownRender_)) {
    // The source pointer starts at the area's first pixel, but the pitch is that of the whole
    // frame: 4000 bytes for a frame 1000 pixels wide, however narrow the area.
    SDL_Rect area{r.x, r.y, r.width, r.height};
    SDL_UpdateTexture(impl_->texture, &area, frame.row(r.y) + r.x, frame.width() * 4);
  }
  // Updated after the upload, because areasToShow needs the previous count to tell what the
  // texture lacks.
  shownRender_ = stage_.renderCount();
  // The back buffer's content is not kept across SDL_RenderPresent, so the whole texture is drawn
  // even when little of it was updated.
  SDL_RenderClear(impl_->renderer);
  const SDL_Rect dst = impl_->shownArea();
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, &dst);
  SDL_RenderPresent(impl_->renderer);
}

// Sleeps for what is left of the frame: start 1000, length 40 and now 1015 give 25 ms. A late
// frame does not wait, and one call asks for at most a second.
void SdlPresenter::waitNextFrame(std::int64_t frameStartMs, std::int64_t frameMs) {
  std::int64_t left = frameStartMs + frameMs - clock_.nowMs();
  if (left > 0) SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(left, 1000)));
}

// Returns the picture at window scale, so a fitted stage reads back smaller than its frame. The
// result is an empty bitmap before the first present or when reading fails.
BitmapData SdlPresenter::readBack() const {
  if (!impl_->texture) return {};
  // Draw the last frame again without presenting, then read the back buffer.
  SDL_RenderClear(impl_->renderer);
  const SDL_Rect dst = impl_->shownArea();
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, &dst);
  BitmapData out(dst.w, dst.h, false);
  if (SDL_RenderReadPixels(impl_->renderer, &dst, SDL_PIXELFORMAT_ARGB8888, out.data(), dst.w * 4) != 0)
    return {};
  return out;
}

}  // namespace qf
