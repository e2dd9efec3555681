#include "monsters/MonsterArena.hpp"

namespace qf {

void MonsterArena::NewYard() {
  // Released newest first, each after it left the list, so a destructor never meets a
  // half-released arena.
  while (!monsters_.empty()) {
    std::unique_ptr<MonsterBase> last = std::move(monsters_.back());
    monsters_.pop_back();
    last.reset();
  }
}

}  // namespace qf
