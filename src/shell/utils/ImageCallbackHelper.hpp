#pragma once
// The record a building keeps for each picture group it is waiting for: what to call back
// and what was asked for. When the group arrives the building takes the record out of its
// list, reads it and clears it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/display/bitmap_data.hpp"

namespace qf {

class ImageCallbackHelper {
 public:
  // A picture group as the image cache answers it: (key, shared immutable picture) pairs
  // and the state text recorded with the request.
  using Pictures = std::vector<std::pair<std::string, std::shared_ptr<const BitmapData>>>;
  using Callback = std::function<void(const Pictures& pictures, const std::string& state)>;

  ImageCallbackHelper(Callback ref, std::string state, std::int32_t level, value::Json imageDataA,
                      value::Json imageDataB)
      : ref_(std::move(ref)),
        state_(std::move(state)),
        level_(level),
        imageDataA_(std::move(imageDataA)),
        imageDataB_(std::move(imageDataB)) {}

  const Callback& ref() const { return ref_; }
  // "" normal, "damaged" or "destroyed".
  const std::string& state() const { return state_; }
  std::int32_t level() const { return level_; }
  // The building type's image description (holds the picture root "baseurl").
  const value::Json& imageDataA() const { return imageDataA_; }
  // The image names of the level.
  const value::Json& imageDataB() const { return imageDataB_; }

  // Drops the callback, the state and the image data; the level stays.
  void clear() {
    ref_ = nullptr;
    state_.clear();
    imageDataA_ = nullptr;
    imageDataB_ = nullptr;
  }

 private:
  Callback ref_;
  std::string state_;
  std::int32_t level_;
  value::Json imageDataA_;
  value::Json imageDataB_;
};

}  // namespace qf
