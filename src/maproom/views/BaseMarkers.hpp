#pragma once
// The markers of the neighbour board, as far as the layer and the base actions need them: the
// player's own yard, a neighbour's yard and a tribe's yard, each on its grid cell with its
// record, and the options panel whose buttons the base actions set up.
// Their pictures, labels and hover looks come with the board's own step.
#include <cstdint>
#include <memory>
#include <string>

#include "maproom/PlayerHandler.hpp"
#include "platform/display/sprite.hpp"

namespace qf::maproom {

class MapBasePopup;

class BoardMarker : public Sprite, public BaseView {
 public:
  static constexpr const char* kOver = "over";
  static constexpr const char* kOff = "off";
  static constexpr const char* kDown = "down";

  int mapX = 0, mapY = 0;
  // The yard's id and seed, which choose its place; a tribe's yard takes a reserved slot.
  virtual std::int64_t yardId() const { return data ? data->baseid.Get() : 0; }
  virtual std::int64_t yardSeed() const { return data ? data->baseseed.Get() : 0; }
  virtual bool isTribe() const { return false; }
  // "off", "over" or "down"; a change tells the layer.
  const std::string& state() const { return state_; }
  void setState(const std::string& state);

 private:
  std::string state_ = kOff;
};

class PlayerBase : public BoardMarker {
 public:
  PlayerBase(std::int64_t baseid, std::int64_t baseseed, std::string pic);
  std::int64_t yardId() const override { return baseid; }
  std::int64_t yardSeed() const override { return baseseed; }
  std::int64_t baseid, baseseed;
  std::string pic;
};

// A base a handler serves: the marker keeps its options panel and its handler.
class ServedMarker : public BoardMarker {
 public:
  ~ServedMarker() override;
  void Setup(const model::BaseObjectPtr& record);
  const BaseStatus& status() const { return status_; }
  // The options panel, built when first asked for: a full board makes 180 markers at once,
  // and most of their panels are never opened.
  const std::shared_ptr<MapBasePopup>& options();
  const std::shared_ptr<PlayerHandler>& handler() const { return handler_; }

 protected:
  virtual void prepareOptions() {}
  virtual void trimOptions() {}
  void configure();
  std::shared_ptr<MapBasePopup> options_;
  std::shared_ptr<PlayerHandler> handler_;
  BaseStatus status_;
};

class ForeignBase : public ServedMarker {
 public:
  ~ForeignBase() override;
  // Drops the marker's listener on its record.
  void Clear();

 protected:
  void prepareOptions() override;

 private:
  ListenerId change_;
};

class WildMonsterBase : public ServedMarker {
 public:
  bool isTribe() const override { return true; }

 protected:
  void trimOptions() override;
};

}  // namespace qf::maproom
