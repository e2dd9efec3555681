#pragma once
// The server's attack-permission codes of a neighbour's yard, shared by the surface and realm
// neighbour maps: the status line a code shows, what it switches off, and what a press on the
// attack button says.
#include <cstdint>
#include <string>

#include "maproom/PlayerHandler.hpp"
#include "maproom/model/BaseObject.hpp"

namespace qf::maproom {

struct PermissionRule {
  int code;
  const char* status;       // "" for none
  const char* statusColor;
  bool statusWithTruce;     // the code still shows while a truce state is shown
  bool attackWithoutTruce;  // the attack button stays on where the code shows
  bool disablesView;
  const char* pressKey;
  bool allowed;             // a press asks to confirm; else it only tells why not
};

// None for a code the server has no meaning for.
const PermissionRule* permissionRule(std::int64_t code);

// Applies a code to the status: its extra line and the attack and view it switches off, where
// the code shows (always without a truce state, only the codes that outlive one with it).
void showPermission(const PermissionRule& rule, const model::BaseObject& record, bool truce, BaseStatus& status);

// What a press on the attack button says under a code: the confirmation of an allowed attack
// (the player's own protection first, for code 1) or why it is refused. Names from other
// players go in escaped.
std::string attackText(const PermissionRule& rule, const model::BaseObject& record, std::int64_t now);

// The relation a truce state shows; none for no state or one without a meaning.
struct TruceRelation {
  const char* key = nullptr;
  const char* color = nullptr;
};
TruceRelation truceRelation(const std::string& state);

// The language arguments of a line that names only the base's owner: {v1: the name, escaped}.
value::Json ownerOnly(const model::BaseObject& record);

}  // namespace qf::maproom
