#include "ui/UI_WORKERS.hpp"

#include <algorithm>

#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

void UI_WORKERS::Update() {
  State& s = state();
  ++s.updates;
  s.icons.clear();
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return;
  const std::vector<WorkerSlot>& stack = QUEUE::_stack();
  const std::size_t shown = std::min<std::size_t>(stack.size(), BASE::isMainYard() ? kMaxIcons : 1);
  for (std::size_t i = 0; i < shown; ++i)
    s.icons.push_back({stack[i].active, stack[i].title, stack[i].message});
}

}  // namespace qf
