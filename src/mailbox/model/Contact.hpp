#pragma once
// A player that mail can name. Every contact made joins one of two registries that last for
// the run: the listed ones (mail targets and the players the maps and signs address), which
// the recipient picker offers, and the unlisted ones (the viewer and the system sender), which
// are only looked up for names and pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

class Contact {
 public:
  using Json = value::Json;
  using Ptr = std::shared_ptr<Contact>;

  // `id` is the user id as text; the record holds `first_name`, `last_name`, `pic_square` and
  // `friend`. The contact joins `contacts` (or `unlisted` with the flag) unless one with the
  // same id is already there; the caller holds and uses it either way.
  Contact(const std::string& id, const Json& record, bool unlisted = false);

  std::int32_t userid = 0;  // 0: the game's system sender
  std::string firstname, lastname, pic;
  bool friend_ = false;
  std::string picClass;  // an editor-drawn picture shown in place of `pic` (the system sender's)

  static std::vector<Ptr>& contacts();
  static std::vector<Ptr>& unlisted();
  // The first listed contact with the id, then (with the flag) the first unlisted one.
  static Ptr contactWithUserId(std::int64_t id, bool alsoUnlisted = false);
  // The viewer ("Me") and the system sender ("D.I.V.E."), made afresh on each opening.
  static void addBuiltIns();
  // "contact_tostring" with the last name, the first name and the id.
  std::string toString() const;

  // Whether a target record's `friend` marks a friend: 1 as a number or text, or true.
  static bool friendFlag(const Json& record);
};

}  // namespace qf
