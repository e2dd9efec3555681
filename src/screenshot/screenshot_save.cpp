/*
 * Encodes a picture to JPEG in memory, then lets the player name the file before it is written.
 * Open fills the window and puts it on the top layer over a blocker; a click on save checks the
 * name and writes at once, or after the player agrees to replace a file. Writing and cancelling
 * both end in close, which takes away the window and its blocker together. The state in the game
 * context holds the window weakly beside the writing flag, and busy reads both to turn a second
 * save away.
 */
#include "screenshot/screenshot_save.hpp"

#include "platform/core/file_save.hpp"
#include "platform/core/settings.hpp"
#include "platform/text/html_text.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

namespace {
constexpr const char* kExtension = ".jpg";
}

std::shared_ptr<screenshot_save> screenshot_save::current() { return state().open.lock(); }

bool screenshot_save::busy() {
  // A window that is still referenced but has left the display list does not count as open, hence
  // the parent test.
  const auto open = current();
  return state().writing || (open && open->parent());
}

bool screenshot_save::Open(const ConstBitmapDataPtr& picture) {
  if (busy() || !picture) return false;
  // Encoding comes before the window and blocker exist, so a failure here leaves nothing to undo.
  Bytes jpeg = encodeJpeg(*picture, kQuality);
  if (jpeg.empty()) {
    GLOBAL::Message(KEYS::Get("screenshot_save_failed"));
    return false;
  }
  const DisplayObjectContainerPtr& top = GLOBAL::_layerTop();
  if (!top) return false;
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<screenshot_save>(kArt);
  auto window = lib.create<screenshot_save>(kArt);
  window->jpeg_ = std::move(jpeg);
  window->folder_ = FileSaveService::picturesFolder(processEnvironment(), GameContext::current().settings().dataDir);
  window->child<TextField>("tFolder")->setText(window->folder_);
  // Over a blocker of its own, so the editor below waits until the name is settled.
  GLOBAL::BlockerAdd(top);
  // Records that one blocker is owed back; close clears the flag, so closing twice removes it
  // once.
  window->blocking_ = true;
  top->addChild(window);
  POPUPSETTINGS::AlignToCenter(*window);
  state().open = window;
  return true;
}

void screenshot_save::setup() {
  // The handlers are stored in the window's own children, so a strong pointer here would keep the
  // window alive in a cycle.
  std::weak_ptr<screenshot_save> weak = std::static_pointer_cast<screenshot_save>(shared_from_this());
  child<frame>("mcFrame")->Setup(true, [weak] {
    if (auto w = weak.lock()) w->Cancel();
  });
  child<TextField>("tTitle")->setText(KEYS::Get("screenshot_save_title"));
  child<TextField>("tFolderLabel")->setText(KEYS::Get("screenshot_save_folder"));
  child<TextField>("tNameLabel")->setText(KEYS::Get("screenshot_save_name"));
  nameField()->setText(kDefaultName);
  child<Button>("bSave")->SetupKey("btn_save");
  child<Button>("bSave")->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->SaveClicked();
  });
  child<Button>("bCancel")->SetupKey("btn_cancel");
  child<Button>("bCancel")->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Cancel();
  });
}

void screenshot_save::SaveClicked() {
  if (state().writing || !parent()) return;
  SOUNDS::Play("click1");
  const auto name = FileSaveService::checkedFileName(nameField()->text(), kExtension);
  if (!name) {
    GLOBAL::Message(KEYS::Get("screenshot_save_badname"));
    return;
  }
  if (!FileSaveService::exists(folder_, *name)) {
    write(*name);
    return;
  }
  std::weak_ptr<screenshot_save> weak = std::static_pointer_cast<screenshot_save>(shared_from_this());
  const std::string chosen = *name;
  GLOBAL::Message(KEYS::Get("screenshot_save_replace", value::Json{{"v1", escapeHtml(chosen)}}),
                  KEYS::Get("btn_replace"),
                  [weak, chosen](const value::Json&) {
                    // The answer comes later: if the window was cancelled meanwhile, the agreement
                    // to replace is dropped.
                    if (auto w = weak.lock(); w && w->parent()) w->write(chosen);
                  },
                  nullptr, KEYS::Get("btn_keep"), [](const value::Json&) {});
}

void screenshot_save::write(const std::string& name) {
  State& s = state();
  if (s.writing) return;
  s.writing = true;
  const std::string error = FileSaveService::write(folder_, name, jpeg_);
  s.writing = false;
  // The error text is looked at after closing, so a failed write ends this window too and a retry
  // starts again from Open.
  close();
  if (!error.empty()) {
    // The reason names the player's folders, so the diagnostic line leaves it out.
    LOGGER::Log("err", "screenshot not saved");
    GLOBAL::Message(KEYS::Get("screenshot_save_failed"));
    return;
  }
  GLOBAL::Message(KEYS::Get("screenshot_save_done", value::Json{{"v1", escapeHtml(name)}}));
}

void screenshot_save::Cancel() { close(); }

void screenshot_save::close() {
  removeFromParent();
  if (blocking_) {
    blocking_ = false;
    GLOBAL::BlockerRemove();
  }
  if (state().open.lock().get() == this) state().open.reset();
}

}  // namespace qf
