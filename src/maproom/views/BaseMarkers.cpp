#include "maproom/views/BaseMarkers.hpp"

#include <utility>

#include "maproom/views/MapBasePopup.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"

namespace qf::maproom {

void BoardMarker::setState(const std::string& state) {
  if (state == state_) return;
  state_ = state;
  Event e(state);
  dispatchEvent(e);
}

PlayerBase::PlayerBase(std::int64_t id, std::int64_t seed, std::string picture)
    : baseid(id), baseseed(seed), pic(std::move(picture)) {}

ServedMarker::~ServedMarker() = default;

void ServedMarker::Setup(const model::BaseObjectPtr& record) {
  data = record;
  handler_ = PlayerHandler::create();
  prepareOptions();
  configure();
}

const std::shared_ptr<MapBasePopup>& ServedMarker::options() {
  if (options_) return options_;
  options_ = MapBasePopup::create();
  options_->title->setText(KEYS::Get("map_options"));
  attackBtn = options_->attackBtn;
  helpBtn = options_->helpBtn;
  truceBtn = options_->truceBtn;
  msgBtn = options_->msgBtn;
  trimOptions();
  configure();
  return options_;
}

void ServedMarker::configure() {
  status_ = handler_->configure(std::static_pointer_cast<ServedMarker>(shared_from_this()));
}

ForeignBase::~ForeignBase() { Clear(); }

void ForeignBase::Clear() {
  if (data && change_) data->removeEventListener(change_);
  change_ = {};
}

void ForeignBase::prepareOptions() {
  std::weak_ptr<ForeignBase> weak = std::static_pointer_cast<ForeignBase>(shared_from_this());
  change_ = data->addEventListener(model::BaseObject::kChange, [weak](Event&) {
    if (auto self = weak.lock()) self->configure();
  });
}

void WildMonsterBase::trimOptions() {
  options_->truceBtn->removeFromParent();
  options_->msgBtn->removeFromParent();
  truceBtn.reset();
  msgBtn.reset();
  options_->setHeightForButtons(2);
}

}  // namespace qf::maproom
