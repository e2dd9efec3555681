#include "platform/display/clip.hpp"

namespace qf {

Clip::Clip(int totalFrames) : total_(std::max(1, totalFrames)) {}

void Clip::setTotalFrames(int n) {
  total_ = std::max(1, n);
  if (current_ > total_) gotoAndStop(total_);
}

std::string Clip::currentLabel() const {
  auto it = labels_.upper_bound(current_);
  if (it == labels_.begin()) return {};
  return std::prev(it)->second;
}

std::string Clip::currentFrameLabel() const {
  auto it = labels_.find(current_);
  return it == labels_.end() ? std::string() : it->second;
}

void Clip::addFrameLabel(int frame, std::string label) {
  labels_[std::clamp(frame, 1, total_)] = std::move(label);
}

int Clip::frameOfLabel(std::string_view label) const {
  for (auto& [f, l] : labels_)
    if (l == label) return f;
  return 0;
}

void Clip::gotoAndStop(int frame) {
  current_ = std::clamp(frame, 1, total_);
  syncFrameChildren();
  frameChanged();
}

bool Clip::gotoAndStop(std::string_view label) {
  int f = frameOfLabel(label);
  if (!f) return false;
  gotoAndStop(f);
  return true;
}

void Clip::nextFrame() { gotoAndStop(current_ + 1); }
void Clip::prevFrame() { gotoAndStop(current_ - 1); }

void Clip::placeOnFrames(DisplayObjectPtr child, int first, int last) {
  if (!child) return;
  placements_.push_back({std::move(child), std::max(1, first), std::min(total_, last)});
  // An art is built by placing its parts one after another: while the parts placed so far
  // stand at the bottom in their order, the new one only joins them.
  const Placement added = placements_.back();
  if (added.obj->parent() == nullptr) {
    std::size_t slot = 0;
    bool inOrder = true;
    for (std::size_t i = 0; i + 1 < placements_.size() && inOrder; ++i) {
      const Placement& p = placements_[i];
      if (current_ < p.first || current_ > p.last) {
        inOrder = p.obj->parent() != this;
        continue;
      }
      inOrder = slot < children().size() && children()[slot].get() == p.obj.get();
      ++slot;
    }
    if (inOrder) {
      if (current_ >= added.first && current_ <= added.last) addChildAt(added.obj, static_cast<int>(slot));
      return;
    }
  }
  syncFrameChildren();
}

void Clip::syncFrameChildren() {
  // Remove placed children that are not on this frame, then insert the ones that are,
  // in placement order, below children added by code.
  for (auto& p : placements_) {
    bool present = current_ >= p.first && current_ <= p.last;
    if (!present && p.obj->parent() == this) removeChild(p.obj.get());
  }
  int slot = 0;
  for (auto& p : placements_) {
    if (current_ < p.first || current_ > p.last) continue;
    if (p.obj->parent() == this)
      setChildIndex(p.obj.get(), slot);
    else
      addChildAt(p.obj, slot);
    ++slot;
  }
}

}  // namespace qf
