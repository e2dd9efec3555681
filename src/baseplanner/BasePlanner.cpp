/*
 * Runs the planner between its window, the slot popups, the template service and the yard. setup
 * starts the service and fills a working copy from the yard, then show opens the window on that
 * copy. Events from the window and popups come back here as saves, loads or an apply, while
 * template lists arrive through onList. Only apply touches the yard; the rest works on the copy.
 */
#include "baseplanner/BasePlanner.hpp"

#include "baseplanner/BasePlannerService.hpp"
#include "baseplanner/PLANNER.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "baseplanner/popups/BasePlannerTransferPopup.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// A listener that reaches the controller while it lives.
template <class F>
Listener towards(const std::weak_ptr<BasePlanner>& weak, F fn) {
  // The controller owns the objects that hold these listeners, so a strong pointer here would form
  // a cycle and neither side would be freed. The lock also keeps the controller alive while the
  // handler runs.
  return [weak, fn](Event& e) {
    if (auto self = weak.lock()) fn(*self, e);
  };
}

}  // namespace

BasePlanner::~BasePlanner() = default;

// The controller must already be held by a shared_ptr: otherwise weak_from_this is empty and the
// listeners do nothing. The list listener is added before loadTemplates, so even an immediate
// answer is heard.
void BasePlanner::setup() {
  canSave() = !BASE::isOutpost();
  service_ = std::make_shared<BasePlannerService>();
  service_->addEventListener(BasePlannerServiceEvent::LOADED_TEMPLATES_LIST,
                             towards(weak_from_this(), [](BasePlanner& p, Event& e) {
                               if (auto* list = e.as<BasePlannerServiceEvent>()) p.onList(list->templatesList());
                             }));
  service_->loadTemplates();
  working_ = std::make_shared<PlannerTemplate>();
  // On a first opening there is no window yet, so this only fills the copy; show then marks it as
  // saved.
  loadIntoWorkingCopy(BASE::getTemplate());
  show();
}

void BasePlanner::show(Event*) {
  BASE::BuildingDeselect();
  // A window already open is kept, so calling show again only deselects the building.
  if (popup_) return;
  popup_ = BasePlannerPopup::create(working_);
  const std::weak_ptr<BasePlanner> weak = weak_from_this();
  popupListeners_ = {
      popup_->addEventListener(BasePlannerEvent::SAVE, towards(weak, [](BasePlanner& p, Event&) { p.openSavePopup(); })),
      popup_->addEventListener(BasePlannerEvent::LOAD, towards(weak, [](BasePlanner& p, Event&) { p.openLoadPopup(); })),
      popup_->addEventListener(BasePlannerEvent::APPLY, towards(weak, [](BasePlanner& p, Event&) { p.apply(); })),
  };
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(popup_);
  popup_->hasBeenSaved(true);
  popup_->changedPlannerData();
}

void BasePlanner::hide(Event*) {
  if (popup_) {
    // The local pointer keeps the window alive once dropPopup has reset the member. Its listeners
    // are gone before Remove, so nothing it sends while closing starts a save, load or apply.
    std::shared_ptr<BasePlannerPopup> window = popup_;
    dropPopup();
    window->Remove();
    SOUNDS::Play("close");
    window->removeFromParent();
  }
  closeSlotPopup();
}

void BasePlanner::dropPopup() {
  // Needs a window whenever ids are left; hide, the only caller, checks for it.
  for (ListenerId id : popupListeners_) popup_->removeEventListener(id);
  popupListeners_.clear();
  popup_.reset();
}

void BasePlanner::onList(const std::vector<BaseTemplate>& list) {
  // Kept so that a slot popup opened later can be filled without waiting for the service.
  list_ = list;
  if (slotPopup_) slotPopup_->updateList(list);
}

void BasePlanner::loadIntoWorkingCopy(const BaseTemplate& t) {
  working_->importData(t);
  if (!popup_) return;
  popup_->redraw();
  popup_->hasBeenSaved(true);
  popup_->changedPlannerData();
}

void BasePlanner::openSavePopup() { openSlotPopup(BasePlannerSavePopup::create()); }

void BasePlanner::openLoadPopup() { openSlotPopup(BasePlannerLoadPopup::create()); }

void BasePlanner::openSlotPopup(std::shared_ptr<BasePlannerTransferPopup> popup) {
  if (popup_) popup_->removeSelection();
  closeSlotPopup();
  // Asks for a fresh list while the popup starts with the last known one. If the answer comes at
  // once, before slotPopup_ is set, onList has stored it and the update below shows it; a later
  // answer reaches the popup through onList.
  if (service_) service_->loadTemplates();
  slotPopup_ = std::move(popup);
  if (list_) slotPopup_->updateList(*list_);
  const std::weak_ptr<BasePlanner> weak = weak_from_this();
  slotListeners_ = {
      slotPopup_->addEventListener(BasePlannerTransferEvent::SAVE, towards(weak, [](BasePlanner& p, Event& e) {
                                     if (auto* t = e.as<BasePlannerTransferEvent>()) p.save(t->slot(), t->name());
                                   })),
      slotPopup_->addEventListener(BasePlannerTransferEvent::LOAD, towards(weak, [](BasePlanner& p, Event& e) {
                                     if (auto* t = e.as<BasePlannerTransferEvent>()) p.load(t->slot());
                                   })),
      slotPopup_->addEventListener(BasePlannerTransferPopup::CLOSE,
                                   towards(weak, [](BasePlanner& p, Event&) { p.closeSlotPopup(); })),
  };
  POPUPS::Add(slotPopup_, 1);
}

void BasePlanner::closeSlotPopup() {
  if (!slotPopup_) return;
  // The move empties the member first, so a close event sent during the removal finds no popup and
  // returns at the check above.
  std::shared_ptr<BasePlannerTransferPopup> popup = std::move(slotPopup_);
  POPUPS::Remove(popup);
  popup->clear();
  for (ListenerId id : slotListeners_) popup->removeEventListener(id);
  slotListeners_.clear();
}

void BasePlanner::save(std::uint32_t slot, const std::string& name) {
  // Name and slot go into the working copy before the export is made from it.
  working_->name = name;
  working_->slot = slot;
  BaseTemplate exported = working_->exportData();
  // The layout counts as saved once the server has stored it: a refused or failed save
  // leaves it unsaved, so closing the window still asks, and so does a change made while
  // the save was on its way.
  std::weak_ptr<BasePlannerPopup> window = popup_;
  const std::uint64_t edits = popup_ ? popup_->edits() : 0;
  if (service_)
    service_->saveTemplate(exported, slot, [window, edits] {
      // With 7 edits at sending and 8 when the answer comes, the layout stays unsaved. The weak
      // pointer covers a window closed in the meantime.
      if (auto w = window.lock(); w && w->edits() == edits) w->hasBeenSaved(true);
    });
  closeSlotPopup();
}

void BasePlanner::load(std::uint32_t slot) {
  // The slot is used as an index into the list: with two entries, 0 and 1 load, while 2 loads a
  // blank template. The same happens when no list has arrived yet.
  if (list_ && slot < list_->size())
    loadIntoWorkingCopy((*list_)[slot]);
  else
    loadIntoWorkingCopy(BaseTemplate());
  closeSlotPopup();
}

void BasePlanner::apply() {
  // Copies of the list: recycling changes the yard's registry, not the working copy.
  const PlannerNodeList unplaced = *working_->inventoryData;
  for (const std::shared_ptr<PlannerNode>& n : unplaced) {
    // Only decorations that are still out in the yard but unplaced in the layout are recycled;
    // other unplaced kinds are left alone by this loop.
    if (n->stored() || n->category != PlannerNode::TYPE_DECORATION) continue;
    // Recycling a decoration stores it and takes it out of the registry.
    if (BFOUNDATION* b = n->building()) b->RecycleC();
  }
  BaseTemplate exported = working_->exportData();
  // The yard is saved last, so the save comes after the new layout is applied. Nothing after Hide
  // uses this object's members, so it doesn't matter here if hiding lets the controller go.
  BASE::applyTemplate(exported);
  PLANNER::Hide();
  BASE::Save();
}

}  // namespace qf
