#pragma once
// Window frames: a rectangle placed in a window whose position and size say where the border
// runs. Setup builds the border from separate images (corners, stretched fillers, a stretched
// background) with a close button, puts that art into the window at the frame's own place in
// its stacking order and hides the rectangle.
//
//   frame     the general frame; normal skin, Ashdeep skin in the realm; close notification
//   ScalableFrame  a frame set up by its window, laid out again on a resize notification
//   frame2 / frame3  normal / Ashdeep skin only; a help button when the window offers Help
//   frame1    the map window's frame: ornaments, optional help and full-screen buttons
#include <functional>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

// What a window may offer its frame; a window that does not derive from this offers nothing.
class FramedWindow {
 public:
  virtual ~FramedWindow() = default;
  virtual bool offersHide() const { return false; }
  virtual void Hide() {}
  virtual bool offersHelp() const { return false; }
  virtual void Help() {}
  virtual bool offersFullScreen() const { return false; }
  virtual void FullScreen() {}
};

// The event a frame dispatches on its window after its close button closed it.
inline constexpr const char* kFrameClose = "close";

// The layout of one skin: element positions as offsets from the frame's corners.
struct FrameSkin {
  std::string prefix;
  struct At {
    double dx, dy;
    bool fromRight = false, fromBottom = false;  // the offset counts from X + W / Y + H
  };
  At topLeft, topRight, bottomLeft, bottomRight, closeButton, helpButton;
  double leftFillerShort;  // the left filler is H minus this high
};

class frame : public clips::LibraryClip {
 public:
  using CloseFunction = std::function<void()>;

  frame() : frame(true) {}
  explicit frame(bool setUpNow);

  // Builds the art again (after Clear): the close button when wanted, closing through the
  // window's Hide, else the close function, else the popup queue.
  virtual void Setup(bool closeButton = true, CloseFunction closeFunction = {});
  // Lays the elements out again from the current rectangle.
  virtual void resize();
  // Frees the art and takes it out of the window.
  virtual void Clear();

  void BtnClose();
  void BtnHelp();
  void BtnFullScreen();

  // The layout rectangle: position in the window and size.
  Rect layoutRect() const;
  void setLayoutSize(double width, double height) { resizeArt(width, height); }

  // The art container and its elements (null until set up).
  const std::shared_ptr<Sprite>& frameArt() const { return _frameMC; }
  clips::LibraryClipPtr element(const std::string& name) const;
  const std::shared_ptr<Sprite>& closeHolder() const { return closeHolder_; }
  const std::shared_ptr<Sprite>& helpHolder() const { return helpHolder_; }

  static const FrameSkin& normalSkin();
  static const FrameSkin& ashdeepSkin();

  // The corners, bottom to top as the container holds them.
  static constexpr const char* kCorners[] = {"bottom_left", "bottom_right", "top_left", "top_right"};

 protected:
  void setup() override;
  // The skin this frame draws in now.
  virtual const FrameSkin& skin() const;
  virtual bool notifiesClose() const { return true; }
  virtual bool takesCloseFunction() const { return true; }
  // frame2 and frame3 add a help button when the window offers Help.
  virtual bool wantsHelpButton(bool closeButton) const;

  FramedWindow* window() const;
  // The nearest window among the frame's ancestors (its art clip may stand between them).
  FramedWindow* enclosingWindow() const;
  std::shared_ptr<Sprite> holderFor(const clips::LibraryClipPtr& image, const std::string& name,
                                    void (frame::*click)());
  void placeArt();
  void layOut(const FrameSkin& s);
  clips::LibraryClipPtr makeElement(const std::string& imageName, const std::string& name);

  std::shared_ptr<Sprite> _frameMC;
  std::vector<std::pair<std::string, clips::LibraryClipPtr>> elements_;
  std::shared_ptr<Sprite> closeHolder_, helpHolder_;
  CloseFunction _customCloseFunction;
  std::string skinPrefix_;
};

class ScalableFrame : public frame {
 public:
  ScalableFrame();

 protected:
  void setup() override;  // its window sets it up
};

class frame2 : public frame {
 protected:
  const FrameSkin& skin() const override { return normalSkin(); }
  bool notifiesClose() const override { return false; }
  bool wantsHelpButton(bool closeButton) const override;

 public:
  void resize() override {}  // laid out once, in Setup
};

class frame3 : public frame2 {
 protected:
  const FrameSkin& skin() const override { return ashdeepSkin(); }
};

class frame1 : public frame {
 public:
  frame1() : frame(false) {}
  // Close, help and full-screen buttons; top ornament kind (0 none, 1, 2), bottom ornament
  // (above 0 shows it) and the index of the empty background layer in the window.
  void Setup1(bool closeButton = true, bool helpButton = false, bool fullScreenButton = false, int top = 1,
              int bottom = 1, int backgroundIndex = 0);
  void Setup(bool closeButton = true, CloseFunction = {}) override { Setup1(closeButton); }
  void Clear() override;
  void resize() override {}  // laid out once, in Setup
  const std::shared_ptr<Sprite>& fullScreenHolder() const { return fullScreenHolder_; }
  const std::shared_ptr<Sprite>& backgroundLayer() const { return background_; }

 protected:
  void setup() override { Setup1(); }
  bool notifiesClose() const override { return false; }

 private:
  std::shared_ptr<Sprite> fullScreenHolder_, background_;
};

// The hover look of stand-alone close buttons: frame 1, frame 2 under the pointer.
class buttonClose : public clips::LibraryClip {
 public:
  buttonClose();
  void setup() override { gotoAndStop(1); }
};

}  // namespace qf
