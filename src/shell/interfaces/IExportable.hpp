#pragma once
// Data that travels in the save record or a request: exportData() gives an object that
// importData() accepts and that JSON-encodes.
#include "platform/core/value.hpp"

namespace qf {

class IExportable {
 public:
  virtual ~IExportable() = default;
  virtual void importData(const value::Json& data) = 0;
  virtual value::Json exportData() = 0;
};

}  // namespace qf
