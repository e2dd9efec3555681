#include "shell/GameContext.hpp"

namespace qf {

namespace {
bool contextGone = false;
}

GameContext* GameContext::live() { return contextGone ? nullptr : &current(); }

void GameContext::reset() { current().destroyAll(); }

GameContext::~GameContext() {
  destroyAll();
  contextGone = true;
}

void GameContext::adopt(const void* key, std::unique_ptr<HolderBase> holder) {
  ++changes_;
  index_[key] = slots_.size();
  slots_.push_back(Slot{key, std::move(holder)});
}

void GameContext::destroyAll() {
  // One at a time, taken out of the index first: a service's destructor may look up the
  // services made before it, but never sees itself or the ones already gone.
  while (!slots_.empty()) {
    Slot last = std::move(slots_.back());
    slots_.pop_back();
    index_.erase(last.key);
    ++changes_;
    last.holder.reset();
  }
}

}  // namespace qf
