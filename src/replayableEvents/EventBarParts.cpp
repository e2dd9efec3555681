/*
 * Builds the countdown text, finds the top of the chat box and fills a holder with a picture once
 * it has loaded.
 */
#include "replayableEvents/EventBarParts.hpp"

#include <cmath>

#include "chat/Chat.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::eventBar {

std::string countdownHtml(double secondsLeft) {
  const double t = std::trunc(secondsLeft);
  // Written as a negation so that NaN is caught too; less than one whole second also counts as no
  // date, as 0.6 truncates to 0.
  if (!(t > 0)) return "<b>DATE NOT INITIALIZED!</b>";
  return "<b>" + GLOBAL::ToTime(t, true) + "</b>";
}

std::optional<double> chatTop() {
  const auto& chat = Chat::_qfnChat();
  if (!chat || !chat->chatBox || !chat->chatBox->background) return std::nullopt;
  return chat->y() + chat->chatBox->y() + chat->chatBox->background->y();
}

void loadInto(const std::string& key, const std::shared_ptr<DisplayObjectContainer>& holder,
              std::function<void(const DisplayObjectPtr&)> placed, int priority) {
  std::weak_ptr<DisplayObjectContainer> weak = holder;
  ImageCache::GetImageWithCallBack(
      key,
      ImageCache::Plain([weak, placed = std::move(placed)](const std::string&, const Picture& picture) {
        auto target = weak.lock();
        if (!target || !picture) return;
        // The old content goes only when a picture has come, so a failed load leaves it standing.
        target->removeChildren();
        auto bitmap = std::make_shared<Bitmap>(picture);
        target->addChild(bitmap);
        if (placed) placed(bitmap);
      }),
      true, priority);
}

}  // namespace qf::eventBar
