#pragma once
// A clip with numbered (1-based) and labelled frames. It never plays by itself: code
// moves it with gotoAndStop / nextFrame / prevFrame. Children placed on a range of
// frames are present exactly while the clip shows one of those frames, in placement
// order below children added by code.
#include <map>
#include <string>

#include "platform/display/sprite.hpp"

namespace qf {

class Clip : public Sprite {
 public:
  explicit Clip(int totalFrames = 1);

  int currentFrame() const { return current_; }
  int totalFrames() const { return total_; }
  void setTotalFrames(int n);
  // Label of the current frame, or of the nearest labelled frame before it ("" if none).
  std::string currentLabel() const;
  // The label placed exactly on the current frame ("" if none).
  std::string currentFrameLabel() const;
  void addFrameLabel(int frame, std::string label);
  int frameOfLabel(std::string_view label) const;  // 0 when unknown
  const std::map<int, std::string>& labels() const { return labels_; }

  // Frame numbers are clamped to 1..totalFrames. An unknown label leaves the frame as it is
  // and returns false.
  void gotoAndStop(int frame);
  bool gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame) { gotoAndStop(frame); }
  bool gotoAndPlay(std::string_view label) { return gotoAndStop(label); }
  void nextFrame();
  void prevFrame();
  void stop() {}
  void play() {}

  // Places a child on frames first..last (inclusive); shown at once if the current frame
  // is among them.
  void placeOnFrames(DisplayObjectPtr child, int first, int last);
  void placeOnFrame(DisplayObjectPtr child, int frame) { placeOnFrames(std::move(child), frame, frame); }

 protected:
  // Runs after every frame move (also to the same frame), once the frame's children are in.
  virtual void frameChanged() {}

 private:
  struct Placement {
    DisplayObjectPtr obj;
    int first, last;
  };
  void syncFrameChildren();

  int current_ = 1, total_ = 1;
  std::map<int, std::string> labels_;
  std::vector<Placement> placements_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace qf
