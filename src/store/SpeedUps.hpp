#pragma once
// The speed-up items' view of the selected building's job: the time it still takes, which
// job it is, and the texts and problem line each speed-up row shows for it.
#include <string>

namespace qf {

class BFOUNDATION;

namespace speedups {

// The job a speed-up works on.
enum class Job { None, Building, LockerUnlock, AcademyTraining, LabPowerUp };

// Seconds left on the building's job (repair, then its countdowns, then the locker's
// unlock, the academy's training, the lab's power-up), 0 when none; negative when the end
// has passed but no tick finished it yet.
double remaining(const BFOUNDATION& b);

struct Texts {
  std::string title, description;
};
// Title and description of a speed-up row ("SP1".."SP4", or a code beginning with one).
Texts texts(const std::string& code, const BFOUNDATION* target);
// Empty when the row may be bought or used.
std::string problem(const std::string& code, const BFOUNDATION* target, bool held);

}  // namespace speedups
}  // namespace qf
