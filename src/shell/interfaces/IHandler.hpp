#pragma once
// A named handler of the player record: initialised from the load reply's value under its
// name; its exportData travels in the save record under the same name.
#include <string>

#include "shell/interfaces/IExportable.hpp"

namespace qf {

class IHandler : public IExportable {
 public:
  // data is null when there is nothing to set up from.
  virtual void initialize(const value::Json& data = nullptr) = 0;
  virtual std::string name() const = 0;
};

}  // namespace qf
