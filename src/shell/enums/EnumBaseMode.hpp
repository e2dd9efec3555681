#pragma once
// The base-mode texts. Members of an instance: the hub keeps the one instance as
// GLOBAL::e_BASE_MODE() and modes are compared with its members.
#include <array>
#include <string>

namespace qf {

struct EnumBaseMode {
  const std::string BUILD = "build";
  const std::string IBUILD = "ibuild";
  const std::string ATTACK = "attack";
  const std::string IATTACK = "iattack";
  const std::string WMATTACK = "wmattack";
  const std::string IWMATTACK = "iwmattack";
  const std::string VIEW = "view";
  const std::string IVIEW = "iview";
  const std::string WMVIEW = "wmview";
  const std::string IWMVIEW = "iwmview";
  const std::string HELP = "help";
  const std::string IHELP = "ihelp";

  // Every mode, in declaration order.
  std::array<const std::string*, 12> all() const {
    return {&BUILD, &IBUILD, &ATTACK, &IATTACK, &WMATTACK, &IWMATTACK,
            &VIEW,  &IVIEW,  &WMVIEW, &IWMVIEW, &HELP,     &IHELP};
  }
};

}  // namespace qf
