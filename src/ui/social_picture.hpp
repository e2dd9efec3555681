#pragma once
// The social network's profile-picture address for a player's id.
#include <string>

namespace qf {

// From the setting "socialPictureUrl" ("{id}" marks the place of the id, else it is
// appended); none while the setting is unset or the id is not a positive whole number.
std::string socialPictureAddress(double socialId);

}  // namespace qf
