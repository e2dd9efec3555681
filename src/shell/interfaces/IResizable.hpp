#pragma once
// A screen child that lays itself out again when the stage is resized.
namespace qf {

class IResizable {
 public:
  virtual ~IResizable() = default;
  virtual void Resize() = 0;
};

}  // namespace qf
