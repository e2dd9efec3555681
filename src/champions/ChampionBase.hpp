#pragma once
// A champion, as far as the clocks need it so far: a monster whose step reports when it
// has finished.
#include "monsters/MonsterBase.hpp"

namespace qf {

class ChampionBase : public MonsterBase {};

}  // namespace qf
