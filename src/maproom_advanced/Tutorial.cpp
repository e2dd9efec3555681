/*
 * Runs the map's help as a chain of dialogs, with one tutorial held per game context. An update
 * skips the steps this player does not need, then shows a big dialog, the small last one, or
 * finishes; a dialog's continue button advances the step and updates again. Finishing records the
 * progress and saves it.
 */
#include "maproom_advanced/Tutorial.hpp"

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"

namespace qf {

// Closing the frame goes to the tutorial and not just to this dialog, so the remaining steps count
// as seen too.
void TutorialDialog::Hide() {
  if (auto t = owner.lock()) t->Finish();
}

namespace {

struct TutorialHolder {
  std::shared_ptr<Tutorial> tutorial;
};

std::shared_ptr<Tutorial>& held() { return GameContext::current().service<TutorialHolder>().tutorial; }

}  // namespace

const std::shared_ptr<Tutorial>& Tutorial::_instance() { return held(); }

void Tutorial::ShowIfNeeded() {
  if (GLOBAL::_mr2TutorialId() >= 2) return;
  Hide();
  // Must be stored before Update(), because the dialogs take their weak pointer to the tutorial
  // from the holder.
  held() = std::make_shared<Tutorial>();
  held()->Update();
}

void Tutorial::ForceShowAll() {
  GLOBAL::_mr2TutorialId() = 0;
  ShowIfNeeded();
}

void Tutorial::Hide() {
  if (auto& t = held()) {
    t->removeBig();
    t.reset();
  }
}

// With progress 1, step 0 is skipped and step 1 shows text newmap_g2; continue then jumps to step
// 5 (newmap_g6), and the next one runs past the last step and finishes. Texts and pictures are
// numbered from 1, steps from 0.
void Tutorial::Update() {
  const int id = GLOBAL::_mr2TutorialId();
  while (_tutStep <= kLastStep && !shownFor(_tutStep, id)) ++_tutStep;
  const std::string n = std::to_string(_tutStep + 1);
  if (_tutStep < kLastStep) {
    BigDialog(KEYS::Get("newmap_g" + n), "ui/mr2_tutorial_" + n + ".png");
  } else if (_tutStep == kLastStep) {
    SmallDialog(KEYS::Get("newmap_g" + n));
  } else {
    Finish();
  }
}

void Tutorial::Continue() {
  ++_tutStep;
  Update();
}

void Tutorial::Finish() {
  // Hide() empties the holder, which may own the last reference to this object; the copy keeps it
  // alive until the method returns.
  const std::shared_ptr<Tutorial> keep = held();
  Hide();
  GLOBAL::_mr2TutorialId() = 2;
  BASE::Save();
}

void Tutorial::removeBig() {
  if (!_bigPopup) return;
  // The blocker goes only together with a dialog that is still on display.
  if (_bigPopup->parent()) {
    _bigPopup->removeFromParent();
    GLOBAL::BlockerRemove();
  }
  _bigPopup.reset();
}

void Tutorial::BigDialog(const std::string& text, const std::string& picture) {
  removeBig();
  GLOBAL::BlockerAdd();
  SOUNDS::Play("click1");
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(TutorialDialog::kArt)) lib.bind<TutorialDialog>(TutorialDialog::kArt);
  _bigPopup = lib.create<TutorialDialog>(TutorialDialog::kArt);
  const std::weak_ptr<Tutorial> weak = held();
  _bigPopup->owner = weak;
  _bigPopup->child<TextField>("tBody")->setHtmlText(text);
  auto button = _bigPopup->child<Button>("bAction");
  button->SetupKey("btn_continue");
  button->Highlight(true);
  button->addEventListener(events::kClick, [weak](Event&) {
    if (auto t = weak.lock()) t->Continue();
  });
  // Set before the request, so the comparison in the callback holds even if the picture arrives at
  // once.
  _currImageUrl = picture;
  ImageCache::GetImageWithCallBack(picture, ImageCache::Plain([weak](const std::string& key, const Picture& image) {
    auto t = weak.lock();
    // A picture of a dialog the player has moved on from stays out.
    if (!t || !image || !t->_bigPopup || t->_currImageUrl != key) return;
    t->_bigPopup->child<Sprite>("mcImageContainer")->addChild(std::make_shared<Bitmap>(image));
  }));
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(_bigPopup);
  POPUPSETTINGS::AlignToCenter(*_bigPopup);
  POPUPSETTINGS::ScaleUp(_bigPopup);
}

void Tutorial::SmallDialog(const std::string& text) {
  removeBig();
  // With no current address, a picture still loading for the last big dialog matches nothing and
  // is dropped.
  _currImageUrl.clear();
  const std::weak_ptr<Tutorial> weak = held();
  _smallPopup = GLOBAL::Message(text, KEYS::Get("btn_continue"), [weak](const value::Json&) {
    if (auto t = weak.lock()) t->Continue();
  });
}

}  // namespace qf
