#pragma once
// A monster that splits when it dies: the table's number of children of the split type
// appear around where it died, defending when it defended, and disposable.
#include <memory>
#include <string>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/Component.hpp"
#include "platform/display/event.hpp"

namespace qf {

class DeathSplit : public Component {
 public:
  // Listens for the monster's death from construction on, registered or not.
  DeathSplit(MonsterBase* monster, std::string splitType);
  ~DeathSplit() override;

  MonsterHandle _target;
  std::string _splitType;

 private:
  void split();
  ListenerId deathListener_;
  // Read by the death listener, which may outlive the component on the monster.
  std::shared_ptr<DeathSplit*> self_ = std::make_shared<DeathSplit*>(this);
};

}  // namespace qf
