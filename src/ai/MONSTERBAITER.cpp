#include "ai/MONSTERBAITER.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

void MONSTERBAITER::Update() {
  CallTrace::note("MONSTERBAITER.Update");
  const BFOUNDATION* baiter = GLOBAL::_bBaiter();
  if (!baiter) return;
  const catalogue::BuildingProps* record = GLOBAL::catalogue().liveRecord(TYPE);
  if (!record) return;
  const int level = static_cast<int>(baiter->_lvl.Get());
  if (auto limit = catalogue::BuildingProps::atLevel(record->capacity, level)) state().muskLimit = *limit;
  if (auto rate = catalogue::BuildingProps::atLevel(record->produce, level)) state().muskRate = *rate;
}

void MONSTERBAITER::Fill() {
  value::Json& d = state().data;
  if (!d.is_object()) d = value::Json::object();
  d["musk"] = state().muskLimit;
}

}  // namespace qf

namespace qf {

void MONSTERBAITER::End() {
  UI2::Hide("scareAway");
  UI2::Hide("warning");
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicibuild" : "musicbuild");
  // The attackers' retreat comes with the raid monsters.
  CallTrace::note("MONSTERBAITER.End.retreat");
  _scaredAway() = true;
  _attacking() = 0;
}

}  // namespace qf
